// The call manager's own rules: cloud ring polling against the fake
// gateway, ringtones per device, ring navigation, the demo's doorbell.
#include "models/json_literal.h"
#include "services/demo/demo_gateway_client.h"
#include "services/demo/demo_intercom_ring.h"
#include "services/gateway/gateway_client.h"
#include "services/intercom/gateway_call_manager.h"
#include "services/intercom/reported_calls.h"
#include "services/intercom/ringtone_choice.h"
#include "services/intercom/ringtones.h"

#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "recording_audio_player.h"
#include "task_runner.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(tamsorel::IntercomCallStatus)

namespace {

// The ring poll endpoint; rings() feeds it a sequence of replies.
const QByteArray ringPath = "/api/client/intercom/ring";

// Builds the ring object a poll returns. Without an outcome the ring is still ringing; outcomes
// such as answered or timeout end it.
QJsonObject ring(const QString &callId, const QString &outcome = {})
{
    QJsonObject ring{{QStringLiteral("callId"), callId},
                     {QStringLiteral("label"), QStringLiteral("Front door")},
                     {QStringLiteral("deviceId"), QStringLiteral("front")},
                     {QStringLiteral("caller"), QStringLiteral("2001")},
                     {QStringLiteral("ringGroupNumber"), QStringLiteral("600")}};
    if (!outcome.isEmpty())
        ring.insert(QStringLiteral("outcome"), outcome);
    return ring;
}

// An empty ring yields a success reply with no ring key, which the manager reads as the ring
// having gone (the Missed row below).
FakeReply ringReply(const QJsonObject &ring)
{
    QJsonObject answer{{QStringLiteral("success"), true}};
    if (!ring.isEmpty())
        answer.insert(QStringLiteral("ring"), ring);
    return FakeReply::json(200, answer);
}

// Parses device JSON written inline in a test row into an IntercomDeviceConfig.
IntercomDeviceConfig device(const QString &json)
{
    return IntercomDeviceConfig::fromJson(jsonObject(json.toUtf8().constData()));
}

// A cloud panel whose manager polls the fake gateway often (every 200 ms),
// yet slowly enough for a test to see each poll's result.
struct CloudPanel {
    // Declared first so it exists when the constructor reads its baseUrl. Members are destroyed in
    // reverse order, so manager goes first, then client, then the gateway.
    FakeGateway gateway;
    GatewayTestContext test;
    std::unique_ptr<GatewayClient> client;
    // Shared with every RecordingAudioPlayer the factory creates, so played and playing track the
    // ring sound across players.
    std::shared_ptr<PlayerRecord> ring = std::make_shared<PlayerRecord>();
    // Set by the factory to the player it creates, so tests can call finish on it.
    RecordingAudioPlayer *player = nullptr;
    std::unique_ptr<GatewayCallManager> manager;
    // Each navigation the manager asks for, as a function id and a page id.
    QList<std::pair<QString, QString>> navigations;
    // Returned from the navigation callback to tell the manager whether the dashboard went there.
    bool navigationTakes = true;
    QStringList messages;

    CloudPanel()
    {
        // Port 9 on loopback fills the local address. The mode is then switched to Cloud with the
        // fake gateway as the cloud base URL, so ring polls go there.
        ConnectionSettings settings = localSettings(QStringLiteral("http://127.0.0.1:9"));
        settings.mode = ConnectionMode::Cloud;
        settings.cloudBaseUrl = gateway.baseUrl();
        // The cloud token is stored before loadStoredToken runs, so the client starts signed in.
        test.secrets->set(kTokenCloud, QStringLiteral("t0ken"));
        client = std::make_unique<GatewayClient>(settings, test.context());
        // run waits for the load task to finish before the manager is built.
        run(client->loadStoredToken());
        // Missed-ring reports and hangups get an empty JSON 200, so the manager's posts succeed
        // and can be counted.
        gateway.route("POST", "/api/intercom/missed-ring", FakeReply::json(200, QJsonObject{}));
        gateway.route("POST", "/api/client/intercom/hangup", FakeReply::json(200, QJsonObject{}));
        GatewayCallManagerOptions options;
        // 200 ms between polls keeps each test short while the QTRY macros can still see one
        // poll's result before the next.
        options.pollInterval = 200ms;
        options.createRingPlayer = RecordingAudioPlayer::factory(ring, &player);
        manager = std::make_unique<GatewayCallManager>(*client, CallMode::Cloud, options);
        manager->setOnRingNavigate([this](const QString &functionId, const QString &pageId) {
            navigations.append({functionId, pageId});
            return navigationTakes;
        });
        QObject::connect(manager.get(), &CallManager::userMessage, [this](const QString &text) { messages << text; });
    }

