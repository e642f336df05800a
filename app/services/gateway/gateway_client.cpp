/*
 * Signs this client in to the gateway and keeps its session across restarts: login() posts the
 * credentials, then stores the token, the user and the remembered credentials through
 * persistToken(), persistCurrentUser() and rememberCredentials(). renewSession() trades a stored
 * enrollment secret for a new token, loadStoredToken() restores token and user at start, and
 * clearToken() wipes them again. Secrets (token, enrollment secret, passwords) go to the secret
 * store and the rest to preferences, each under a key suffixed with the mode name, so local and
 * cloud keep separate sessions. Coroutines hold a QPointer to themselves and check it after
 * suspensions before touching members.
 */
#include "gateway_client.h"

#include "gateway_answer.h"
#include "gateway_errors.h"
#include "json_text.h"
#include "project_cache.h"

#include <QDebug>
#include <QHostInfo>
#include <QPointer>
#include <QSysInfo>

#include <QCoro/QCoroFuture>

namespace tamsorel {

namespace {

// Of these keys, only the device id is used without a mode suffix, so both modes share one device
// identity; every other key goes through key() or perModeKey().
const QString kDeviceIdKey = QStringLiteral("gateway_device_id_v1");
const QString kTokenKey = QStringLiteral("gateway_auth_token_v1");
const QString kEnrollmentSecretKey = QStringLiteral("gateway_enrollment_secret_v1");
const QString kRememberedUsernameKey = QStringLiteral("gateway_remembered_username_v1");
const QString kRememberedPasswordKey = QStringLiteral("gateway_remembered_password_v1");
const QString kCurrentUsernameKey = QStringLiteral("gateway_current_username_v1");
const QString kCurrentDisplayNameKey = QStringLiteral("gateway_current_display_name_v1");
const QString kCurrentSipExtensionKey = QStringLiteral("gateway_current_sip_extension_v1");
const QString kCurrentSipPasswordKey = QStringLiteral("gateway_current_sip_password_v1");
const QString kCurrentInactivityEnabledKey = QStringLiteral("gateway_current_inactivity_enabled_v1");
const QString kCurrentInactivityTimeoutKey = QStringLiteral("gateway_current_inactivity_timeout_v1");
const QString kCurrentInactivityPageIdKey = QStringLiteral("gateway_current_inactivity_page_id_v1");

const QString kClientAppName = QStringLiteral("Tamsorel Client");

// Builds baseKey + "_" + modeName(mode); rememberedCredentialsOf() calls it directly to read
// another mode's keys than the client's own.
QString perModeKey(const QString &baseKey, ConnectionMode mode)
{
    return baseKey + QLatin1Char('_') + modeName(mode);
}

// How this device introduces itself when it signs in.
QString deviceName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Windows PC");
#else
    // The host name when there is one, else the OS product name, so the gateway always gets a
    // non-empty label.
    const QString host = QHostInfo::localHostName();
    return host.isEmpty() ? QSysInfo::prettyProductName() : host;
#endif
}

// Chosen at compile time: "windows" on Windows builds, "linux" on every other build.
QString platformName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("windows");
#else
    return QStringLiteral("linux");
#endif
}

// Only a JSON boolean true counts; a missing key, the string "true" or the number 1 all give
// false.
bool isTrue(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool();
}

// nullopt for a missing key, a non-string value or an empty string, so callers treat "" as absent.
std::optional<QString> nonEmptyString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

