#pragma once

#include "deadline_list_model.h"
#include "row_list_model.h"
#include "screen_model.h"
#include "today_model.h"

#include "app_state.h"
#include "settings_store.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

// The lesson now or next at the top of the styled Today, for one instant.
struct StyledHeroRow {
    Q_GADGET
    QML_VALUE_TYPE(styledHeroRow)
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(QString eventId MEMBER eventId)
    Q_PROPERTY(bool ongoing MEMBER ongoing)
    // Whole minutes to the end (ongoing) or the start, rounded up.
    Q_PROPERTY(int minutes MEMBER minutes)
    // The Focus style's big count of minutes, under an hour and a half away.
    Q_PROPERTY(bool bigCountdown MEMBER bigCountdown)
    // "35 minutes", as the big count is read out.
    Q_PROPERTY(QString minutesSpoken MEMBER minutesSpoken)
    Q_PROPERTY(QString countdown MEMBER countdown)
    Q_PROPERTY(QString subject MEMBER subject)
    Q_PROPERTY(QString roomLabel MEMBER roomLabel)
    Q_PROPERTY(QString timeRange MEMBER timeRange)
    // The lesson's long date when it is not today; empty otherwise.
    Q_PROPERTY(QString laterDate MEMBER laterDate)

public:
    bool valid = false;
    QString eventId;
    bool ongoing = false;
    int minutes = 0;
    bool bigCountdown = false;
    QString minutesSpoken;
    QString countdown;
    QString subject;
    QString roomLabel;
    QString timeRange;
    QString laterDate;

    bool operator==(const StyledHeroRow &) const = default;
};

// A lesson as the styled lists draw it: time, subject, room.
struct StyledLessonRow {
    QString eventId;
    QString startTime;
    QString subject;
    QString kindName;
    bool cancelled = false;
    QString roomLabel;
    // Time, subject, room and whether it is cancelled, as read out.
    QString spokenName;

    bool operator==(const StyledLessonRow &) const = default;

    static StyledLessonRow of(const CalendarEvent &event, const Fmt &fmt);
};

class StyledLessonListModel : public RowListModel<StyledLessonRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by StyledTodayModel")

public:
    enum Role { EventIdRole = Qt::UserRole + 1, StartTimeRole, SubjectRole, KindNameRole, CancelledRole, RoomLabelRole, SpokenNameRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// One day of the Timeline style's week.
struct TimelineDayRow {
    QString weekday;
    QString dayNumber;
    QString longDate;
    bool selected = false;

    bool operator==(const TimelineDayRow &) const = default;
};

class TimelineDayListModel : public RowListModel<TimelineDayRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by StyledTodayModel")

public:
    enum Role { WeekdayRole = Qt::UserRole + 1, DayNumberRole, LongDateRole, SelectedRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// What the Today screen draws in the Plain, Magazine, Timeline and Focus
// styles: heading and greeting, the lesson now or next (each second), the
// homework due, and today's lessons, or in the Timeline style a day of this
// week chosen from a row of days. Rebuilt on every change of the state and of
// the language, each minute while shown, and at once when shown again.
class StyledTodayModel : public ClockedScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    // "native", "editorial", "timeline" or "focus".
    Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY styleChanged)

    // Of today, or of the chosen day in the Timeline style.
    Q_PROPERTY(QString longDate READ longDate NOTIFY changed)
    Q_PROPERTY(bool selectedIsToday READ selectedIsToday NOTIFY changed)
    // "Good morning, Alex".
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(TodayModel::Status status READ status NOTIFY changed)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY changed)

    Q_PROPERTY(StyledHeroRow hero READ hero NOTIFY heroChanged)
    Q_PROPERTY(HeroNote heroNote READ heroNote NOTIFY changed)

    Q_PROPERTY(QString overdueText READ overdueText NOTIFY changed)
    Q_PROPERTY(DeadlineListModel *deadlines READ deadlines CONSTANT)
    Q_PROPERTY(bool deadlinesNeedRefresh READ deadlinesNeedRefresh NOTIFY changed)

    Q_PROPERTY(StyledLessonListModel *lessons READ lessons CONSTANT)
    Q_PROPERTY(bool lessonsNeedRefresh READ lessonsNeedRefresh NOTIFY changed)

    Q_PROPERTY(TimelineDayListModel *days READ days CONSTANT)
    Q_PROPERTY(int selectedDayIndex READ selectedDayIndex NOTIFY changed)
    Q_PROPERTY(StyledLessonListModel *timeline READ timeline CONSTANT)
    Q_PROPERTY(TimelineNote timelineNote READ timelineNote NOTIFY changed)

public:
    // Why the hero shows no lesson.
    enum class HeroNote { HeroLoading, HeroNoMoreLessons, HeroRefresh };
    Q_ENUM(HeroNote)
    // What the timeline says besides its lessons.
    enum class TimelineNote { TimelineQuiet, TimelineLoading, TimelineRefresh, TimelineEmpty };
    Q_ENUM(TimelineNote)

    explicit StyledTodayModel(QObject *parent = nullptr);

    QString style() const { return tolloStyleName(m_style); }
    void setStyle(const QString &style);

    QString longDate() const { return m_longDate; }
    bool selectedIsToday() const { return m_selectedIsToday; }
    QString greeting() const { return m_greeting; }
    TodayModel::Status status() const { return m_status; }
    QString updatedText() const { return m_updatedText; }
    StyledHeroRow hero() const { return m_hero; }
    HeroNote heroNote() const { return m_heroNote; }
    QString overdueText() const { return m_overdueText; }
    DeadlineListModel *deadlines() { return &m_deadlines; }
    bool deadlinesNeedRefresh() const { return m_deadlinesNeedRefresh; }
    StyledLessonListModel *lessons() { return &m_lessons; }
    bool lessonsNeedRefresh() const { return m_lessonsNeedRefresh; }
    TimelineDayListModel *days() { return &m_days; }
    int selectedDayIndex() const { return m_selectedDayIndex; }
    StyledLessonListModel *timeline() { return &m_timeline; }
    TimelineNote timelineNote() const { return m_timelineNote; }
    QDateTime selectedDay() const { return m_selectedDay; }

    // The greeting for the hour of `now` on the school clock, with the first name when there is one.
    static QString greetingAt(const QDateTime &now, const QString &firstName, const L &l);
    StyledHeroRow heroAt(const QDateTime &now) const;

    Q_INVOKABLE void rebuild() override;
    Q_INVOKABLE void tick() override;
    // A day of this week's row (0 is Monday); its week loads when it has not yet.
    Q_INVOKABLE void selectDay(int index);
    Q_INVOKABLE void showToday();

Q_SIGNALS:
    void styleChanged();
    void changed();
    void heroChanged();

private:
    void setHero(const StyledHeroRow &hero);

    TolloStyle m_style = TolloStyle::native;
    QDateTime m_builtAt;
    QDateTime m_selectedDay;

    QString m_longDate;
    bool m_selectedIsToday = true;
    QString m_greeting;
    TodayModel::Status m_status = TodayModel::Status::None;
    QString m_updatedText;
    StyledHeroRow m_hero;
    HeroNote m_heroNote = HeroNote::HeroRefresh;
    QString m_overdueText;
    DeadlineListModel m_deadlines;
    bool m_deadlinesNeedRefresh = true;
    StyledLessonListModel m_lessons;
    bool m_lessonsNeedRefresh = true;
    TimelineDayListModel m_days;
    int m_selectedDayIndex = 0;
    StyledLessonListModel m_timeline;
    TimelineNote m_timelineNote = TimelineNote::TimelineQuiet;
};