    // Replies are served in order; the tests rely on later polls seeing the last reply again.
    void rings(QList<FakeReply> replies) { gateway.routeSequence("GET", ringPath, std::move(replies)); }
    int reports(const QString &dialStatus) const
    {
        int count = 0;
        // Adds one for each missed-ring report whose dialStatus matches, through the bool-to-int
        // conversion.
        for (const FakeRequest &request : gateway.requests("/api/intercom/missed-ring"))
            count += request.json().value(QStringLiteral("dialStatus")).toString() == dialStatus;
        return count;
    }
    // Empty when there is no call.
    QString callId() const { return manager->call() ? manager->call()->callId : QString(); }
    std::optional<IntercomCallStatus> status() const
    {
        return manager->call() ? std::optional(manager->call()->status) : std::nullopt;
    }
};

} // namespace

class TestCallManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cloudRingsEndAsTheGatewaySays_data();
    void cloudRingsEndAsTheGatewaySays();
    void aFailingPollOnlyTakesTheServiceOffline();
    void answeringACloudCallTellsTheUserWhyNot();
    void hangingUpACloudCallTellsTheGateway();
    void ringNavigationHappensOncePerCall_data();
    void ringNavigationHappensOncePerCall();
    void ringtoneChoice_data();
    void ringtoneChoice();
    void aSilentDeviceRingsWithoutSoundButNavigates();
    void anUnknownRingtoneSoundsAsTheClassicBell();
    void theRingLoopsUntilTheCallStopsRinging();
    void aMutedPanelShowsCallsWithoutRinging();
    void reportedCallsKeepOnlyTheNewest();
    void theDemoDoorRingsOnceAndHasNoAudio();
};

void TestCallManager::cloudRingsEndAsTheGatewaySays_data()
{
    QTest::addColumn<QList<FakeReply>>("replies");
    QTest::addColumn<IntercomCallStatus>("final");
    QTest::addColumn<int>("noAnswerReports");
    // Answered on another panel, the call ends without a NOANSWER report; a timeout or a vanished
    // ring marks it missed and reports it once.
    QTest::newRow("answered elsewhere")
        << QList<FakeReply>{ringReply(ring(u"c1"_s)), ringReply(ring(u"c1"_s, u"answered"_s))} << IntercomCallStatus::Ended << 0;
    QTest::newRow("timed out")
        << QList<FakeReply>{ringReply(ring(u"c1"_s)), ringReply(ring(u"c1"_s, u"timeout"_s))} << IntercomCallStatus::Missed << 1;
    QTest::newRow("the ring disappears")
        << QList<FakeReply>{ringReply(ring(u"c1"_s)), ringReply({})} << IntercomCallStatus::Missed << 1;
}