GatewayClient::GatewayClient(ConnectionSettings settings, GatewayContext context, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_context(std::move(context))
{
}

GatewayClient::~GatewayClient() = default;

QString GatewayClient::baseUrl() const
{
    // Any mode other than Local takes the cloud URL.
    return m_settings.mode == ConnectionMode::Local ? m_settings.localBaseUrl : m_settings.cloudBaseUrl;
}

QList<QPair<QByteArray, QByteArray>> GatewayClient::authHeaders(bool json) const
{
    QList<QPair<QByteArray, QByteArray>> headers;
    // An absent or empty token sends no Authorization header at all, rather than an empty bearer.
    if (m_token && !m_token->isEmpty())
        headers.append(qMakePair(QByteArray("Authorization"), "Bearer " + m_token->toUtf8()));
    if (json)
        headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return headers;
}

QString GatewayClient::key(const QString &baseKey) const
{
    return perModeKey(baseKey, m_settings.mode);
}

QString GatewayClient::deviceId()
{
    // Generated once and then reused; an empty stored value counts as missing and is replaced.
    if (const auto stored = m_context.preferences->string(kDeviceIdKey); stored && !stored->isEmpty())
        return *stored;
    const qint64 micros = m_context.clock->microsecondsSinceEpoch();
    // Example: micros 1700000123456789 gives 1700000123456 ms, so millisecondInSecond is 456; 456
    // * 37 = 16872, plus 10000 gives the suffix 26872. With ms at most 999 the suffix stays within
    // 10000..46963.
    const qint64 millisecondInSecond = (micros / 1000) % 1000;
    const QString id = QString::number(micros, 36) + QLatin1Char('-')
        + QString::number(10000 + (millisecondInSecond * 37) % 89999);
    m_context.preferences->setValue(kDeviceIdKey, id);
    return id;
}

QCoro::Task<LoginResult> GatewayClient::login(QString username, QString password, std::optional<ms> timeout)
{
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(baseUrl() + QStringLiteral("/api/auth/login"));
    request.setHeader("Content-Type", "application/json");
    request.timeout = timeout.value_or(m_context.timings.loginTimeout);
    // Keys go in this fixed order; deviceId() may write a new id to preferences while the body is
    // built.
    request.body = orderedJsonObject({
        {QStringLiteral("username"), username},
        {QStringLiteral("password"), password},
        {QStringLiteral("deviceId"), deviceId()},
        {QStringLiteral("deviceName"), deviceName()},
        {QStringLiteral("platform"), platformName()},
        {QStringLiteral("appName"), kClientAppName},
    });

    QPointer<GatewayClient> self = this;
    try {
        const GatewayAnswer answer = co_await exchange(std::move(request));
        // The client may have been deleted while the request was in flight; nothing below touches
        // members without this check.
        if (!self)
            co_return LoginFailure{QStringLiteral("Login cancelled.")};
        const QJsonObject json = decodeAnswerObject(answer.body);

        // Success needs all three: status 200, a boolean true "success", and a string "token".
        if (answer.status == 200 && isTrue(json, QStringLiteral("success")) && json.value(QStringLiteral("token")).isString()) {
            // The user is read before anything is stored: an answer that
            // fails here must not leave half a session behind.
            const QJsonValue userJson = json.value(QStringLiteral("user"));
            // A missing or non-object "user" still signs in, just without a stored user; a
            // malformed user object throws AppUserFormatError before any token is stored.
            const std::optional<AppUser> user = userJson.isObject() ? std::optional(AppUser::fromJson(userJson.toObject())) : std::nullopt;
            const QString token = json.value(QStringLiteral("token")).toString();
            // Token first, then user, then remembered credentials; a later step is skipped if the
            // client died during an earlier write, yet the result still reports success.
            co_await persistToken(token);
            if (self && user)
                co_await persistCurrentUser(*user);
            if (self)
                co_await rememberCredentials(username, password);
            co_return LoginSuccess{};
        }
        if (answer.status == 202 && isTrue(json, QStringLiteral("pendingApproval"))) {
            // Stored per mode so renewSession() on the same mode can read it later; a pending
            // answer without a secret still reports pending.
            if (const auto secret = nonEmptyString(json, QStringLiteral("requestSecret"))) {
                const QString secretKey = key(kEnrollmentSecretKey);
                co_await m_context.secrets->write(secretKey, *secret);
            }
            co_return LoginPendingApproval{};
        }
        // Checked regardless of status, and before "error": an answer carrying both is a redirect.
        // Example: status 500 with {"error":"Bad password"} gives that text; 500 with {} gives
        // "Login failed (500)."
        if (const auto redirect = nonEmptyString(json, QStringLiteral("redirect")))
            co_return LoginRedirect{*redirect};
        if (const auto error = nonEmptyString(json, QStringLiteral("error")))
            co_return LoginFailure{*error};
        co_return LoginFailure{QStringLiteral("Login failed (%1).").arg(answer.status)};
    } catch (const TimeoutError &) {
        co_return LoginFailure{QStringLiteral("Gateway did not respond in time.")};
    } catch (const HttpTransportError &error) {
        co_return LoginFailure{QStringLiteral("Could not reach the gateway: ") + error.text()};
    } catch (const AnswerFormatError &error) {
        co_return LoginFailure{QStringLiteral("Could not reach the gateway: ") + error.problem()};
    } catch (const AppUserFormatError &error) {
        co_return LoginFailure{QStringLiteral("Could not reach the gateway: ") + error.text()};
    } catch (const GatewayException &error) {
        co_return LoginFailure{QStringLiteral("Could not reach the gateway: ") + error.message()};
    } catch (const std::exception &error) {
        co_return LoginFailure{QStringLiteral("Could not reach the gateway: ") + QString::fromUtf8(error.what())};
    }
}

QCoro::Task<bool> GatewayClient::renewSession()
{
    // Every failure returns false: no secret, a deleted client, a non-200 status, no token, or any
    // thrown std::exception.
    QPointer<GatewayClient> self = this;
    try {
        const QString secretKey = key(kEnrollmentSecretKey);
        const std::optional<QString> secret = co_await m_context.secrets->read(secretKey);
        // An empty stored secret counts as none, so no request is sent.
        if (!self || !secret || secret->isEmpty())
            co_return false;
        HttpRequest request;
        request.method = "POST";
        request.url = QUrl(baseUrl() + QStringLiteral("/api/clients/renew-session"));
        request.setHeader("Content-Type", "application/json");
        request.timeout = m_context.timings.renewTimeout;
        request.body = orderedJsonObject({{QStringLiteral("deviceId"), deviceId()}, {QStringLiteral("secret"), *secret}});
        const GatewayAnswer answer = co_await exchange(std::move(request));
        if (!self || answer.status != 200)
            co_return false;
        const QJsonObject json = decodeAnswerObject(answer.body);
        if (!isTrue(json, QStringLiteral("success")) || !json.value(QStringLiteral("token")).isString())
            co_return false;
        const QJsonValue userJson = json.value(QStringLiteral("user"));
        const std::optional<AppUser> user = userJson.isObject() ? std::optional(AppUser::fromJson(userJson.toObject())) : std::nullopt;
        const QString token = json.value(QStringLiteral("token")).toString();
        co_await persistToken(token);
        if (self && user)
            co_await persistCurrentUser(*user);
        // True only when the client still exists after the new token and user were stored.
        co_return bool(self);
    } catch (const std::exception &) {
        co_return false;
    }
}

// Unlike login(), this raises: 401 and 403 mean the session is refused, any other non-200 status a
// general failure, and time-outs or transport errors pass through unchanged.
QCoro::Task<> GatewayClient::validateSession(std::optional<ms> timeout)
{
    HttpRequest request;
    request.url = QUrl(baseUrl() + QStringLiteral("/api/auth/me"));
    // Without a token no Authorization header is sent, so the gateway judges an anonymous request.
    request.headers = authHeaders();
    request.timeout = timeout.value_or(m_context.timings.sessionCheckTimeout);
    const GatewayAnswer answer = co_await exchange(std::move(request));
    if (answer.status == 200)
        co_return;
    if (answer.status == 401 || answer.status == 403)
        throw GatewayAuthException();
    throw GatewayException(QStringLiteral("Session check failed (%1).").arg(answer.status));
}

QCoro::Task<> GatewayClient::fetchCurrentUser()
{
    // Without a token there is nothing to ask for, so no request is made.
    if (!m_token || m_token->isEmpty())
        co_return;
    QPointer<GatewayClient> self = this;
    try {
        HttpRequest request;
        request.url = QUrl(baseUrl() + QStringLiteral("/api/auth/me"));
        request.headers = authHeaders();
        request.timeout = m_context.timings.currentUserTimeout;
        const GatewayAnswer answer = co_await exchange(std::move(request));
        if (!self || answer.status != 200)
            co_return;
        const QJsonObject json = decodeAnswerObject(answer.body);
        // Only a boolean true "success" together with a "user" object replaces the stored user.
        if (isTrue(json, QStringLiteral("success")) && json.value(QStringLiteral("user")).isObject()) {
            const AppUser user = AppUser::fromJson(json.value(QStringLiteral("user")).toObject());
            co_await persistCurrentUser(user);
        }
    } catch (const std::exception &) {
        // A refresh that fails keeps the user already known.
    }
}

QCoro::Task<std::optional<QString>> GatewayClient::loadStoredToken()
{
    QPointer<GatewayClient> self = this;
    // Taken into locals before the first suspension, so the reads below do not go through members
    // of a client that may be gone.
    const auto secrets = m_context.secrets;
    const QString tokenKey = key(kTokenKey);
    const QString sipPasswordKey = key(kCurrentSipPasswordKey);
    const std::optional<QString> token = co_await secrets->read(tokenKey);
    // The token read is still returned when the client was deleted, but nothing is kept in it.
    if (!self)
        co_return token;
    m_token = token;
    // A stored user is restored only when its username is non-empty; otherwise m_user stays as it
    // was.
    if (!m_context.preferences->string(key(kCurrentUsernameKey)).value_or(QString()).isEmpty()) {
        AppUser user = storedCurrentUser();
        const std::optional<QString> sipPassword = co_await secrets->read(sipPasswordKey);
        // The SIP password lives in the secret store, so it is filled in here rather than by
        // storedCurrentUser().
        user.sipPassword = sipPassword.value_or(QString());
        if (self)
            m_user = user;
    }
    co_return token;
}

AppUser GatewayClient::storedCurrentUser() const
{
    const PreferenceStore &preferences = *m_context.preferences;
    AppUser user;
    user.username = preferences.string(key(kCurrentUsernameKey)).value_or(QString());
    user.displayName = preferences.string(key(kCurrentDisplayNameKey));
    user.sipExtension = preferences.string(key(kCurrentSipExtensionKey)).value_or(QString());
    user.inactivityEnabled = preferences.boolean(key(kCurrentInactivityEnabledKey)).value_or(false);
    // A missing timeout takes the default, and any stored value is clamped before use.
    const qint64 timeout = preferences.integer(key(kCurrentInactivityTimeoutKey)).value_or(AppUser::kDefaultInactivityTimeoutSeconds);
    user.inactivityTimeoutSeconds = AppUser::clampInactivityTimeout(double(timeout));
    user.inactivityPageId = preferences.string(key(kCurrentInactivityPageIdKey)).value_or(QString());
    return user;
}

QCoro::Task<> GatewayClient::clearToken()
{
    const auto secrets = m_context.secrets;
    // Memory is cleared synchronously, before any suspension, so callers see a signed-out client
    // at once.
    m_token.reset();
    m_user.reset();
    m_projectDigest.reset();
    const QString tokenKey = key(kTokenKey);
    // Asked now, so a load asked after it finds nothing.
    QFuture<void> cacheRemoved = ProjectCache::remove(projectCacheKey());
    co_await removeCurrentUser();
    co_await secrets->remove(tokenKey);
    // Awaited last so the cache removal runs while the user and token are being removed.
    co_await cacheRemoved;
}

QCoro::Task<> GatewayClient::removeCurrentUser()
{
    PreferenceStore &preferences = *m_context.preferences;
    // Only this mode's current-user keys are removed; remembered credentials and the device id
    // survive a sign-out.
    for (const QString &baseKey : {kCurrentUsernameKey, kCurrentDisplayNameKey, kCurrentSipExtensionKey,
                                   kCurrentInactivityEnabledKey, kCurrentInactivityTimeoutKey, kCurrentInactivityPageIdKey})
        preferences.remove(key(baseKey));
    const auto secrets = m_context.secrets;
    const QString sipPasswordKey = key(kCurrentSipPasswordKey);
    co_await secrets->remove(sipPasswordKey);
}

QCoro::Task<> GatewayClient::persistToken(QString token)
{
    m_token = token;
    const auto secrets = m_context.secrets;
    const QString tokenKey = key(kTokenKey);
    co_await secrets->write(tokenKey, token);
}

QCoro::Task<> GatewayClient::persistCurrentUser(AppUser user)
{
    // Memory is updated before any write, so user() reflects the new user even while storage is
    // pending.
    m_user = user;
    PreferenceStore &preferences = *m_context.preferences;
    const auto secrets = m_context.secrets;
    preferences.setValue(key(kCurrentUsernameKey), user.username);
    // A user without a display name removes the old one, so a previous user's name cannot linger.
    if (user.displayName)
        preferences.setValue(key(kCurrentDisplayNameKey), *user.displayName);
    else
        preferences.remove(key(kCurrentDisplayNameKey));
    preferences.setValue(key(kCurrentInactivityEnabledKey), user.inactivityEnabled);
    preferences.setValue(key(kCurrentInactivityTimeoutKey), user.inactivityTimeoutSeconds);
    preferences.setValue(key(kCurrentInactivityPageIdKey), user.inactivityPageId);
    const QString sipPasswordKey = key(kCurrentSipPasswordKey);
    if (user.sipExtension.isEmpty()) {
        // Without an extension a password is of no use to anyone.
        preferences.remove(key(kCurrentSipExtensionKey));
        co_await secrets->remove(sipPasswordKey);
    } else {
        preferences.setValue(key(kCurrentSipExtensionKey), user.sipExtension);
        co_await secrets->write(sipPasswordKey, user.sipPassword);
    }
}

QCoro::Task<> GatewayClient::rememberCredentials(QString username, QString password)
{
    // The username goes to preferences and the password to the secret store, both under this
    // mode's keys.
    m_context.preferences->setValue(key(kRememberedUsernameKey), username);
    const auto secrets = m_context.secrets;
    const QString passwordKey = key(kRememberedPasswordKey);
    co_await secrets->write(passwordKey, password);
}

QCoro::Task<std::optional<Credentials>> GatewayClient::rememberedCredentialsOf(ConnectionMode mode)
{
    const auto secrets = m_context.secrets;
    const QString username = m_context.preferences->string(perModeKey(kRememberedUsernameKey, mode)).value_or(QString());
    // Both parts are required: an empty username or an empty or missing password gives nullopt.
    if (username.isEmpty())
        co_return std::nullopt;
    const QString passwordKey = perModeKey(kRememberedPasswordKey, mode);
    const std::optional<QString> stored = co_await secrets->read(passwordKey);
    const QString password = stored.value_or(QString());
    if (password.isEmpty())
        co_return std::nullopt;
    co_return Credentials{username, password};
}

QCoro::Task<std::optional<Credentials>> GatewayClient::loadRememberedCredentials()
{
    // Reads only the client's own mode.
    co_return co_await rememberedCredentialsOf(m_settings.mode);
}

QCoro::Task<std::optional<Credentials>> GatewayClient::loadRememberedCredentialsAnyMode()
{
    QPointer<GatewayClient> self = this;
    const ConnectionMode own = m_settings.mode;
    if (auto credentials = co_await rememberedCredentialsOf(own))
        co_return credentials;
    // The own mode is tried first, then the rest in the order Local, Cloud; for a cloud client
    // that means Cloud, then Local.
    for (const ConnectionMode other : {ConnectionMode::Local, ConnectionMode::Cloud}) {
        if (!self)
            co_return std::nullopt;
        if (other == own)
            continue;
        if (auto credentials = co_await rememberedCredentialsOf(other))
            co_return credentials;
    }
    co_return std::nullopt;
}

// True only when this mode has no remembered credentials but another mode does, so a login would
// borrow them.
QCoro::Task<bool> GatewayClient::usedBorrowedCredentials()
{
    QPointer<GatewayClient> self = this;
    const std::optional<Credentials> own = co_await loadRememberedCredentials();
    if (own)
        co_return false;
    if (!self)
        co_return false;
    const std::optional<Credentials> borrowed = co_await loadRememberedCredentialsAnyMode();
    co_return borrowed.has_value();
}

} // namespace tamsorel
