/*
 * Checks how GatewayClient chooses where to connect. It tests whether a local gateway URL is worth
 * trying on the current network, and how the cloud relays are ranked by a race of /health probes.
 * It also tests how the auto paths for login, remembered login and session resume walk the local
 * and cloud candidates. Site holds one local FakeGateway and three FakeRelays whose health answers
 * come after 0, 40 and 80 ms, so the ranking is fixed. GatewayClientTestAccess calls mayReachLocal
 * and runs it to completion. Tests read the fakes' request and probe counts to show which
 * candidates were tried and in what order.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "services/gateway/gateway_client.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

// Registers the list type so a QTest data column can hold it.
Q_DECLARE_METATYPE(QList<tamsorel::ConnectionType>)

namespace tamsorel {
// Reaches the private resolution rules that have no public surface of
// their own worth a test.
class GatewayClientTestAccess {
public:
    // Runs the reachability task to completion and returns its answer.
    static bool mayReachLocal(const QString &url, const GatewayContext &context)
    {
        return testing::run(GatewayClient::mayReachLocal(url, context));
    }
};
} // namespace tamsorel

namespace {

// A 200 sign-in answer carrying the given token, built by signedIn.
FakeReply loginAnswer(const QString &token)
{
    return FakeReply::json(200, signedIn(token));
}

// A 202 with pendingApproval set, which the login code reads as waiting for approval.
FakeReply pendingAnswer()
{
    return FakeReply::json(202, QJsonObject{{QStringLiteral("pendingApproval"), true}});
}

// A 401 with an error text, which the login code reads as a refused login.
FakeReply refusedAnswer()
{
    return FakeReply::json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("Invalid username or password.")}});
}

// A local gateway and three relays; the relays all answer /health at once
// (relay 0 fastest) so the ranking is 0, 1, 2.
struct Site {
    FakeGateway local;
    FakeRelays relays;
    GatewayTestContext test;

    Site()
    {
        // answer(index, status, delay): relay 0 answers first and so wins the race.
        relays.answer(0, 200, 0ms);
        relays.answer(1, 200, 40ms);
        relays.answer(2, 200, 80ms);
        // Makes the context treat these URLs as the known relays.
        test.useRelays(relays.urls());
    }

    ConnectionSettings autoSettings() const
    {
        ConnectionSettings settings;
        settings.mode = ConnectionMode::Local;
        settings.localBaseUrl = local.baseUrl();
        // The cloud URL is relay 0, a known relay, so it takes part in the race.
        settings.cloudBaseUrl = relays.urls()[0];
        // Auto mode lets the client try both the local and the cloud candidates.
        settings.autoMode = true;
        return settings;
    }
};
} // namespace

class TestGatewayResolution : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localReachability_data();
    void localReachability();
    void customCloudUrlIsNeverRaced();
    void knownRelayIsRankedByTheRace();
    void noRelayAnsweringKeepsTheGivenUrl();
    void explicitCloudSettingsTakeTheFastestRelay();
    void autoLoginOnMobileDataTriesOnlyTheRelays();
    void autoLoginPrefersLocalAndStopsAtSuccess();
    void autoLoginFallsBackToPendingThenToTheLastAnswer();
    void autoRememberedLoginSkipsModesWithoutCredentials();
    void autoResumeFindsTheSessionTheGatewayAccepts();
};

void TestGatewayResolution::localReachability_data()
{
    // Columns: the connection types reported, whether the connectivity query fails, the expected
    // answer, and whether connectivity was asked at all.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QList<ConnectionType>>("types");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("asked");

    using T = ConnectionType;
    const QList<T> mobile{T::Mobile};
    // A .local name or a private address seen only over mobile data is judged unreachable after
    // asking connectivity.
    QTest::newRow(".local on mobile data") << "http://gateway.local:3127" << mobile << false << false << true;
    QTest::newRow("10.x on mobile data") << "http://10.4.0.2:3127" << mobile << false << false << true;
    // 172.20.x lies inside 172.16 to 172.31, a private range; with no connection at all it is
    // unreachable.
    QTest::newRow("172.20.x on nothing") << "http://172.20.1.1" << QList<T>{T::None} << false << false << true;
    QTest::newRow("10.x on Wi-Fi") << "http://10.4.0.2:3127" << QList<T>{T::Wifi} << false << true << true;
    QTest::newRow("192.168.x on Ethernet") << "http://192.168.1.10:3127" << QList<T>{T::Ethernet} << false << true << true;
    // A VPN next to mobile data makes a private address reachable.
    QTest::newRow("mobile plus VPN") << "http://192.168.1.10" << QList<T>{T::Mobile, T::Vpn} << false << true << true;
    // When the connectivity query fails, the answer falls to reachable.
    QTest::newRow("localhost, no backend") << "http://localhost:3127" << mobile << true << true << true;
    // An empty list of types also counts as reachable.
    QTest::newRow("169.254.x, empty answer") << "http://169.254.3.3" << QList<T>{} << false << true << true;
    // 172.32.x is just past 172.31, so it is public: reachable, and connectivity is never asked.
    QTest::newRow("172.32.x is public") << "http://172.32.1.1" << mobile << false << true << false;
    QTest::newRow("public address") << "http://8.8.8.8:3127" << mobile << false << true << false;
    // A bare host name with no dots is handled like a public address: reachable without a
    // connectivity query.
    QTest::newRow("plain host name") << "http://gateway:3127" << mobile << false << true << false;
}

void TestGatewayResolution::localReachability()
{
    QFETCH(QString, url);
    QFETCH(QList<ConnectionType>, types);
    QFETCH(bool, fails);
    QFETCH(bool, reachable);
    QFETCH(bool, asked);
    GatewayTestContext test;
    // The fake connectivity reports these types or fails, and counts each query in asked.
    test.connectivity->types = types;
    test.connectivity->fails = fails;
    QCOMPARE(GatewayClientTestAccess::mayReachLocal(url, test.context()), reachable);
    QCOMPARE(test.connectivity->asked > 0, asked);
}

void TestGatewayResolution::customCloudUrlIsNeverRaced()
{
    FakeRelays relays;
    for (int i = 0; i < 3; ++i)
        relays.answer(i, 200, 0ms);
    GatewayTestContext test;
    test.useRelays(relays.urls());
    const QString custom = QStringLiteral("https://relay.customer.example");
    // A URL that is not one of the known relays comes back alone and unchanged.
    QCOMPARE(run(GatewayClient::rankedCloudBaseUrls(custom, test.context())), QStringList{custom});
    // No relay is probed for such a URL.
    QCOMPARE(relays.probeCount(), 0);
}

void TestGatewayResolution::knownRelayIsRankedByTheRace()
{
    FakeRelays relays;
    // Relay 1 answers at once, relay 0 after 60 ms, and relay 2 with an error.
    relays.answer(0, 200, 60ms);
    relays.answer(1, 200, 0ms);
    relays.answer(2, 500, 0ms);
    GatewayTestContext test;
    test.useRelays(relays.urls());
    // The global entry is never probed itself; it is ranked by the regions.
    QCOMPARE(run(GatewayClient::rankedCloudBaseUrls(test.relays.global, test.context())),
             (QStringList{relays.urls()[1], relays.urls()[0]}));
    // Starting from relay 2 still gives the race order, and relay 2 itself, which answered 500, is
    // left out.
    QCOMPARE(run(GatewayClient::rankedCloudBaseUrls(relays.urls()[2], test.context())),
             (QStringList{relays.urls()[1], relays.urls()[0]}));
    // Three probes for two rankings: the second call reused the first race.
    QCOMPARE(relays.probeCount(), 3);
}

void TestGatewayResolution::noRelayAnsweringKeepsTheGivenUrl()
{
    FakeRelays relays;
    for (int i = 0; i < 3; ++i)
        relays.answer(i, 503, 0ms);
    GatewayTestContext test;
    test.useRelays(relays.urls());
    // When no relay answers, the given URL is kept as the only entry.
    QCOMPARE(run(GatewayClient::rankedCloudBaseUrls(relays.urls()[1], test.context())), QStringList{relays.urls()[1]});
    QCOMPARE(run(GatewayClient::rankedCloudBaseUrls(relays.urls()[1], test.context())), QStringList{relays.urls()[1]});
    // Six probes for two calls: a race with no winner is run again, not remembered.
    QCOMPARE(relays.probeCount(), 6);
}

void TestGatewayResolution::explicitCloudSettingsTakeTheFastestRelay()
{
    Site site;
    // Explicit cloud mode, not auto, pointed at relay 2.
    ConnectionSettings cloud = site.autoSettings().copyWith({.mode = ConnectionMode::Cloud, .cloudBaseUrl = site.relays.urls()[2], .autoMode = false});
    // The result moves to relay 0, the fastest by Site's timings.
    QCOMPARE(run(GatewayClient::resolveExplicitCloudSettings(cloud, site.test.context())).cloudBaseUrl, site.relays.urls()[0]);
    const ConnectionSettings local = cloud.copyWith({.mode = ConnectionMode::Local});
    // Settings in local mode come back unchanged.
    QCOMPARE(run(GatewayClient::resolveExplicitCloudSettings(local, site.test.context())), local);
}

void TestGatewayResolution::autoLoginOnMobileDataTriesOnlyTheRelays()
{
    Site site;
    // With mobile data only, the local gateway is never asked to log in.
    site.test.connectivity->types = {ConnectionType::Mobile};
    site.local.route("POST", "/api/auth/login", loginAnswer(QStringLiteral("local")));
    // Relay 0 refuses, so the search moves on to relay 1 in rank order.
    site.relays.relay(0).route("POST", "/api/auth/login", refusedAnswer());
    site.relays.relay(1).route("POST", "/api/auth/login", loginAnswer(QStringLiteral("cloud-1")));
    site.relays.relay(2).route("POST", "/api/auth/login", loginAnswer(QStringLiteral("cloud-2")));

    const SignIn signIn = run(GatewayClient::resolveAutoLogin(site.autoSettings(), site.test.context(),
                                                              QStringLiteral("maya"), QStringLiteral("pw")));
    QVERIFY(std::holds_alternative<LoginSuccess>(signIn.result));
    // The winning client is in cloud mode at relay 1 and keeps autoMode.
    QCOMPARE(signIn.client->settings().mode, ConnectionMode::Cloud);
    QCOMPARE(signIn.client->baseUrl(), site.relays.urls()[1]);
    QVERIFY(signIn.client->settings().autoMode);
    QCOMPARE(site.local.requestCount("/api/auth/login"), 0);
    QCOMPARE(site.relays.relay(0).requestCount("/api/auth/login"), 1);
    // Once relay 1 succeeds, relay 2 is never asked.
    QCOMPARE(site.relays.relay(2).requestCount("/api/auth/login"), 0);
    // The token is saved under the cloud key.
    QCOMPARE(site.test.secrets->value(kTokenCloud), QStringLiteral("cloud-1"));
}

void TestGatewayResolution::autoLoginPrefersLocalAndStopsAtSuccess()
{
    Site site;
    // Local and relay 0 would both succeed; local is tried first and wins.
    site.local.route("POST", "/api/auth/login", loginAnswer(QStringLiteral("local")));
    site.relays.relay(0).route("POST", "/api/auth/login", loginAnswer(QStringLiteral("cloud")));
    const SignIn signIn = run(GatewayClient::resolveAutoLogin(site.autoSettings(), site.test.context(),
                                                              QStringLiteral("maya"), QStringLiteral("pw")));
    QVERIFY(std::holds_alternative<LoginSuccess>(signIn.result));
    QCOMPARE(signIn.client->settings().mode, ConnectionMode::Local);
    // No cloud login is sent after the local success.
    QCOMPARE(site.relays.relay(0).requestCount("/api/auth/login"), 0);
    QCOMPARE(site.test.secrets->value(kTokenLocal), QStringLiteral("local"));
}

void TestGatewayResolution::autoLoginFallsBackToPendingThenToTheLastAnswer()
{
    {
        Site site;
        site.local.route("POST", "/api/auth/login", FakeReply::noAnswer()); // slower than the local limit
        // Relay 0 answers pending, relays 1 and 2 refuse.
        site.relays.relay(0).route("POST", "/api/auth/login", pendingAnswer());
        site.relays.relay(1).route("POST", "/api/auth/login", refusedAnswer());
        site.relays.relay(2).route("POST", "/api/auth/login", refusedAnswer());
        const SignIn signIn = run(GatewayClient::resolveAutoLogin(site.autoSettings(), site.test.context(),
                                                                  QStringLiteral("maya"), QStringLiteral("pw")));
        // A pending answer is kept over the refusals that come after it, together with relay 0's
        // client.
        QVERIFY(std::holds_alternative<LoginPendingApproval>(signIn.result));
        QCOMPARE(signIn.client->baseUrl(), site.relays.urls()[0]);
        // Relay 2 is still asked, so pending does not end the search.
        QCOMPARE(site.relays.relay(2).requestCount("/api/auth/login"), 1);
    }
    {
        Site site;
        site.local.route("POST", "/api/auth/login", refusedAnswer());
        // Every candidate refuses, each with its own message.
        for (int i = 0; i < 3; ++i)
            site.relays.relay(i).route("POST", "/api/auth/login",
                                       FakeReply::json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("no %1").arg(i)}}));
        const SignIn signIn = run(GatewayClient::resolveAutoLogin(site.autoSettings(), site.test.context(),
                                                                  QStringLiteral("maya"), QStringLiteral("pw")));
        // With no success and no pending answer, the last answer tried is the result: relay 2's.
        QCOMPARE(std::get<LoginFailure>(signIn.result).message, QStringLiteral("no 2"));
        QCOMPARE(signIn.client->baseUrl(), site.relays.urls()[2]);
    }
}

void TestGatewayResolution::autoRememberedLoginSkipsModesWithoutCredentials()
{
    Site site;
    site.local.route("POST", "/api/auth/login", refusedAnswer());
    site.relays.relay(0).route("POST", "/api/auth/login", loginAnswer(QStringLiteral("cloud")));
    // With nothing remembered the call gives no result and sends no login.
    QCOMPARE(run(GatewayClient::resolveAutoRememberedLogin(site.autoSettings(), site.test.context())).has_value(), false);
    QCOMPARE(site.local.requestCount("/api/auth/login"), 0);

    // Only the local pair is remembered; the cloud candidates borrow it.
    site.test.preferences->setValue(QStringLiteral("gateway_remembered_username_v1_local"), QStringLiteral("maya"));
    site.test.secrets->set(QStringLiteral("gateway_remembered_password_v1_local"), QStringLiteral("pw-l"));
    const auto signIn = run(GatewayClient::resolveAutoRememberedLogin(site.autoSettings(), site.test.context()));
    QVERIFY(signIn.has_value());
    QVERIFY(std::holds_alternative<LoginSuccess>(signIn->result));
    // Local refuses, so relay 0, the first cloud candidate, signs in with the same pair.
    QCOMPARE(signIn->client->baseUrl(), site.relays.urls()[0]);
    // Local was asked once, before the relays.
    QCOMPARE(site.local.requestCount("/api/auth/login"), 1);
    // The relay received the local password.
    QCOMPARE(site.relays.relay(0).requests("/api/auth/login").value(0).json().value(QStringLiteral("password")).toString(),
             QStringLiteral("pw-l"));
}

void TestGatewayResolution::autoResumeFindsTheSessionTheGatewayAccepts()
{
    Site site;
    // The fakes accept only the bearer token "good"; any other token gets 401.
    const auto bearer = [](const FakeRequest &request) {
        return FakeReply::json(request.header("Authorization") == "Bearer good" ? 200 : 401, QJsonObject());
    };
    site.local.route("GET", "/api/auth/me", bearer);
    for (int i = 0; i < 3; ++i)
        site.relays.relay(i).route("GET", "/api/auth/me", bearer);

    // No token for either mode gives no client.
    QVERIFY(!run(GatewayClient::resolveAutoResume(site.autoSettings(), site.test.context())));
    QCOMPARE(site.local.requestCount("/api/auth/me"), 0); // no token, no check

    site.test.secrets->set(kTokenLocal, QStringLiteral("stale"));
    // Local holds a stale token, cloud a good one.
    site.test.secrets->set(kTokenCloud, QStringLiteral("good"));
    auto client = run(GatewayClient::resolveAutoResume(site.autoSettings(), site.test.context()));
    QVERIFY(client);
    // The stale local token is refused, so the cloud session wins, at relay 0, the fastest.
    QCOMPARE(client->settings().mode, ConnectionMode::Cloud);
    QCOMPARE(client->baseUrl(), site.relays.urls()[0]);
    QCOMPARE(client->token(), std::optional<QString>(QStringLiteral("good")));
    // A failed probe leaves the stored session alone.
    QCOMPARE(site.test.secrets->value(kTokenLocal), QStringLiteral("stale"));

    // Once the local token is good, the local session is the one found.
    site.test.secrets->set(kTokenLocal, QStringLiteral("good"));
    client = run(GatewayClient::resolveAutoResume(site.autoSettings(), site.test.context()));
    QCOMPARE(client->settings().mode, ConnectionMode::Local);
}

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestGatewayResolution)
#include "tst_gateway_resolution.moc"