void TestCallManager::cloudRingsEndAsTheGatewaySays()
{
    QFETCH(QList<FakeReply>, replies);
    QFETCH(IntercomCallStatus, final);
    QFETCH(int, noAnswerReports);
    CloudPanel panel;
    panel.rings(replies);
    panel.manager->startRingPolling();
    // QTRY_ processes events while it waits for the first poll to show the ring.
    QTRY_VERIFY(panel.manager->isRinging());
    QCOMPARE(panel.manager->call()->label, u"Front door"_s);
    QVERIFY(panel.manager->isRingSounding());
    // The second reply decides the final status, which also stops the ring sound.
    QTRY_COMPARE(panel.status(), std::optional(final));
    QVERIFY(!panel.manager->isRingSounding());
    QVERIFY(!panel.ring->playing);
    // Later polls repeat the outcome; it is reported once at most.
    pump(300ms);
    QCOMPARE(panel.reports(u"NOANSWER"_s), noAnswerReports);
    // Cloud rings never post ring-start.
    QCOMPARE(panel.gateway.requestCount("/api/intercom/ring-start"), 0);
    // Successful polls leave the ring service marked online.
    QCOMPARE(panel.manager->ringServiceOnline(), std::optional<bool>(true));
}

void TestCallManager::aFailingPollOnlyTakesTheServiceOffline()
{
    CloudPanel panel;
    // Two drops: the HTTP stack sends a GET once more on a dropped connection.
    panel.rings({ringReply(ring(u"c1"_s)), FakeReply::dropConnection(), FakeReply::dropConnection(),
                 ringReply(ring(u"c1"_s))});
    // Before the first poll the service state is unknown, an empty optional.
    QCOMPARE(panel.manager->ringServiceOnline(), std::optional<bool>());
    panel.manager->startRingPolling();
    QTRY_VERIFY(panel.manager->isRinging());
    QTRY_COMPARE(panel.manager->ringServiceOnline(), std::optional<bool>(false));
    // The call still rings through the failure, and the service comes back.
    QVERIFY(panel.manager->isRinging());
    QTRY_COMPARE(panel.manager->ringServiceOnline(), std::optional<bool>(true));
    QVERIFY(panel.manager->isRinging());
}

void TestCallManager::answeringACloudCallTellsTheUserWhyNot()
{
    CloudPanel panel;
    panel.rings({ringReply(ring(u"c1"_s))});
    panel.manager->startRingPolling();
    QTRY_VERIFY(panel.manager->isRinging());
    run(panel.manager->answer());
    // Cloud calls have no media, so answering ends the call with this message instead of
    // connecting it.
    QCOMPARE(panel.messages, QStringList{GatewayCallManager::kCloudMediaUnavailable});
    QCOMPARE(panel.status(), std::optional(IntercomCallStatus::Ended));
    QVERIFY(!panel.manager->answering());
    QVERIFY(!panel.manager->isRingSounding());
    // The refused answer is reported to the gateway as NOANSWER, exactly once.
    QTRY_COMPARE(panel.reports(u"NOANSWER"_s), 1);
    // The same ring on later polls is not a new call.
    pump(300ms);
    QCOMPARE(panel.status(), std::optional(IntercomCallStatus::Ended));
    QCOMPARE(panel.reports(u"NOANSWER"_s), 1);
    // No media token is requested at any point.
    QCOMPARE(panel.gateway.requestCount("/api/media/token"), 0);
}

void TestCallManager::hangingUpACloudCallTellsTheGateway()
{
    CloudPanel panel;
    panel.rings({ringReply(ring(u"c1"_s))});
    panel.manager->startRingPolling();
    QTRY_VERIFY(panel.manager->isRinging());
    run(panel.manager->hangup());
    QCOMPARE(panel.status(), std::optional(IntercomCallStatus::Ended));
    QTRY_COMPARE(panel.gateway.requestCount("/api/client/intercom/hangup"), 1);
    // mediaId carries the ring's ringGroupNumber, 600, as set in ring().
    QCOMPARE(panel.gateway.requests("/api/client/intercom/hangup").first().json().value(u"mediaId"_s).toString(), u"600"_s);
}

