#pragma once

#include "app_state.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the Today screen draws, row by row, from the state's questions. Texts
// that carry dates and counts come ready in the state's language; fixed labels
// stay in the view. Rebuilt on every change of the state, on `rebuild()` (the
// screen's minute tick) and when the language changes.
class TodayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    // Bumped on every rebuild, so bindings over nowNext() follow at once.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

    Q_PROPERTY(QString longDate READ longDate NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QVariant updatedAt READ updatedAt NOTIFY changed)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY changed)
    Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY changed)
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)

    Q_PROPERTY(QVariantMap nextLessonAbove READ nextLessonAbove NOTIFY changed)
    Q_PROPERTY(QVariantMap nextLessonBelow READ nextLessonBelow NOTIFY changed)

    Q_PROPERTY(QVariantList news READ news NOTIFY changed)
    Q_PROPERTY(int moreNews READ moreNews NOTIFY changed)

    Q_PROPERTY(QString overdueText READ overdueText NOTIFY changed)
    Q_PROPERTY(QVariantList deadlines READ deadlines NOTIFY changed)
    // When there are no rows: "checking", "refresh" or "nothingDue".
    Q_PROPERTY(QString deadlinesEmpty READ deadlinesEmpty NOTIFY changed)

    Q_PROPERTY(QVariantList lessons READ lessons NOTIFY changed)
    // When today has no entries: "loading", "refresh" or "noLessons".
    Q_PROPERTY(QString lessonsEmpty READ lessonsEmpty NOTIFY changed)

    Q_PROPERTY(QVariantMap exam READ exam NOTIFY changed)

public:
    explicit TodayModel(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    int revision() const { return m_revision; }

    // The lesson now or next at `now`, for the card that ticks every second;
    // an empty map when nothing of today is left. `revision` only ties the
    // caller's binding to every rebuild.
    Q_INVOKABLE QVariantMap nowNext(const QDateTime &now, int revision = 0) const;
    Q_INVOKABLE void rebuild();

    QString longDate() const { return m_longDate; }
    bool refreshing() const { return m_refreshing; }
    bool failed() const { return m_failed; }
    QVariant updatedAt() const { return m_updatedAt; }
    QString updatedText() const { return m_updatedText; }
    bool hasBanner() const { return m_hasBanner; }
    QString bannerKind() const { return m_bannerKind; }
    QString bannerText() const { return m_bannerText; }
    QVariantMap nextLessonAbove() const { return m_nextLessonAbove; }
    QVariantMap nextLessonBelow() const { return m_nextLessonBelow; }
    QVariantList news() const { return m_news; }
    int moreNews() const { return m_moreNews; }
    QString overdueText() const { return m_overdueText; }
    QVariantList deadlines() const { return m_deadlines; }
    QString deadlinesEmpty() const { return m_deadlinesEmpty; }
    QVariantList lessons() const { return m_lessons; }
    QString lessonsEmpty() const { return m_lessonsEmpty; }
    QVariantMap exam() const { return m_exam; }

Q_SIGNALS:
    void stateChanged();
    void changed();

private:
    QVariantMap lessonCard(const CalendarEvent &event, const Fmt &fmt) const;
    QVariantMap eventRow(const CalendarEvent &event, const Fmt &fmt) const;
    QVariantMap deadlineRow(const Homework &h, const HomeworkView &view, const Fmt &fmt) const;

    QPointer<AppState> m_state;
    QString m_language;
    int m_revision = 0;

    QString m_longDate;
    bool m_refreshing = false;
    bool m_failed = false;
    QVariant m_updatedAt;
    QString m_updatedText;
    bool m_hasBanner = false;
    QString m_bannerKind;
    QString m_bannerText;
    QVariantMap m_nextLessonAbove;
    QVariantMap m_nextLessonBelow;
    QVariantList m_news;
    int m_moreNews = 0;
    QString m_overdueText;
    QVariantList m_deadlines;
    QString m_deadlinesEmpty;
    QVariantList m_lessons;
    QString m_lessonsEmpty;
    QVariantMap m_exam;
};

// The parts of the now/next card, worked out for one instant (testable without a view).
struct NowNextCard {
    CalendarEvent event;
    bool isNow = false;
    bool isBreak = false;
    CountdownPhase phase = CountdownPhase::starts;
    QDateTime target;
    std::optional<QDateTime> progressFrom, progressTo;
    double fraction = 0;
    int minutes = 0;
    int elapsed = 0;
    QList<Homework> due;
    std::optional<CalendarEvent> after;
};

std::optional<NowNextCard> nowNextCard(const AppState &state, const QDateTime &now);
