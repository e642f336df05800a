/*
 * Checks two dashboard tiles against fake data sources. A weather card reads system values from
 * the fixture's value store, and an air-conditioning tile polls a fake gateway for telegram
 * values. The fixture supplies the store, the gateway routes and the client, and it is declared
 * first so it outlives the widget built on it. The hvac tests depend on the tile's poll interval:
 * a short one lets QTRY waits see repeated polls, while a long one leaves reads to explicit
 * feed()->refresh() calls.
 */
#include "panel_fixture.h"
#include "render_helpers.h"

#include "rendering/objects/hvac_object_widget.h"
#include "rendering/objects/weather_object_widget.h"
#include "services/objects/hvac_tile_feed.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a 200 JSON reply with the on/off state under 3/2/101 and the temperature under 3/2/2, the
// two feedback addresses in kHvac.
FakeReply telegrams(const QJsonValue &onOff, double temperature)
{
    return FakeReply::json(200, QJsonObject{{"values", QJsonObject{
        {"3/2/101", QJsonObject{{"value", onOff}, {"timestamp", "2026-03-01T12:00:00Z"}}},
        {"3/2/2", QJsonObject{{"value", temperature}, {"timestamp", "2026-03-01T12:00:00Z"}}}}}});
}

// The feedback addresses here must match the keys served by telegrams.
const QByteArray kHvac = R"({"id": "ac", "type": "hvac", "protocol": "KNX", "groupAddress": "3/2/1",
    "feedbackAddress": "3/2/101", "actualTempFeedbackAddress": "3/2/2"})";

} // namespace

class TestObjectTiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void weatherCardFollowsTheSystemValues();
    void weatherCardWithoutTemperature();
    void hvacTileShowsAUnitThatIsOn();
    void hvacTileKeepsItsReadingWhenAReadFails();
};

void TestObjectTiles::weatherCardFollowsTheSystemValues()
{
    PanelFixture f;
    f.values->set({{"weather.temperature", 21.6}, {"weather.condition", "Sunny"}, {"weather.humidity", 40},
        {"weather.icon", "clear"}});
    WeatherObjectWidget card(PanelFixture::object(R"({"id": "w", "type": "weather", "label": "  Garden  ",
        "weatherUnit": "fahrenheit"})"), f.services(), 1.0);
    card.resize(360, 200);
    // In fahrenheit, 21.6 °C is 21.6 × 9 / 5 + 32 = 70.88, shown rounded as 71°F, and the label
    // loses its surrounding spaces.
    QCOMPARE(card.temperatureText(), u"71°F"_s);
    QCOMPARE(card.conditionText(), u"Sunny"_s);
    QCOMPARE(card.detailsText(), u"40%"_s);
    QCOMPARE(card.labelText(), u"Garden"_s);
    // By day the card is light blue, by night deep blue; the lower left
    // edge shows the background alone.
    QImage image = renderWidget(card);
    QVERIFY(image.pixelColor(6, 180).blue() > 190);
    f.values->set({{"weather.temperature", 3}, {"weather.isDay", "false"}});
    // 3 °C gives 37.4, shown as 37°F.
    QCOMPARE(card.temperatureText(), u"37°F"_s);
    image = renderWidget(card);
    QVERIFY(image.pixelColor(6, 180).blue() < 110);
}

void TestObjectTiles::weatherCardWithoutTemperature()
{
    PanelFixture f;
    f.values->set({{"weather.humidity", 40}, {"weather.condition", "Sunny"}});
    WeatherObjectWidget card(PanelFixture::object(R"({"id": "w", "type": "weather", "showLabel": false, "label": "x"})"),
        f.services(), 1.0);
    // With no temperature the card shows -- and a fixed unavailable condition, even though a
    // condition value exists; showLabel false empties the label.
    QCOMPARE(card.temperatureText(), u"--"_s);
    QCOMPARE(card.conditionText(), u"Weather unavailable"_s);
    QVERIFY(card.detailsText().isEmpty());
    QVERIFY(card.labelText().isEmpty());
}

void TestObjectTiles::hvacTileShowsAUnitThatIsOn()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/telegrams", telegrams(1, 22.46));
    f.gateway.route("GET", "/api/client/system-values", FakeReply::json(200, QJsonObject{}));
    // The 60 ms poll interval keeps the polling fast enough for the QTRY waits below.
    HvacObjectWidget tile(PanelFixture::object(kHvac), &f.client, 1.0, 60ms);
    tile.resize(120, 80);
    // Before the first reply the tile is off with a placeholder reading; 22.46 is then shown to
    // one decimal as 22.5°.
    QVERIFY(!tile.isOn());
    QCOMPARE(tile.temperatureText(), u"--°"_s);
    QTRY_VERIFY(tile.isOn());
    QCOMPARE(tile.temperatureText(), u"22.5°"_s);
    // Polled again and again while shown.
    QTRY_VERIFY(f.gateway.requestCount("/api/telegrams") >= 3);
    // The tile leaves taps to the dashboard, which opens the popup.
    QVERIFY(!tile.takesOwnInput());
}

void TestObjectTiles::hvacTileKeepsItsReadingWhenAReadFails()
{
    PanelFixture f;
    // Replies are served in order: on at 20, then a 502, then off at 19.
    f.gateway.routeSequence("GET", "/api/telegrams",
        {telegrams(true, 20), FakeReply::text(502, "Bad gateway"), telegrams(false, 19)});
    f.gateway.route("GET", "/api/client/system-values", FakeReply::json(200, QJsonObject{}));
    // A one hour interval leaves only the first automatic read, so each refresh() below takes the
    // next queued reply.
    HvacObjectWidget tile(PanelFixture::object(kHvac), &f.client, 1.0, 1h);
    QTRY_VERIFY(tile.isOn());
    run(tile.feed()->refresh());
    // The failed read keeps the last state and reading instead of clearing them.
    QVERIFY(tile.isOn());
    QCOMPARE(tile.temperatureText(), u"20.0°"_s);
    run(tile.feed()->refresh());
    QVERIFY(!tile.isOn());
    QCOMPARE(tile.temperatureText(), u"19.0°"_s);
}

QTEST_MAIN(TestObjectTiles)
#include "tst_object_tiles.moc"
