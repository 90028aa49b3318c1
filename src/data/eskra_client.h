#pragma once

#include "json.h"
#include "school_provider.h"

#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

// Where and how the client connects. The defaults are the school system of
// this build; tests point it at a local stand-in that only its own
// certificate may vouch for, and shorten the time limits.
struct EskraConnection {
    QUrl origin;                              // empty: the build's origin
    QList<QSslCertificate> trustedCertificates; // empty: the system's authorities; otherwise only these
    std::chrono::milliseconds headersTimeout{30'000};
    std::chrono::milliseconds bodyTimeout{30'000};
};

// The school system's client: five read-only views of its JSON API.
class EskraClient final : public SchoolProvider
{
public:
    explicit EskraClient(EskraConnection connection = EskraConnection());
    ~EskraClient() override;

    // Ask for Polish texts; follows the app's language.
    bool polish() const { return m_polish; }
    void setPolish(bool polish) { m_polish = polish; }

    QCoro::Task<SchoolUser> fetchUser(QString token) override;
    QCoro::Task<QList<CalendarEvent>> fetchCalendar(QString token, QDateTime from, QDateTime to) override;
    QCoro::Task<QList<Homework>> fetchHomework(QString token) override;
    QCoro::Task<HomeworkDetail> fetchHomeworkDetail(QString token, QString homeworkId) override;
    QCoro::Task<QList<Grade>> fetchGrades(QString token) override;
    QString systemName() const override { return QStringLiteral("ESKRA"); }

    // A view of the API by name, with its query parameters (sent sorted by name).
    QCoro::Task<Json> fetchView(QString token, QString view, QList<std::pair<QString, QString>> query);

private:
    QByteArray languageTag() const { return m_polish ? "pl-PL" : "en-EN"; }
    QNetworkRequest standardRequest(const QUrl &url, const QString &token) const;
    QNetworkRequest baseRequest(const QUrl &url) const;
    QNetworkRequest viewRequest(const QString &path, const QString &token) const;
    QNetworkRequest namedViewRequest(const QString &token, const QString &view, QList<std::pair<QString, QString>> query) const;
    QNetworkRequest calendarRequest(const QString &token, const QDateTime &from, const QDateTime &to) const;
    // Sends the request, follows redirects within the origin, maps failures.
    QCoro::Task<Json> getJson(QNetworkRequest request, QString secret);

    EskraConnection m_connection;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_polish = false;
};