void TestCallManager::ringNavigationHappensOncePerCall_data()
{
    QTest::addColumn<QString>("deviceJson");
    QTest::addColumn<bool>("takes");
    QTest::addColumn<QString>("functionId");
    QTest::addColumn<QString>("pageId");
    // Targets come from the matched device only when ringPageNavigationEnabled is true; otherwise
    // the callback gets empty ids.
    QTest::newRow("the device's page")
        << uR"({"id": "front", "ringPageNavigationEnabled": true, "ringPageFunctionId": "fn-1", "ringPageTargetPageId": "door-page"})"_s
        << true << u"fn-1"_s << u"door-page"_s;
    QTest::newRow("navigation off: the intercom page")
        << uR"({"id": "front", "ringPageNavigationEnabled": false, "ringPageTargetPageId": "door-page"})"_s << true
        << QString() << QString();
    // The ring's deviceId is front, so a device with id back matches nothing.
    QTest::newRow("no device matches") << uR"({"id": "back"})"_s << true << QString() << QString();
    QTest::newRow("the dashboard could not go there") << uR"({"id": "back"})"_s << false << QString() << QString();
}

void TestCallManager::ringNavigationHappensOncePerCall()
{
    QFETCH(QString, deviceJson);
    QFETCH(bool, takes);
    QFETCH(QString, functionId);
    QFETCH(QString, pageId);
    CloudPanel panel;
    panel.navigationTakes = takes;
    panel.manager->setIntercomDevices({device(deviceJson)});
    // c1 is seen on three polls, then c2: navigation must fire on the first sight of each call,
    // not on every poll.
    panel.rings({ringReply(ring(u"c1"_s)), ringReply(ring(u"c1"_s)), ringReply(ring(u"c1"_s)), ringReply(ring(u"c2"_s))});
    panel.manager->startRingPolling();
    QTRY_COMPARE(panel.callId(), u"c2"_s);
    // c1 was seen on three polls and c2 on several: one navigation each
    // when the dashboard went there.
    const std::pair<QString, QString> target{functionId, pageId};
    // Refused navigations are recorded too, still two in total; only the first target is compared
    // in that case.
    if (takes)
        QCOMPARE(panel.navigations, (QList<std::pair<QString, QString>>{target, target}));
    else
        QVERIFY(panel.navigations.size() == 2 && panel.navigations.first() == target);
}

void TestCallManager::ringtoneChoice_data()
{
    QTest::addColumn<QString>("deviceJson");
    QTest::addColumn<QString>("callDeviceId");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<bool>("defaultEnabled");
    QTest::addColumn<QString>("defaultId");
    QTest::addColumn<QString>("ringtone");
    QTest::addColumn<bool>("enabled");
    // sipUsername has spaces and capitals that the caller match must ignore.
    const QString front = uR"({"id": "front", "sipUsername": " Door-1 ", "ringtoneId": "trill", "ringtoneEnabled": true})"_s;
    // A device-id match wins, and the device's trill and its ringtoneEnabled true override the
    // defaults.
    QTest::newRow("by device id") << front << u"front"_s << QString() << true << u"ding-dong"_s << u"trill"_s << true;
    QTest::newRow("by caller, any case and spaces") << front << QString() << u"door-1"_s << false << u"ding-dong"_s
                                                    << u"trill"_s << true;
    // With no matching device, both the id and the enabled flag come from the defaults.
    QTest::newRow("no match: the project's default") << front << u"back"_s << u"2002"_s << false << u"ding-dong"_s
                                                     << u"ding-dong"_s << false;
    // An empty default id falls back to classic-bell.
    QTest::newRow("no default: the classic bell") << front << QString() << QString() << true << QString()
                                                  << u"classic-bell"_s << true;
    // A device without a ringtoneId takes the default id, yet its own ringtoneEnabled false still
    // applies.
    QTest::newRow("device without its own ringtone")
        << uR"({"id": "front", "ringtoneEnabled": false})"_s << u"front"_s << QString() << true << u"alarm"_s << u"alarm"_s
        << false;
    // none passes through as the ringtone id.
    QTest::newRow("silent device") << uR"({"id": "front", "ringtoneId": "none"})"_s << u"front"_s << QString() << true
                                   << u"trill"_s << u"none"_s << true;
}

