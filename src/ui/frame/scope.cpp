/*
 * Provides the QML singleton through which views reach the program's stores, actions and user
 * details, and an image provider that serves the user's picture cut to a circle. Each setter
 * replaces a store, moves its change connections over and signals. storeChanged merges every
 * store's change into one changed(). When the avatar bytes differ, it also bumps a revision
 * number, so userAvatarUrl yields a new URL and the picture is requested again. The provider
 * copies its bytes under a mutex because image requests may run outside the main thread.
 */
#include "scope.h"

#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>

AvatarImageProvider::AvatarImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

void AvatarImageProvider::setPicture(const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    m_bytes = bytes;
}

QImage AvatarImageProvider::requestImage(const QString &, QSize *size, const QSize &requestedSize)
{
    QByteArray bytes;
    {
        QMutexLocker lock(&m_mutex);
        bytes = m_bytes;
    }
    // Without a requested size the side is 112. A requested 80×120 gives a 120×120 square.
    const int side = requestedSize.isValid() ? std::max(requestedSize.width(), requestedSize.height()) : 112;
    QImage picture = QImage::fromData(bytes);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Empty or undecodable bytes leave a fully transparent square.
    if (!picture.isNull()) {
        // Expanding fills the whole square and centering crops the overflow: a 200×100 picture at
        // side 112 scales to 224×112 and is drawn at x = −56, so its middle shows.
        picture = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(0, 0, side, side);
        p.setClipPath(circle);
        p.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    }
    // Reports the size actually produced.
    if (size)
        *size = out.size();
    return out;
}

AppScope::AppScope(QObject *parent)
    : QObject(parent)
{
}

AppScope *AppScope::of(QQmlEngine *engine)
{
    // A negative id means the module has not registered its types yet. Compiling a probe component
    // that imports it triggers the registration.
    int id = qmlTypeId("Tollo", 1, 0, "AppScope");
    if (id < 0) {
        // The module registers its types on first import.
        QQmlComponent probe(engine);
        probe.setData("import Tollo\nimport QtQml\nQtObject {}", QUrl());
        id = qmlTypeId("Tollo", 1, 0, "AppScope");
    }
    AppScope *scope = id < 0 ? nullptr : engine->singletonInstance<AppScope *>(id);
    // The provider is added once per scope, and the engine takes ownership of it.
    if (scope && !scope->m_avatarImages) {
        scope->m_avatarImages = new AvatarImageProvider;
        engine->addImageProvider(QStringLiteral("tollo"), scope->m_avatarImages);
    }
    return scope;
}

void AppScope::setStores(AppState *state, SettingsStore *settings)
{
    // Drops every connection from the old stores to this scope before switching.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_state = state;
    m_settings = settings;
    // One merged notification, the state first.
    if (m_state)
        connect(m_state, &AppState::changed, this, &AppScope::storeChanged);
    if (m_settings)
        connect(m_settings, &SettingsStore::changed, this, &AppScope::storeChanged);
    // Runs immediately so the avatar and the views match the new stores.
    storeChanged();
}

void AppScope::setTutorStores(AiStore *ai, ChatStore *chats)
{
    if (m_ai)
        disconnect(m_ai, nullptr, this, nullptr);
    if (m_chats)
        disconnect(m_chats, nullptr, this, nullptr);
    m_ai = ai;
    m_chats = chats;
    if (m_ai)
        connect(m_ai, &AiStore::changed, this, &AppScope::storeChanged);
    if (m_chats)
        connect(m_chats, &ChatStore::changed, this, &AppScope::storeChanged);
    storeChanged();
}

void AppScope::setSignOut(SignOut *signOut)
{
    m_signOut = signOut;
    Q_EMIT changed();
}

void AppScope::setIntegrations(IntegrationsStore *integrations)
{
    if (m_integrations)
        disconnect(m_integrations, nullptr, this, nullptr);
    m_integrations = integrations;
    if (m_integrations)
        connect(m_integrations, &IntegrationsStore::changed, this, &AppScope::storeChanged);
    // Emits changed() directly; the avatar is not recomputed here.
    Q_EMIT changed();
}

void AppScope::setNotifier(Notifier *notifier)
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    if (m_notifier)
        connect(m_notifier, &Notifier::routeChanged, this, &AppScope::pendingRouteChanged);
    Q_EMIT pendingRouteChanged();
}

QString AppScope::takeRoute()
{
    // Empty when there is no notifier or no pending route.
    return m_notifier ? m_notifier->takeRoute().value_or(QString()) : QString();
}

void AppScope::storeChanged()
{
    // Empty when there is no state, no user or no picture.
    const QByteArray avatar = m_state && m_state->user() ? m_state->user()->avatar.value_or(QByteArray()) : QByteArray();
    if (avatar != m_avatar) {
        m_avatar = avatar;
        // The revision is part of the avatar URL, so a new picture gets a new URL rather than a
        // cached image.
        ++m_avatarRevision;
        if (m_avatarImages)
            m_avatarImages->setPicture(avatar);
    }
    Q_EMIT changed();
}

void AppScope::setLanguage(const QString &language)
{
    // Re-setting the same language emits nothing.
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
}

bool AppScope::hasUser() const
{
    return m_state && m_state->user().has_value();
}

QString AppScope::userFullName() const
{
    return hasUser() ? m_state->user()->fullName() : QString();
}

QString AppScope::userEmail() const
{
    return hasUser() ? m_state->user()->email.trimmed() : QString();
}

QString AppScope::userInitials() const
{
    return hasUser() ? m_state->user()->initials() : QString();
}

QString AppScope::userAvatarUrl() const
{
    if (m_avatar.isEmpty() || !m_avatarImages)
        return {};
    // requestImage ignores the id, so the revision number only makes the URL unique.
    return QStringLiteral("image://tollo/avatar/%1").arg(m_avatarRevision);
}

void AppScope::bootstrap()
{
    // Each action does nothing until a state is set.
    if (m_state)
        m_state->bootstrap();
}

void AppScope::refresh()
{
    if (m_state)
        m_state->refresh();
}

void AppScope::refreshIfStale()
{
    if (m_state)
        m_state->refreshIfStale();
}

void AppScope::startDemo()
{
    if (m_state)
        m_state->startDemo();
}

void AppScope::exitDemo()
{
    if (m_state)
        m_state->exitDemo();
}

void AppScope::logout()
{
    if (m_state)
        m_state->logout();
}

void AppScope::dismissBanner()
{
    if (m_state)
        m_state->dismissBanner();
}

void AppScope::dismissChanges()
{
    if (m_state)
        m_state->dismissChanges();
}

QString AppScope::lastUpdatedText(const QDateTime &now) const
{
    // `now` is converted to UTC before it reaches the state.
    return m_state ? m_state->lastUpdatedText(now.toUTC()).value_or(QString()) : QString();
}
