#pragma once

#include "grade_list_model.h"
#include "screen_model.h"
#include "subject_card_list_model.h"

#include "app_state.h"

#include <QDateTime>

#include <memory>
#include <vector>
#include <QtQml/qqmlregistration.h>

// The overall picture at the top of the Grades tab.
struct HeroRow {
    Q_GADGET
    QML_VALUE_TYPE(heroRow)
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(QString average MEMBER average)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString colourGrade MEMBER colourGrade)
    Q_PROPERTY(QString spoken MEMBER spoken)
    Q_PROPERTY(QString gradesCount MEMBER gradesCount)
    Q_PROPERTY(QString subjectsCount MEMBER subjectsCount)
    Q_PROPERTY(QString strongest MEMBER strongest)
    Q_PROPERTY(QString mostToGain MEMBER mostToGain)
    Q_PROPERTY(QString targetLine MEMBER targetLine)

public:
    bool valid = false;
    QString average;
    // The average over the scale, 0..1.
    double fraction = 0;
    QString colourGrade;
    // "Overall average 7.7 of 9".
    QString spoken;
    QString gradesCount;
    QString subjectsCount;
    QString strongest;
    QString mostToGain;
    // What the next mark must be for the first course with a target, or empty.
    QString targetLine;

    bool operator==(const HeroRow &) const = default;
};

// What the Grades tab draws: the overall picture and the subject cards, or,
// while a search is typed, the matching grades under their courses.
// Rebuilt on every change of the state, of the language and of the search.
class GradesModel : public ScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)

    // Counts the rebuilds, for texts a view works out at its own pace.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(Content content READ content NOTIFY changed)
    Q_PROPERTY(bool hasGrades READ hasGrades NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(HeroRow hero READ hero NOTIFY changed)
    Q_PROPERTY(SubjectCardListModel *subjects READ subjects CONSTANT)
    // The search results: the courses' short names, and the grades of each through resultGrades.
    Q_PROPERTY(QStringList resultTitles READ resultTitles NOTIFY changed)

public:
    // What fills the tab.
    enum class Content { Loading, LoadIssue, Empty, Overview, Results, NoMatches };
    Q_ENUM(Content)

    explicit GradesModel(QObject *parent = nullptr);

    QString search() const { return m_search; }
    void setSearch(const QString &search);

    Q_INVOKABLE void rebuild() override;
    // "Updated 5 min ago" at `now`, or empty before the first download.
    Q_INVOKABLE QString updatedLine(const QDateTime &now) const;
    // Pull-to-refresh: the grades alone.
    Q_INVOKABLE void reload();

    int revision() const { return m_revision; }
    Content content() const { return m_content; }
    bool hasGrades() const { return m_hasGrades; }
    bool refreshing() const { return m_refreshing; }
    HeroRow hero() const { return m_hero; }
    SubjectCardListModel *subjects() { return &m_subjects; }
    QStringList resultTitles() const { return m_resultTitles; }
    // The matching grades of the course at `index` of resultTitles.
    Q_INVOKABLE GradeListModel *resultGrades(int index) const;

    // The search groups: whole courses whose name holds the text, else only
    // the grades whose assessment, group or value does.
    static QList<CourseGrades> searchGroups(const QList<CourseGrades> &courses, const QString &text);

Q_SIGNALS:
    void searchChanged();
    void changed();

private:
    void setResults(const QList<CourseGrades> &groups, const L &l);

    QString m_search;

    int m_revision = 0;
    Content m_content = Content::Empty;
    bool m_hasGrades = false;
    bool m_refreshing = false;
    HeroRow m_hero;
    SubjectCardListModel m_subjects;
    QStringList m_resultTitles;
    // One list per course shown, kept across rebuilds so views keep their items.
    std::vector<std::unique_ptr<GradeListModel>> m_groupModels;
};