void TestCallManager::ringtoneChoice()
{
    QFETCH(QString, deviceJson);
    QFETCH(QString, callDeviceId);
    QFETCH(QString, caller);
    QFETCH(bool, defaultEnabled);
    QFETCH(QString, defaultId);
    QFETCH(QString, ringtone);
    QFETCH(bool, enabled);
    IntercomCall call;
    call.deviceId = callDeviceId;
    call.caller = caller;
    // The call matches a device by deviceId or by caller, as the rows above show.
    const auto matched = matchIntercomDevice({device(deviceJson)}, call);
    const RingtoneDefaults defaults{defaultEnabled, defaultId};
    QCOMPARE(ringtoneIdFor(matched, defaults), ringtone);
    QCOMPARE(ringtoneEnabledFor(matched, defaults), enabled);
}

void TestCallManager::aSilentDeviceRingsWithoutSoundButNavigates()
{
    CloudPanel panel;
    panel.manager->setIntercomDevices({device(uR"({"id": "front", "ringtoneId": "none"})"_s)});
    panel.rings({ringReply(ring(u"c1"_s))});
    panel.manager->startRingPolling();
    QTRY_VERIFY(panel.manager->isRinging());
    // A none ringtone plays nothing, yet the ring still triggers one navigation.
    QVERIFY(panel.ring->played.isEmpty());
    QVERIFY(!panel.manager->isRingSounding());
    QCOMPARE(panel.navigations.size(), 1);
}

void TestCallManager::anUnknownRingtoneSoundsAsTheClassicBell()
{
    CloudPanel panel;
    panel.manager->setIntercomDevices({device(uR"({"id": "front", "ringtoneId": "chirp"})"_s)});
    panel.rings({ringReply(ring(u"c1"_s))});
    panel.manager->startRingPolling();
    QTRY_VERIFY(panel.manager->isRingSounding());
    QCOMPARE(panel.ring->played.size(), 1);
    // The unknown id chirp plays the exact bytes of the classic-bell WAV.
    QCOMPARE(panel.ring->played.first(), ringtones::buildRingtoneWav(u"classic-bell"_s));
}

void TestCallManager::theRingLoopsUntilTheCallStopsRinging()
{
    CloudPanel panel;
    panel.rings({ringReply(ring(u"c1"_s))});
    panel.manager->startRingPolling();
    QTRY_VERIFY(panel.manager->isRingSounding());
    // Each finish during a ringing call plays the ringtone again: one play, then two, then three.
    panel.player->finish();
    QTRY_COMPARE(panel.ring->played.size(), 2);
    panel.player->finish();
    QTRY_COMPARE(panel.ring->played.size(), 3);
    run(panel.manager->hangup());
    // Hanging up stops the sound, and a later finish starts no further play, so the count stays at
    // three.
    QVERIFY(!panel.ring->playing);
    panel.player->finish();
    pump(50ms);
    QCOMPARE(panel.ring->played.size(), 3);
}

void TestCallManager::aMutedPanelShowsCallsWithoutRinging()
{
    CloudPanel panel;
    // c1, then no ring, then c2: the empty reply ends c1, so c2 arrives as a new call.
    panel.rings({ringReply(ring(u"c1"_s)), ringReply({}), ringReply(ring(u"c2"_s))});
    panel.manager->startRingPolling();
    QTRY_VERIFY(panel.manager->isRingSounding());
    // Muting stops the current sound at once.
    panel.manager->setRingMuted(true);
    QVERIFY(panel.manager->ringMuted());
    QVERIFY(!panel.manager->isRingSounding());
    QVERIFY(!panel.ring->playing);
    QTRY_COMPARE(panel.callId(), u"c2"_s);
    QVERIFY(panel.manager->isRinging());
    QVERIFY(!panel.manager->isRingSounding());
    // c2 still shows as ringing, but the mute keeps the count at c1's single play.
    QCOMPARE(panel.ring->played.size(), 1);
}

