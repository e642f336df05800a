// The static rules of GatewayClient that decide where to connect: the cloud
// relay ranking, the local reachability test, and the automatic sign-in and
// resume that try one candidate after another.

#include "gateway_client.h"

#include "services/platform/signal_wait.h"

#include <QRegularExpression>
#include <QUrl>

namespace tamsorel {

namespace {

bool isPrivateHost(const QString &host)
{
    static const QRegularExpression privateAddress(
        QStringLiteral("^(10\\.|192\\.168\\.|127\\.|169\\.254\\.|172\\.(1[6-9]|2[0-9]|3[01])\\.)"));
    return host == QLatin1String("localhost") || host.endsWith(QLatin1String(".local"))
        || privateAddress.match(host).hasMatch();
}

bool isLocal(const ConnectionSettings &settings)
{
    return settings.mode == ConnectionMode::Local;
}

} // namespace

// Only a URL the relays list knows takes part in the ranking; any other cloud URL is used exactly
// as given.
bool GatewayClient::isKnownCloudRegion(const QString &url, const GatewayContext &context)
{
    return context.relays.isKnown(url);
}

// The result is never empty. An unknown URL or a missing race gives just that URL. Otherwise the
// race's order replaces it, so the configured relay need not come first, and an empty race answer
// falls back to the given URL.
QCoro::Task<QStringList> GatewayClient::rankedCloudBaseUrls(QString cloudBaseUrl, GatewayContext context)
{
    if (!isKnownCloudRegion(cloudBaseUrl, context) || !context.regionRace)
        co_return QStringList{cloudBaseUrl};
    const QStringList ranked = co_await context.regionRace->ranked();
    co_return ranked.isEmpty() ? QStringList{cloudBaseUrl} : ranked;
}

QCoro::Task<ConnectionSettings> GatewayClient::resolveExplicitCloudSettings(ConnectionSettings settings,
                                                                            GatewayContext context)
{
    // Local settings pass through untouched; no race is awaited for them.
    if (settings.mode != ConnectionMode::Cloud)
        co_return settings;
    const QStringList ranked = co_await rankedCloudBaseUrls(settings.cloudBaseUrl, context);
    // The ranking always has at least one entry, so this picks the best-ranked relay.
    co_return settings.copyWith({.cloudBaseUrl = ranked.value(0, settings.cloudBaseUrl)});
}

QCoro::Task<bool> GatewayClient::mayReachLocal(QString localBaseUrl, GatewayContext context)
{
    // Only a panel that is plainly off any local network rules the local
    // gateway out: a public or named host is always worth a try.
    const QString host = QUrl(localBaseUrl).host();
    // A missing connectivity service also leaves the local gateway in the running.
    if (!isPrivateHost(host) || !context.connectivity)
        co_return true;
    auto query = context.connectivity->currentTypes();
    const auto types = co_await awaitWithin(std::move(query), context.timings.connectivityTimeout);
    // An answer that times out, or a list with no connection types, counts as reachable rather
    // than ruling local out.
    if (!types || types->isEmpty())
        co_return true;
    // Local stays possible when any active connection is neither mobile nor none: {Mobile, Wifi}
    // gives true, while {Mobile} alone gives false.
    co_return std::any_of(types->begin(), types->end(), [](ConnectionType type) {
        return type != ConnectionType::Mobile && type != ConnectionType::None;
    });
}

QCoro::Task<QList<ConnectionSettings>> GatewayClient::candidateConnectionSettings(ConnectionSettings settings,
                                                                                  GatewayContext context)
{
    // Both start before either is awaited: the race and the connectivity
    // query overlap.
    auto ranking = rankedCloudBaseUrls(settings.cloudBaseUrl, context);
    auto reachability = mayReachLocal(settings.localBaseUrl, context);
    const QStringList ranked = co_await std::move(ranking);
    const bool localReachable = co_await std::move(reachability);

    // Candidates are in trying order: the local gateway first when reachable, then each ranked
    // cloud URL.
    QList<ConnectionSettings> candidates;
    if (localReachable)
        candidates.append(settings.copyWith({.mode = ConnectionMode::Local}));
    for (const QString &url : ranked)
        candidates.append(settings.copyWith({.mode = ConnectionMode::Cloud, .cloudBaseUrl = url}));
    co_return candidates;
}

// SignIn keeps the client together with its result, so the caller goes on with the client that
// actually signed in.
QCoro::Task<SignIn> GatewayClient::loginFollowingRedirect(ConnectionSettings settings, GatewayContext context,
                                                          QString username, QString password, std::optional<ms> timeout)
{
    SignIn first;
    first.client = std::make_unique<GatewayClient>(settings, context);
    first.result = co_await first.client->login(username, password, timeout);
    // The pointer refers into first.result, which stays alive in the coroutine frame while the
    // second attempt is built.
    const auto *redirect = std::get_if<LoginRedirect>(&first.result);
    if (!redirect)
        co_return first;

    // One redirect is followed; a second one is the answer.
    SignIn second;
    // A redirect always switches to cloud mode at the given URL, even when the first attempt was
    // local.
    second.client = std::make_unique<GatewayClient>(
        settings.copyWith({.mode = ConnectionMode::Cloud, .cloudBaseUrl = redirect->redirect}), context);
    second.result = co_await second.client->login(username, password, timeout);
    co_return second;
}

// Each candidate is tried in order. A success returns at once, and a pending approval is kept in
// preference to failures. Without a success, the last pending attempt wins; failing that, the last
// other result, which may also be an unfollowed second redirect.
QCoro::Task<SignIn> GatewayClient::resolveAutoLogin(ConnectionSettings settings, GatewayContext context,
                                                    QString username, QString password)
{
    const QList<ConnectionSettings> candidates = co_await candidateConnectionSettings(settings, context);
    std::optional<SignIn> pending;
    SignIn last;
    for (const ConnectionSettings &candidate : candidates) {
        // By default a local candidate gives up after 4 s instead of 10 s, so a silent local
        // gateway does not hold up the cloud attempts.
        const ms timeout = isLocal(candidate) ? context.timings.localCandidateLoginTimeout : context.timings.loginTimeout;
        SignIn attempt = co_await loginFollowingRedirect(candidate, context, username, password, timeout);
        if (std::holds_alternative<LoginSuccess>(attempt.result))
            co_return attempt;
        if (std::holds_alternative<LoginPendingApproval>(attempt.result))
            pending = std::move(attempt);
        else
            last = std::move(attempt);
    }
    if (pending)
        co_return std::move(*pending);
    // This is reached only when no candidate was tried. A client is still built, so the caller
    // always receives one together with the failure.
    if (!last.client) {
        last.client = std::make_unique<GatewayClient>(settings, context);
        last.result = LoginFailure{QStringLiteral("Could not reach the gateway: no address to try.")};
    }
    co_return last;
}

// Unlike resolveAutoLogin, failures are dropped. An empty result means no candidate with
// remembered credentials either succeeded or is waiting for approval.
QCoro::Task<std::optional<SignIn>> GatewayClient::resolveAutoRememberedLogin(ConnectionSettings settings,
                                                                              GatewayContext context)
{
    const QList<ConnectionSettings> candidates = co_await candidateConnectionSettings(settings, context);
    std::optional<SignIn> pending;
    for (const ConnectionSettings &candidate : candidates) {
        // The probe is a throwaway client, used only to read the credentials stored for this
        // candidate's settings.
        GatewayClient probe(candidate, context);
        const std::optional<Credentials> credentials = co_await probe.loadRememberedCredentialsAnyMode();
        // A candidate without remembered credentials is skipped, not counted as a failure.
        if (!credentials)
            continue;
        const ms timeout = isLocal(candidate) ? context.timings.localCandidateLoginTimeout : context.timings.loginTimeout;
        SignIn attempt = co_await loginFollowingRedirect(candidate, context, credentials->username, credentials->password, timeout);
        if (std::holds_alternative<LoginSuccess>(attempt.result))
            co_return std::optional<SignIn>(std::move(attempt));
        if (std::holds_alternative<LoginPendingApproval>(attempt.result))
            pending = std::move(attempt);
    }
    co_return pending;
}

// Gives true, and fills winner, only when a non-empty stored token exists and validateSession
// returns without throwing. Otherwise winner is left as it was.
QCoro::Task<bool> GatewayClient::resumeProbe(ConnectionSettings candidate, GatewayContext context, ms timeout,
                                             std::unique_ptr<GatewayClient> &winner)
{
    auto client = std::make_unique<GatewayClient>(candidate, context);
    try {
        const std::optional<QString> token = co_await client->loadStoredToken();
        if (!token || token->isEmpty())
            co_return false;
        co_await client->validateSession(timeout);
    } catch (const std::exception &) {
        // A session that cannot be checked now stays stored for later.
        co_return false;
    }
    // The client is handed out only after validation passed, so a failed probe never replaces an
    // earlier winner.
    winner = std::move(client);
    co_return true;
}

QCoro::Task<std::unique_ptr<GatewayClient>> GatewayClient::resolveAutoResume(ConnectionSettings settings,
                                                                             GatewayContext context)
{
    auto ranking = rankedCloudBaseUrls(settings.cloudBaseUrl, context);
    auto reachability = mayReachLocal(settings.localBaseUrl, context);
    // Reachability is awaited before the ranking, so a local session can resume without waiting
    // for the region race.
    const bool localReachable = co_await std::move(reachability);

    // Candidates are named values, not temporaries in the co_await: g++ 12
    // can destroy such a temporary twice.
    std::unique_ptr<GatewayClient> winner;
    if (localReachable) {
        const ConnectionSettings local = settings.copyWith({.mode = ConnectionMode::Local});
        const bool passed = co_await resumeProbe(local, context, context.timings.localResumeCheckTimeout, winner);
        if (passed)
            co_return winner;
    }
    // The ranking is awaited only once the local check was skipped or failed.
    const QStringList ranked = co_await std::move(ranking);
    for (const QString &url : ranked) {
        const ConnectionSettings cloud = settings.copyWith({.mode = ConnectionMode::Cloud, .cloudBaseUrl = url});
        const bool passed = co_await resumeProbe(cloud, context, context.timings.cloudResumeCheckTimeout, winner);
        if (passed)
            co_return winner;
    }
    // A null client means no stored session validated on any candidate.
    co_return std::unique_ptr<GatewayClient>();
}

QCoro::Task<> GatewayClient::signOutEverywhere(ConnectionSettings settings, GatewayContext context)
{
    // The loop runs for Local and then Cloud with autoMode cleared, so each client addresses the
    // token and remembered password of that one mode.
    for (const ConnectionMode mode : {ConnectionMode::Local, ConnectionMode::Cloud}) {
        GatewayClient client(settings.copyWith({.mode = mode, .autoMode = false}), context);
        co_await client.clearToken();
        // The client derives the storage key for this mode from the fixed name.
        const QString passwordKey = client.key(QStringLiteral("gateway_remembered_password_v1"));
        co_await context.secrets->remove(passwordKey);
    }
}

} // namespace tamsorel
