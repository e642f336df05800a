/*
 * Checks the session side of GatewayClient: login and each of its outcomes, the device id sent
 * with it, pending approval with its request secret, a single redirect, renewal and validation of
 * a session, and user records parsed by AppUser::fromJson. Most keys the tests read end in the
 * mode name, "_local" or "_cloud", so clients of both modes share one GatewayTestContext without
 * sharing a session. The device id key has no such suffix and is shared. Tests drive the
 * coroutines with run() against FakeGateway routes, then read test.secrets and test.preferences to
 * see which value went to the secret store and which to the plain store. describe turns a
 * LoginResult into text so the table rows can match by prefix.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/project_cache.h"

#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

// Makes LoginResult usable as a QVariant.
Q_DECLARE_METATYPE(tamsorel::LoginResult)

namespace {

// A user record with every field the tests read; 90.7 seconds shows the timeout being cut to a
// whole number.
QJsonObject fullUser()
{
    return QJsonObject{{QStringLiteral("username"), QStringLiteral("maya")},
                       {QStringLiteral("displayName"), QStringLiteral("Maya K.")},
                       {QStringLiteral("sipExtension"), QStringLiteral("201")},
                       {QStringLiteral("sipPassword"), QStringLiteral("sip-secret-201")},
                       {QStringLiteral("inactivityEnabled"), true},
                       {QStringLiteral("inactivityTimeoutSeconds"), 90.7},
                       {QStringLiteral("inactivityPageId"), QStringLiteral("page-home")}};
}

// std::visit with if constexpr picks a branch for each alternative at compile time; every
// alternative that reaches the last branch needs a message member.
QString describe(const LoginResult &result)
{
    return std::visit(
        [](const auto &kind) -> QString {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, LoginSuccess>)
                return QStringLiteral("success");
            else if constexpr (std::is_same_v<Kind, LoginPendingApproval>)
                return QStringLiteral("pending");
            else if constexpr (std::is_same_v<Kind, LoginRedirect>)
                return QStringLiteral("redirect ") + kind.redirect;
            else
                return QStringLiteral("failure ") + kind.message;
        },
        result);
}

} // namespace

class TestGatewaySession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loginOutcomes_data();
    void loginOutcomes();
    void loginIntroducesTheDeviceAndStoresTheSession();
    void deviceIdIsMadeOnceFromTheTime();
    void pendingApprovalKeepsTheSecretProtected();
    void redirectIsFollowedOnce();
    void secondRedirectIsTheAnswer();
    void renewSession_data();
    void renewSession();
    void validateSession_data();
    void validateSession();
    void validateSessionTimeOutPropagates();
    void userFields_data();
    void userFields();
    void userWithoutExtensionDropsBothSipKeys();
    void storedSessionComesBackInANewClient();
    void emptyTokenSendsNoAuthorization();
    void clearTokenKeepsSecretAndRememberedCredentials();
    void signOutEverywhereForgetsPasswordsButNotNames();
    void rememberedCredentialsOfAnyMode();
    void fetchCurrentUserRefreshesOrIgnores();
};

void TestGatewaySession::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestGatewaySession::loginOutcomes_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("expected"); // a prefix of describe()
    QTest::addColumn<bool>("stored");

    // stored says whether the token and the remembered password are saved; only a full success
    // saves them.
    QTest::newRow("success") << FakeReply::json(200, signedIn(QStringLiteral("tok-1"))) << "success" << true;
    // A 200 with no token fails and quotes the status.
    QTest::newRow("success without token") << FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}})
                                           << "failure Login failed (200)." << false;
    // The token has to be text; a number fails the same way.
    QTest::newRow("token that is not text")
        << FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("token"), 12}})
        << "failure Login failed (200)." << false;
    QTest::newRow("refused with text") << FakeReply::json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("Invalid username or password.")}})
                                       << "failure Invalid username or password." << false;
    QTest::newRow("empty body") << FakeReply::text(500, "") << "failure Login failed (500)." << false;
    QTest::newRow("pending") << FakeReply::json(202, QJsonObject{{QStringLiteral("pendingApproval"), true}}) << "pending" << false;
    // A 202 counts as pending only with pendingApproval set.
    QTest::newRow("202 without pendingApproval") << FakeReply::json(202, QJsonObject()) << "failure Login failed (202)." << false;
    // login() reports a redirect and does not follow it.
    QTest::newRow("redirect") << FakeReply::json(200, QJsonObject{{QStringLiteral("redirect"), QStringLiteral("https://me.relay.test")}})
                              << "redirect https://me.relay.test" << false;
    // Rows match by prefix, so the parser's own detail after the prefix is not fixed.
    QTest::newRow("not json") << FakeReply::text(200, "<html>gateway</html>") << "failure Could not reach the gateway: the answer is not JSON" << false;
    QTest::newRow("json array") << FakeReply::json(200, QJsonArray{1, 2})
                                << "failure Could not reach the gateway: the answer is not a JSON object." << false;
    // One user field of the wrong type, a number for sipExtension, fails the whole login and names
    // the field.
    QTest::newRow("user field of the wrong type")
        << FakeReply::json(200, signedIn(QStringLiteral("tok-2"), QJsonObject{{QStringLiteral("sipExtension"), 201}}))
        << "failure Could not reach the gateway: user.sipExtension" << false;
    // Both stall rows end at the 1000 ms limit the test passes to login.
    QTest::newRow("stall") << FakeReply::noAnswer() << "failure Gateway did not respond in time." << false;
    QTest::newRow("stall after the headers") << FakeReply(200).chunk("{\"succ").thenStall()
                                             << "failure Gateway did not respond in time." << false;
    // Transport failures share the "Could not reach the gateway: " prefix with the parse failures.
    QTest::newRow("dropped") << FakeReply::dropConnection() << "failure Could not reach the gateway: " << false;
    QTest::newRow("truncated") << FakeReply(200).chunk("{\"success\":tr").thenDrop() << "failure Could not reach the gateway: " << false;
}

void TestGatewaySession::loginOutcomes()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, expected);
    QFETCH(bool, stored);
    FakeGateway gateway;
    gateway.route("POST", "/api/auth/login", reply);
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    const LoginResult result = run(client.login(QStringLiteral("maya"), QStringLiteral("pw"), 1000ms));
    // The full description is printed when the prefix doesn't match.
    QVERIFY2(describe(result).startsWith(expected), qPrintable(describe(result)));
    // The token in the secret store, the token in memory and the remembered password are saved
    // together or not at all.
    QCOMPARE(test.secrets->contains(kTokenLocal), stored);
    QCOMPARE(client.token().has_value(), stored);
    QCOMPARE(test.secrets->contains(QStringLiteral("gateway_remembered_password_v1_local")), stored);
}

void TestGatewaySession::loginIntroducesTheDeviceAndStoresTheSession()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("tok-secret-1"), fullUser())));
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    QCOMPARE(describe(run(client.login(QStringLiteral("maya"), QStringLiteral("pw-secret")))), QStringLiteral("success"));

    const FakeRequest request = gateway.requests("/api/auth/login").value(0);
    // No token exists yet, so the login carries no bearer header.
    QVERIFY(!request.hasHeader("Authorization"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    // Compared as bytes, so the keys must come in this order: credentials, device id, host name,
    // platform, app name.
    const QByteArray expectedBody = "{\"username\":\"maya\",\"password\":\"pw-secret\",\"deviceId\":\"" + client.deviceId().toUtf8()
        + "\",\"deviceName\":\"" + QHostInfo::localHostName().toUtf8() + "\",\"platform\":\"linux\",\"appName\":\"Tamsorel Client\"}";
    QCOMPARE(request.body, expectedBody);

    QCOMPARE(test.secrets->value(kTokenLocal), QStringLiteral("tok-secret-1"));
    // The login password is kept as the remembered password in the secret store.
    QCOMPARE(test.secrets->value(QStringLiteral("gateway_remembered_password_v1_local")), QStringLiteral("pw-secret"));
    QCOMPARE(test.secrets->value(QStringLiteral("gateway_current_sip_password_v1_local")), QStringLiteral("sip-secret-201"));
    const PreferenceStore &prefs = *test.preferences;
    QCOMPARE(prefs.string(QStringLiteral("gateway_remembered_username_v1_local")), std::optional<QString>(QStringLiteral("maya")));
    QCOMPARE(prefs.string(QStringLiteral("gateway_current_display_name_v1_local")), std::optional<QString>(QStringLiteral("Maya K.")));
    // The 90.7-second timeout is stored as the integer 90.
    QCOMPARE(prefs.integer(QStringLiteral("gateway_current_inactivity_timeout_v1_local")), std::optional<qint64>(90));
    QCOMPARE(client.user()->label(), QStringLiteral("Maya K."));
    QVERIFY(client.user()->hasSipCredentials());
    // No secret ever lands in the plain store.
    for (const QString &key : test.preferences->keys()) {
        const QString value = test.preferences->value(key).toString();
        QVERIFY2(!value.contains(QLatin1String("secret")), qPrintable(key));
    }
}

void TestGatewaySession::deviceIdIsMadeOnceFromTheTime()
{
    GatewayTestContext test;
    // 1 700 000 000 123 456 µs: millisecond 123 within its second.
    test.clock->set(QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC), 456);
    GatewayClient client(localSettings(QStringLiteral("http://127.0.0.1:1")), test.context());
    // The worked id: 1700000000123456 in base 36, a dash, then 10000 + (123 × 37) mod 89999 =
    // 10000 + 4551 = 14551; this suffix always falls between 10000 and 99998.
    const QString expected = QString::number(Q_INT64_C(1700000000123456), 36) + QStringLiteral("-") + QString::number(10000 + (123 * 37) % 89999);
    QCOMPARE(client.deviceId(), expected);
    // Five seconds on, a client of the other mode still gets the same id, so it comes from the
    // stored value, not the clock.
    test.clock->advance(5s);
    GatewayClient other(localSettings(QStringLiteral("http://127.0.0.1:1")).copyWith({.mode = ConnectionMode::Cloud}), test.context());
    QCOMPARE(other.deviceId(), expected);
    // The id is stored once under a key without a mode suffix.
    QCOMPARE(test.preferences->string(QStringLiteral("gateway_device_id_v1")), std::optional<QString>(expected));

    // An empty stored id counts as none, so the next read makes a new id, and the clock has moved
    // on since the first one.
    test.preferences->setValue(QStringLiteral("gateway_device_id_v1"), QString());
    QVERIFY(other.deviceId() != expected);
}

void TestGatewaySession::pendingApprovalKeepsTheSecretProtected()
{
    FakeGateway gateway;
    // Four pending answers: a secret, an empty secret, no secret, then a new secret.
    gateway.routeSequence("POST", "/api/auth/login",
                          {FakeReply::json(202, QJsonObject{{QStringLiteral("pendingApproval"), true}, {QStringLiteral("requestSecret"), QStringLiteral("enrol-1")}}),
                           FakeReply::json(202, QJsonObject{{QStringLiteral("pendingApproval"), true}, {QStringLiteral("requestSecret"), QString()}}),
                           FakeReply::json(202, QJsonObject{{QStringLiteral("pendingApproval"), true}}),
                           FakeReply::json(202, QJsonObject{{QStringLiteral("pendingApproval"), true}, {QStringLiteral("requestSecret"), QStringLiteral("enrol-2")}})});
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    // An empty or missing requestSecret keeps the one held before; only a non-empty value replaces
    // it.
    const QStringList expected{QStringLiteral("enrol-1"), QStringLiteral("enrol-1"), QStringLiteral("enrol-1"), QStringLiteral("enrol-2")};
    for (const QString &secret : expected) {
        QCOMPARE(describe(run(client.login(QStringLiteral("maya"), QStringLiteral("pw")))), QStringLiteral("pending"));
        QCOMPARE(test.secrets->value(kSecretLocal), secret);
    }
    // Pending saves no token and no remembered password, and the secret never reaches the plain
    // store.
    QVERIFY(!test.secrets->contains(kTokenLocal));
    QVERIFY(!test.preferences->contains(kSecretLocal));
    QVERIFY(!test.secrets->contains(QStringLiteral("gateway_remembered_password_v1_local")));
}

void TestGatewaySession::redirectIsFollowedOnce()
{
    FakeGateway first;
    FakeGateway regional;
    // The first gateway answers with a redirect to the regional one.
    first.route("POST", "/api/auth/login", FakeReply::json(200, QJsonObject{{QStringLiteral("redirect"), regional.baseUrl()}}));
    regional.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("tok-r"))));
    GatewayTestContext test;
    const SignIn signIn = run(GatewayClient::loginFollowingRedirect(localSettings(first.baseUrl()), test.context(),
                                                                    QStringLiteral("maya"), QStringLiteral("pw")));
    QCOMPARE(describe(signIn.result), QStringLiteral("success"));
    // The client that follows the redirect is in cloud mode at its target and keeps the original
    // local URL.
    QCOMPARE(signIn.client->settings().mode, ConnectionMode::Cloud);
    QCOMPARE(signIn.client->baseUrl(), regional.baseUrl());
    QCOMPARE(signIn.client->settings().localBaseUrl, first.baseUrl());
    // The token is saved under the cloud key only.
    QCOMPARE(test.secrets->value(kTokenCloud), QStringLiteral("tok-r"));
    QVERIFY(!test.secrets->contains(kTokenLocal));
}

void TestGatewaySession::secondRedirectIsTheAnswer()
{
    FakeGateway gateway;
    // The gateway always redirects to itself, so the followed request gets a redirect too.
    gateway.route("POST", "/api/auth/login", [&gateway](const FakeRequest &) {
        return FakeReply::json(200, QJsonObject{{QStringLiteral("redirect"), gateway.baseUrl()}});
    });
    GatewayTestContext test;
    const SignIn signIn = run(GatewayClient::loginFollowingRedirect(localSettings(gateway.baseUrl()), test.context(),
                                                                    QStringLiteral("maya"), QStringLiteral("pw")));
    // After one follow, a second redirect becomes the result: two requests and no loop.
    QCOMPARE(describe(signIn.result), QStringLiteral("redirect ") + gateway.baseUrl());
    QCOMPARE(gateway.requestCount("/api/auth/login"), 2);
}

void TestGatewaySession::renewSession_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("renewed");
    QTest::addColumn<QString>("tokenAfter");

    // One good answer, shared by the rows that must not use it.
    const auto ok = FakeReply::json(200, signedIn(QStringLiteral("tok-new"), fullUser()));
    QTest::newRow("renewed") << "enrol-1" << ok << true << "tok-new";
    // A null secret means none is stored; an empty one is stored but empty. Both rows send no
    // request.
    QTest::newRow("no secret") << QString() << ok << false << "tok-old";
    QTest::newRow("empty secret") << "" << ok << false << "tok-old";
    QTest::newRow("refused") << "enrol-1" << FakeReply::json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("revoked")}}) << false << "tok-old";
    QTest::newRow("success without token") << "enrol-1" << FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}) << false << "tok-old";
    QTest::newRow("not json") << "enrol-1" << FakeReply::text(200, "ok") << false << "tok-old";
    // In every failing row the old token stays.
    QTest::newRow("unreachable") << "enrol-1" << FakeReply::dropConnection() << false << "tok-old";
}

void TestGatewaySession::renewSession()
{
    QFETCH(QString, secret);
    QFETCH(FakeReply, reply);
    QFETCH(bool, renewed);
    QFETCH(QString, tokenAfter);
    FakeGateway gateway;
    gateway.route("POST", "/api/clients/renew-session", reply);
    GatewayTestContext test;
    test.secrets->set(kTokenLocal, QStringLiteral("tok-old"));
    // A null secret is never stored, so the "no secret" row has no key at all.
    if (!secret.isNull())
        test.secrets->set(kSecretLocal, secret);
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    run(client.loadStoredToken());
    QCOMPARE(run(client.renewSession()), renewed);
    QCOMPARE(test.secrets->value(kTokenLocal), tokenAfter);
    // Renewal never removes the secret, whatever the outcome.
    QCOMPARE(test.secrets->contains(kSecretLocal), !secret.isNull());
    // isEmpty is true for both null and empty, the two rows that send no request.
    if (secret.isEmpty()) {
        QCOMPARE(gateway.requestCount("/api/clients/renew-session"), 0);
        return;
    }
    const FakeRequest request = gateway.requests("/api/clients/renew-session").value(0);
    // Renewal proves itself with the device id and the secret in the body, with no bearer header.
    QVERIFY(!request.hasHeader("Authorization"));
    QCOMPARE(request.body, "{\"deviceId\":\"" + client.deviceId().toUtf8() + "\",\"secret\":\"enrol-1\"}");
    if (renewed) {
        QCOMPARE(client.token(), std::optional<QString>(QStringLiteral("tok-new")));
        // A successful renewal also loads the user record from the answer.
        QCOMPARE(client.user()->username, QStringLiteral("maya"));
    }
}

void TestGatewaySession::validateSession_data()
{
    // error is null for the valid row; auth says which exception type the row expects.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("auth");
    QTest::newRow("valid") << 200 << QString() << false;
    QTest::newRow("401") << 401 << "Session expired - sign in again." << true;
    QTest::newRow("403") << 403 << "Session expired - sign in again." << true;
    // Statuses other than 401 and 403 give a GatewayException that quotes the code.
    QTest::newRow("500") << 500 << "Session check failed (500)." << false;
    QTest::newRow("404") << 404 << "Session check failed (404)." << false;
}

void TestGatewaySession::validateSession()
{
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(bool, auth);
    FakeGateway gateway;
    gateway.route("GET", "/api/auth/me", FakeReply::json(status, QJsonObject()));
    GatewayTestContext test;
    test.secrets->set(kTokenLocal, QStringLiteral("tok-1"));
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    run(client.loadStoredToken());
    try {
        run(client.validateSession());
        // Getting here is right only for the row with no error.
        QVERIFY(error.isNull());
    } catch (const GatewayAuthException &failure) {
        QVERIFY(auth);
        QCOMPARE(failure.message(), error);
    } catch (const GatewayException &failure) {
        QVERIFY(!auth);
        QCOMPARE(failure.message(), error);
    }
    // Every row sends the stored token as a bearer header.
    QCOMPARE(gateway.requests("/api/auth/me").value(0).header("Authorization"), QByteArray("Bearer tok-1"));
}

void TestGatewaySession::validateSessionTimeOutPropagates()
{
    FakeGateway gateway;
    // With no answer and a 100 ms limit, the timeout reaches the caller as TimeoutError.
    gateway.route("GET", "/api/auth/me", FakeReply::noAnswer());
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    QVERIFY_THROWS_EXCEPTION(TimeoutError, run(client.validateSession(100ms)));
    // A closed loopback port refuses the connection, which comes out as HttpTransportError.
    GatewayClient refused(localSettings(QStringLiteral("http://127.0.0.1:%1").arg(closedLoopbackPort())), test.context());
    QVERIFY_THROWS_EXCEPTION(HttpTransportError, run(refused.validateSession()));
}

void TestGatewaySession::userFields_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("valid");
    const QString key = QStringLiteral("inactivityTimeoutSeconds");
    // Timeouts have a floor of 5, drop their fraction (90.7 becomes 90), default to 60 when absent
    // or null, and stop at INT_MAX for huge values.
    QTest::newRow("2 becomes 5") << QJsonObject{{key, 2}} << 5 << true;
    QTest::newRow("90.7 becomes 90") << QJsonObject{{key, 90.7}} << 90 << true;
    QTest::newRow("absent is 60") << QJsonObject() << 60 << true;
    QTest::newRow("null is 60") << QJsonObject{{key, QJsonValue::Null}} << 60 << true;
    QTest::newRow("negative becomes 5") << QJsonObject{{key, -30}} << 5 << true;
    QTest::newRow("huge stays in range") << QJsonObject{{key, 1e300}} << INT_MAX << true;
    // A number given as text is rejected rather than read.
    QTest::newRow("text is an error") << QJsonObject{{key, QStringLiteral("90")}} << 0 << false;
    // A typed field of the wrong type throws as well; here it is the boolean field.
    QTest::newRow("bool of wrong type") << QJsonObject{{QStringLiteral("inactivityEnabled"), QStringLiteral("yes")}} << 0 << false;
}

void TestGatewaySession::userFields()
{
    QFETCH(QJsonObject, json);
    QFETCH(int, timeout);
    QFETCH(bool, valid);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(AppUserFormatError, AppUser::fromJson(json));
        return;
    }
    // These records have no username and no displayName, yet they still parse.
    const AppUser user = AppUser::fromJson(json);
    QCOMPARE(user.inactivityTimeoutSeconds, timeout);
    QCOMPARE(user.displayName, std::nullopt);
    // With no display name and no username, label() is empty.
    QCOMPARE(user.label(), QString());
}

void TestGatewaySession::userWithoutExtensionDropsBothSipKeys()
{
    FakeGateway gateway;
    QJsonObject user = fullUser();
    user.remove(QStringLiteral("sipExtension"));
    user.remove(QStringLiteral("displayName"));
    // The first login carries the full record; the second lacks the extension and the display
    // name.
    gateway.routeSequence("POST", "/api/auth/login", {FakeReply::json(200, signedIn(QStringLiteral("t1"), fullUser())),
                                                       FakeReply::json(200, signedIn(QStringLiteral("t2"), user))});
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    run(client.login(QStringLiteral("maya"), QStringLiteral("pw")));
    QVERIFY(test.preferences->contains(QStringLiteral("gateway_current_sip_extension_v1_local")));
    QVERIFY(test.preferences->contains(QStringLiteral("gateway_current_display_name_v1_local")));
    run(client.login(QStringLiteral("maya"), QStringLiteral("pw")));
    // With no extension, both SIP keys are gone, the extension preference and the SIP password
    // secret, and so is the old display name.
    QVERIFY(!test.preferences->contains(QStringLiteral("gateway_current_sip_extension_v1_local")));
    QVERIFY(!test.secrets->contains(QStringLiteral("gateway_current_sip_password_v1_local")));
    QVERIFY(!test.preferences->contains(QStringLiteral("gateway_current_display_name_v1_local")));
    QVERIFY(!client.user()->hasSipCredentials());
}

void TestGatewaySession::storedSessionComesBackInANewClient()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("tok-9"), fullUser())));
    GatewayTestContext test;
    GatewayClient first(localSettings(gateway.baseUrl()), test.context());
    run(first.login(QStringLiteral("maya"), QStringLiteral("pw")));

    // A new local client gets the token and user back from the stores alone.
    GatewayClient again(localSettings(gateway.baseUrl()), test.context());
    QCOMPARE(run(again.loadStoredToken()), std::optional<QString>(QStringLiteral("tok-9")));
    QCOMPARE(again.user(), first.user());

    // The same stores in cloud mode find nothing, since the keys are kept per mode.
    GatewayClient cloud(localSettings(gateway.baseUrl()).copyWith({.mode = ConnectionMode::Cloud}), test.context());
    QCOMPARE(run(cloud.loadStoredToken()), std::nullopt);
    QCOMPARE(cloud.user(), std::nullopt);
}

void TestGatewaySession::emptyTokenSendsNoAuthorization()
{
    FakeGateway gateway;
    gateway.route("GET", "/api/auth/me", FakeReply::json(401, QJsonObject()));
    GatewayTestContext test;
    // A stored empty token comes back as an empty string, not as none.
    test.secrets->set(kTokenLocal, QString());
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    QCOMPARE(run(client.loadStoredToken()), std::optional<QString>(QString()));
    QVERIFY_THROWS_EXCEPTION(GatewayAuthException, run(client.validateSession()));
    // An empty token sends no Authorization header at all.
    QVERIFY(!gateway.requests("/api/auth/me").value(0).hasHeader("Authorization"));
}

void TestGatewaySession::clearTokenKeepsSecretAndRememberedCredentials()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("tok-1"), fullUser())));
    GatewayTestContext test;
    test.secrets->set(kSecretLocal, QStringLiteral("enrol-1"));
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    run(client.login(QStringLiteral("maya"), QStringLiteral("pw")));
    // Cache files for both modes, to show that clearToken removes only its own mode's file.
    ProjectCache::write(QStringLiteral("local"), "{\"project\":{}}");
    ProjectCache::write(QStringLiteral("cloud"), "{\"project\":{}}");

    run(client.clearToken());
    QCOMPARE(client.token(), std::nullopt);
    QCOMPARE(client.user(), std::nullopt);
    QCOMPARE(client.projectDigest(), std::nullopt);
    QVERIFY(!QFile::exists(ProjectCache::filePath(QStringLiteral("local"))));
    QVERIFY(QFile::exists(ProjectCache::filePath(QStringLiteral("cloud"))));
    // Exactly two secrets remain, the request secret and the remembered password; the token and
    // the SIP password are gone.
    QCOMPARE(test.secrets->keys().size(), 2);
    QVERIFY(test.secrets->contains(kSecretLocal));
    QVERIFY(test.secrets->contains(QStringLiteral("gateway_remembered_password_v1_local")));
    QStringList plainKeys = test.preferences->keys();
    plainKeys.sort();
    // The plain store keeps only the device id and the remembered username; the other keys saved
    // from the user record are gone.
    QCOMPARE(plainKeys, (QStringList{QStringLiteral("gateway_device_id_v1"), QStringLiteral("gateway_remembered_username_v1_local")}));
    // This suite has no init that empties the cache, so the cloud file is removed here.
    ProjectCache::clear(QStringLiteral("cloud"));
}

void TestGatewaySession::signOutEverywhereForgetsPasswordsButNotNames()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("tok"), fullUser())));
    GatewayTestContext test;
    // A request secret is stored to show that signing out keeps it.
    test.secrets->set(kSecretLocal, QStringLiteral("enrol-1"));
    const ConnectionSettings local = localSettings(gateway.baseUrl());
    // Both modes point at the same fake, so both logins succeed, each with its own user.
    const ConnectionSettings cloud = local.copyWith({.mode = ConnectionMode::Cloud, .cloudBaseUrl = gateway.baseUrl()});
    GatewayClient localClient(local, test.context());
    GatewayClient cloudClient(cloud, test.context());
    run(localClient.login(QStringLiteral("maya"), QStringLiteral("pw-l")));
    run(cloudClient.login(QStringLiteral("omar"), QStringLiteral("pw-c")));
    const QString deviceId = localClient.deviceId();

    // Called with local auto settings, it also clears the cloud mode, as the checks below show.
    run(GatewayClient::signOutEverywhere(local.copyWith({.autoMode = true}), test.context()));
    QCOMPARE(run(localClient.loadRememberedCredentials()), std::nullopt);
    QCOMPARE(run(cloudClient.loadRememberedCredentials()), std::nullopt);
    QCOMPARE(run(cloudClient.loadStoredToken()), std::nullopt);
    // The remembered usernames of both modes stay; only the passwords go.
    QCOMPARE(test.preferences->string(QStringLiteral("gateway_remembered_username_v1_local")), std::optional<QString>(QStringLiteral("maya")));
    QCOMPARE(test.preferences->string(QStringLiteral("gateway_remembered_username_v1_cloud")), std::optional<QString>(QStringLiteral("omar")));
    // The request secret is the only secret left.
    QCOMPARE(test.secrets->keys(), QStringList{kSecretLocal});
    // The device id outlives the sign-out.
    QCOMPARE(localClient.deviceId(), deviceId);
}

void TestGatewaySession::rememberedCredentialsOfAnyMode()
{
    GatewayTestContext test;
    const ConnectionSettings local = localSettings(QStringLiteral("http://127.0.0.1:1"));
    GatewayClient localClient(local, test.context());
    GatewayClient cloudClient(local.copyWith({.mode = ConnectionMode::Cloud}), test.context());
    // With nothing stored there is no pair, and nothing counts as borrowed.
    QCOMPARE(run(cloudClient.loadRememberedCredentialsAnyMode()), std::nullopt);
    QCOMPARE(run(cloudClient.usedBorrowedCredentials()), false);

    test.preferences->setValue(QStringLiteral("gateway_remembered_username_v1_local"), QStringLiteral("maya"));
    test.secrets->set(QStringLiteral("gateway_remembered_password_v1_local"), QStringLiteral("pw-l"));
    const Credentials maya{QStringLiteral("maya"), QStringLiteral("pw-l")};
    // The cloud client's own lookup stays empty, while AnyMode falls back to the local pair and
    // marks it as borrowed.
    QCOMPARE(run(cloudClient.loadRememberedCredentials()), std::nullopt);
    QCOMPARE(run(cloudClient.loadRememberedCredentialsAnyMode()), std::optional<Credentials>(maya));
    QCOMPARE(run(cloudClient.usedBorrowedCredentials()), true);
    QCOMPARE(run(localClient.usedBorrowedCredentials()), false);

    // A user name without a password is no pair.
    test.preferences->setValue(QStringLiteral("gateway_remembered_username_v1_cloud"), QStringLiteral("omar"));
    // A cloud username alone is not a pair, so the local pair is still returned.
    QCOMPARE(run(cloudClient.loadRememberedCredentialsAnyMode()), std::optional<Credentials>(maya));
    test.secrets->set(QStringLiteral("gateway_remembered_password_v1_cloud"), QStringLiteral("pw-c"));
    const Credentials omar{QStringLiteral("omar"), QStringLiteral("pw-c")};
    // Once the cloud pair is complete it comes before the local one and is no longer borrowed.
    QCOMPARE(run(cloudClient.loadRememberedCredentialsAnyMode()), std::optional<Credentials>(omar));
    QCOMPARE(run(cloudClient.usedBorrowedCredentials()), false);
}

void TestGatewaySession::fetchCurrentUserRefreshesOrIgnores()
{
    FakeGateway gateway;
    QJsonObject changed = fullUser();
    changed.insert(QStringLiteral("inactivityTimeoutSeconds"), 2);
    // Four answers: a changed user, a 500, a body that is not JSON, then a user whose username is
    // a number.
    gateway.routeSequence("GET", "/api/auth/me",
                          {FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), changed}}),
                           FakeReply::json(500, QJsonObject()), FakeReply::text(200, "not json"),
                           FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), QJsonObject{{QStringLiteral("username"), 5}}}})});
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    run(client.fetchCurrentUser());
    QCOMPARE(gateway.requestCount("/api/auth/me"), 0); // no token, no request

    test.secrets->set(kTokenLocal, QStringLiteral("tok"));
    run(client.loadStoredToken());
    run(client.fetchCurrentUser());
    // The refresh takes the changed timeout of 2, which the floor raises to 5.
    QCOMPARE(client.user()->inactivityTimeoutSeconds, 5);
    // The three bad answers are passed over without a throw, and the user stays as it was.
    for (int i = 0; i < 3; ++i)
        run(client.fetchCurrentUser());
    QCOMPARE(client.user()->inactivityTimeoutSeconds, 5);
    QCOMPARE(client.user()->username, QStringLiteral("maya"));
}

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestGatewaySession)
#include "tst_gateway_session.moc"