void TestCallManager::reportedCallsKeepOnlyTheNewest()
{
    ReportedCalls calls;
    // 60 ids go in, and the oldest are dropped once the limit is passed.
    for (int i = 0; i < 60; ++i)
        calls.entry(QString::number(i)).ringSeen = true;
    // 51 kept means ids 9 to 59 survive and ids 0 to 8 are gone.
    QCOMPARE(calls.size(), 51);
    QVERIFY(!calls.contains(u"8"_s));
    QVERIFY(calls.contains(u"9"_s));
    // entry on an existing id returns it without adding one, so the size stays 51.
    QVERIFY(calls.entry(u"59"_s).ringSeen);
    QCOMPARE(calls.size(), 51);
}

void TestCallManager::theDemoDoorRingsOnceAndHasNoAudio()
{
    GatewayTestContext test;
    const std::unique_ptr<DemoGatewayClient> client =
        run(DemoGatewayClient::open(test.context(), DemoGatewayTiming{std::chrono::hours(1)}));
    QCOMPARE(callModeFor(*client), CallMode::Demo);
    GatewayCallManagerOptions options;
    options.pollInterval = 20ms;
    GatewayCallManager manager(*client, CallMode::Demo, options);
    QStringList messages;
    connect(&manager, &CallManager::userMessage, this, [&](const QString &text) { messages << text; });
    QVERIFY(manager.availableInThisMode());
    manager.startRingPolling();
    // Demo polls succeed at once, but no call exists until the test clock passes kFirstRingAfter.
    QTRY_COMPARE(manager.ringServiceOnline(), std::optional<bool>(true));
    pump(100ms);
    QVERIFY(!manager.call());

    // The demo ring follows the injected clock, so advancing the clock takes the place of waiting.
    test.clock->advance(demo::DemoIntercomRing::kFirstRingAfter);
    QTRY_VERIFY(manager.isRinging());
    QCOMPARE(manager.call()->label, u"Front door"_s);
    QCOMPARE(manager.call()->deviceId, u"front-door"_s);
    run(manager.answer());
    // A demo answer connects the call, and the user is told once that it has no audio.
    QCOMPARE(manager.call()->status, IntercomCallStatus::Answered);
    QCOMPARE(messages, QStringList{GatewayCallManager::kDemoCallWithoutAudio});
    run(manager.hangup());
    QCOMPARE(manager.call()->status, IntercomCallStatus::Ended);
    pump(100ms);
    // The demo call stays ended on later polls instead of ringing again.
    QCOMPARE(manager.call()->status, IntercomCallStatus::Ended);

    // Left alone, the demo door gives up and is gone; it does not ring again.
    demo::DemoIntercomRing door;
    // A fresh door is read directly at offsets from start: nothing at start, a ringing call at 8
    // s, a timeout at 40 s, and nothing from 60 s on.
    const QDateTime start = test.clock->now();
    QVERIFY(!door.ringAt(start));
    QCOMPARE(door.ringAt(start.addSecs(8))->value(u"callId"_s).toString(), demo::DemoIntercomRing::kCallId);
    QVERIFY(!door.ringAt(start.addSecs(8))->contains(u"outcome"_s));
    QCOMPARE(door.ringAt(start.addSecs(40))->value(u"outcome"_s).toString(), u"timeout"_s);
    QVERIFY(!door.ringAt(start.addSecs(60)));
    QVERIFY(!door.ringAt(start.addSecs(600)));
}

QTEST_GUILESS_MAIN(TestCallManager)
#include "tst_call_manager.moc"
