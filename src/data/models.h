#pragma once

#include "json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The immutable school records and their cache JSON forms. The JSON keys are
// binding: a cache written by one version is read by the next.

struct SchoolUser {
    QString id;
    QString firstName;
    QString lastName;
    QString email;
    std::optional<QByteArray> avatar;

    QString fullName() const;
    QString initials() const;

    bool operator==(const SchoolUser &) const = default;
};

// The profile picture of a data URL, only when it really is a small JPEG or PNG.
std::optional<QByteArray> avatarBytes(const QString &dataUrl);
bool isImage(const QByteArray &bytes);

enum class EventKind { lesson, lessonCancelled, meeting, exam, availability, other };

// The school system's calendar key of a kind; also what the cache stores.
QString eventKindKey(EventKind kind);
EventKind eventKindFromApi(const QString &key);
QString eventKindName(EventKind kind);

struct CalendarEvent {
    QString id;
    EventKind kind = EventKind::lesson;
    QDateTime start;
    QDateTime end;
    QString subject;
    std::optional<QString> teacher;
    std::optional<QString> room;
    std::optional<QString> topic;
    std::optional<QString> status;
    std::optional<QString> mode;

    // "08:30⁠–⁠09:25" joined so that it never breaks across lines.
    QString timeRange() const;

    bool operator==(const CalendarEvent &) const = default;
};

enum class HomeworkState { submitted, overdue, upcoming, archived };
QString homeworkStateName(HomeworkState state);

enum class HomeworkTypeWord { homework, test, school, task };
QString homeworkTypeWordName(HomeworkTypeWord word);

struct Homework {
    QString id;
    QString title;
    QString course;
    std::optional<QDateTime> deadline;
    QString statusRaw;
    QString typeCode;
    std::optional<QString> grade;
    std::optional<QString> comment;
    std::optional<QDateTime> firstSubmit;
    std::optional<QDateTime> elasticDeadline;
    std::optional<QString> answer;

    std::optional<QDateTime> effectiveDeadline() const;
    HomeworkState stateAt(const QDateTime &t) const;
    HomeworkState state() const;
    bool requiresSubmission() const;
    HomeworkTypeWord typeWord() const;
    bool isTest() const;
    bool isGraded() const;

    bool operator==(const Homework &) const = default;
};

struct Grade {
    QString id;
    QString course;
    QString assessment;
    QString group;
    QString value;
    std::optional<QString> comment;
    std::optional<QString> teacher;

    // The value on the school's 1..9 scale, when it is one.
    std::optional<int> numericNineOne() const;

    bool operator==(const Grade &) const = default;
};

struct CourseGrades {
    QString course;
    QList<Grade> grades;

    std::optional<double> averageValue() const;
    std::optional<QString> average() const;
};

struct HomeworkDetail {
    std::optional<QString> description;
    std::optional<QString> authorId;
    std::optional<QString> feedback;
    std::optional<QString> descriptionHtml;
    std::optional<QString> answerHtml;

    bool operator==(const HomeworkDetail &) const = default;
};

Json toJson(const SchoolUser &u);
Json toJson(const CalendarEvent &e);
Json toJson(const Homework &h);
Json toJson(const Grade &g);

// These throw JsonShapeError on a malformed record.
SchoolUser schoolUserFromJson(const Json &j);
CalendarEvent calendarEventFromJson(const Json &j);
Homework homeworkFromJson(const Json &j);
Grade gradeFromJson(const Json &j);

// "iGCSE Physics Y10-11 (group B)" -> "Physics".
QString shortCourseName(const QString &name);
bool courseMatches(const QString &a, const QString &b);
