#pragma once

#include "markdown.h"

#include <QAbstractListModel>
#include <QColor>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A table cell: its rich text and what a screen reader says.
struct MarkdownCell {
    Q_GADGET
    QML_VALUE_TYPE(markdownCell)
    Q_PROPERTY(QString html MEMBER html)
    Q_PROPERTY(QString plain MEMBER plain)
public:
    QString html;
    QString plain;

    bool operator==(const MarkdownCell &) const = default;
};

// A table row (the header is the first).
struct MarkdownTableRow {
    Q_GADGET
    QML_VALUE_TYPE(markdownTableRow)
    Q_PROPERTY(QList<MarkdownCell> cells MEMBER cells)
public:
    QList<MarkdownCell> cells;

    bool operator==(const MarkdownTableRow &) const = default;
};

// The blocks MarkdownView draws for one markdown text, with their rich text
// ready. A text that grows (a streamed reply) is parsed again only from the
// end of its last finished block, at most once per updateInterval, so a long
// reply costs the same per token at its end as at its start. Any other change
// of the text is shown at once.
class MarkdownBlockModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Inline code: its background and pixel size.
    Q_PROPERTY(QColor codeBackground READ codeBackground WRITE setCodeBackground NOTIFY styleChanged)
    Q_PROPERTY(int codePixelSize READ codePixelSize WRITE setCodePixelSize NOTIFY styleChanged)
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)
    // Milliseconds between parses of a growing text.
    Q_PROPERTY(int updateInterval READ updateInterval WRITE setUpdateInterval NOTIFY updateIntervalChanged)

public:
    enum Kind { Paragraph, Heading, Bullet, Numbered, Code, Rule, Table };
    Q_ENUM(Kind)
    enum Role {
        KindRole = Qt::UserRole + 1,
        HtmlRole, // paragraph, heading, list item: rich text of one line
        PlainRole, // what a screen reader says; the code of a code block
        LevelRole, // heading: 1-6; list item: indent level 0-3
        MarkerRole, // list item: "•" or "3."
        GapRole, // space above the block
        ColumnCountRole, // table
        CellsRole, // table: its MarkdownTableRows, the header first
    };

    explicit MarkdownBlockModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString text() const { return m_source; }
    void setText(const QString &text);
    // Adds to the end of the text.
    Q_INVOKABLE void append(const QString &more);
    // Shows a pending change now instead of at the next update.
    Q_INVOKABLE void flush();
    // Puts the text, as written, on the clipboard.
    Q_INVOKABLE void copyMarkdown() const;
    // Puts part of it (a selection) on the clipboard.
    Q_INVOKABLE void copyText(const QString &text) const;

    int count() const { return int(m_blocks.size()); }
    QColor codeBackground() const { return m_style.codeBackground; }
    void setCodeBackground(const QColor &color);
    int codePixelSize() const { return m_style.codePixelSize; }
    void setCodePixelSize(int size);
    QString monospaceFamily() const { return m_style.monospaceFamily; }
    int updateInterval() const { return m_timer.interval(); }
    void setUpdateInterval(int ms);

    const QList<Markdown::Block> &blocks() const { return m_blocks; }

Q_SIGNALS:
    void textChanged();
    void countChanged();
    void styleChanged();
    void updateIntervalChanged();

private:
    void textUpdated(bool grew);
    void apply();
    void replaceFrom(qsizetype first, QList<Markdown::Block> tail);
    int gapAbove(qsizetype row) const;

    QString m_source; // as set
    // The blocks show m_source's first m_appliedSize characters; while only
    // appends followed, so that the rest is new text at the end.
    qsizetype m_appliedSize = 0;
    bool m_onlyAppended = false;
    QString m_clean; // the shown text without carriage returns
    qsizetype m_resumeOffset = 0; // in m_clean
    qsizetype m_resumeBlock = 0;
    QList<Markdown::Block> m_blocks;
    Markdown::InlineStyle m_style;
    QTimer m_timer;
};
