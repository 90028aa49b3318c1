#pragma once

#include "deadline_list_model.h"
#include "screen_model.h"

#include "app_state.h"

#include <QtQml/qqmlregistration.h>

// One assignment of the homework lists: its deadline row and the student's
// own marks on it. The texts of the deadline row are written the first time a
// view asks for one (written()): a list of two thousand only ever shows a
// screenful, and a rebuild runs on every change and every minute.
struct HomeworkRow {
    // Its facts at once, its texts once written().
    mutable DeadlineRow line;
    bool starred = false;
    // Ticked off in the app.
    bool finished = false;
    // Work the school still expects: only such work can be ticked off.
    bool canFinish = false;
    bool highlighted = false;
    // Ticked off in the app while the school still lists it as open.
    bool finishedButOpen = false;

    // What the texts are written from.
    Homework work;
    const L *strings = nullptr;
    bool missedIsLate = false;
    QDateTime reference;

    const DeadlineRow &written() const;
    const QString &key() const { return line.homeworkId; }
    // Rows made from the same things show the same texts, written or not.
    bool operator==(const HomeworkRow &other) const;

    // `late` is the view's missedDeadlineIsLate(), worked out once for the list.
    static HomeworkRow of(const Homework &h, const HomeworkView &view, const L &strings, bool late, bool isNew);

private:
    mutable bool m_written = false;
};

class HomeworkRowListModel : public RowListModel<HomeworkRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum Role {
        StarredRole = DeadlineListModel::DeadlineRole + 1,
        FinishedRole,
        CanFinishRole,
        HighlightedRole,
        FinishedButOpenRole,
    };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class HomeworkSectionListModel;

// One section of the homework list; its rows live in a list of the screen's
// model that stays the same for the section's kind.
struct HomeworkSection {
    int kind = 0;
    QString title;
    // "3 to do", or "3 assignments" for past-deadline work.
    QString countText;
    QString footer;
    HomeworkRowListModel *rows = nullptr;

    int key() const { return kind; }
    bool operator==(const HomeworkSection &) const = default;
};

class HomeworkSectionListModel : public RowListModel<HomeworkSection>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, CountTextRole, FooterRole, RowsRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The homework tab's list as drawn, from the state's homework rules at a
// fresh clock reading: sections in their order, with ready titles and counts.
// The tick-off and star actions go through here so that the last one can be
// undone. Rebuilt on every change of the state, the language, the search and
// the selection, and every minute while shown.
class HomeworkModel : public ClockedScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The detail pane is beside the list: the selected row is highlighted.
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged)
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)

    Q_PROPERTY(Content content READ content NOTIFY changed)
    // Starred, overdue and the deadline buckets; the note goes after them.
    Q_PROPERTY(HomeworkSectionListModel *sections READ sections CONSTANT)
    // Finished in the app, and past-deadline work.
    Q_PROPERTY(HomeworkSectionListModel *closingSections READ closingSections CONSTANT)
    Q_PROPERTY(Note note READ note NOTIFY changed)
    Q_PROPERTY(bool showPastLink READ showPastLink NOTIFY changed)
    // The selected assignment is still in the list.
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(bool showOverdue READ showOverdue NOTIFY changed)
    Q_PROPERTY(QString showOverdueText READ showOverdueText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // What the last action did, with an undo offered; empty when there is nothing to undo.
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoChanged)

public:
    enum class Content { Loading, LoadIssue, NoHomework, List };
    Q_ENUM(Content)
    // The line in place of the buckets when they are all empty.
    enum class Note { None, NothingInView, NoMatches };
    Q_ENUM(Note)
    enum class SectionKind { Starred, Overdue, ThisWeek, NextWeek, Later, NoDeadline, Finished, PastDeadline };
    Q_ENUM(SectionKind)
    static constexpr int sectionKinds = 8;

    explicit HomeworkModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool wide() const { return m_wide; }
    void setWide(bool wide);
    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString &id);

    Content content() const { return m_content; }
    HomeworkSectionListModel *sections() { return &m_sections; }
    HomeworkSectionListModel *closingSections() { return &m_closingSections; }
    // The rows of one kind of section (empty when the section is not shown).
    HomeworkRowListModel *rowsOf(SectionKind kind) { return &m_rows[int(kind)]; }
    Note note() const { return m_note; }
    bool showPastLink() const { return m_showPastLink; }
    bool hasSelection() const { return m_hasSelection; }
    bool showOverdue() const { return m_showOverdue; }
    QString showOverdueText() const { return m_showOverdueText; }
    bool refreshing() const { return m_refreshing; }
    QString undoText() const { return m_undoText; }

    Q_INVOKABLE void rebuild() override;
    // A row was opened: in the wide layout it becomes the selection; either way it has been seen.
    Q_INVOKABLE void open(const QString &id);
    // Tick off or bring back; only work the school still expects.
    Q_INVOKABLE void toggleFinished(const QString &id);
    Q_INVOKABLE void toggleStar(const QString &id);
    // Reverses the last tick-off or star, once.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void forgetUndo();
    Q_INVOKABLE void setShowOverdue(bool value);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void queryChanged();
    void wideChanged();
    void selectedIdChanged();
    void changed();
    void undoChanged();

private:
    // What undo brings back: the mark as it was before the action.
    enum class Undo { None, Starred, Unstarred, Finished, Unfinished };
    void setUndo(Undo kind, const QString &id, const QString &text);

    QString m_query;
    bool m_wide = false;
    QString m_selectedId;

    Content m_content = Content::Loading;
    HomeworkSectionListModel m_sections;
    HomeworkSectionListModel m_closingSections;
    HomeworkRowListModel m_rows[sectionKinds];
    Note m_note = Note::None;
    bool m_showPastLink = false;
    bool m_hasSelection = false;
    bool m_showOverdue = true;
    QString m_showOverdueText;
    bool m_refreshing = false;

    Undo m_undo = Undo::None;
    QString m_undoId;
    QString m_undoText;
};

// The past homework screen: work that is no longer open, searched.
class PastHomeworkModel : public ScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(HomeworkRowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)

public:
    explicit PastHomeworkModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    HomeworkRowListModel *rows() { return &m_rows; }
    QString emptyMessage() const { return m_emptyMessage; }

    Q_INVOKABLE void rebuild() override;
    Q_INVOKABLE void unmark(const QString &id);
    Q_INVOKABLE void open(const QString &id);

Q_SIGNALS:
    void queryChanged();
    void changed();

private:
    QString m_query;
    HomeworkRowListModel m_rows;
    QString m_emptyMessage;
};
