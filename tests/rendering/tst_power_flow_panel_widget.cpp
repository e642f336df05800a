/*
 * Tests PowerFlowPanelWidget against a shared SystemValues store. The widget reads the store again
 * after each set(), so its metrics follow later values without being rebuilt. The frame test
 * paints the widget at three scale factors and samples two pixels.
 */
#include "panel_fixture.h"

#include "render_helpers.h"
#include "rendering/panels/power/power_flow_panel_widget.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

class TestPowerFlowPanelWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheBoundValues();
    void drawsItsFrameAtAnyScale();
};

void TestPowerFlowPanelWidget::followsTheBoundValues()
{
    auto values = std::make_shared<SystemValues>();
    values->set({{"solar.power", 2.5}});
    PowerFlowPanelWidget widget(PanelFixture::object(R"({"id": "pf", "type": "power-flow-panel", "powerFlowUnit": "kW",
        "fieldBindings": {"production": "solar.power"}})"), values, 1);
    // The panel unit is kW, so the bound 2.5 reads as 2500 watts. Consumption equals production
    // when only production is bound.
    QCOMPARE(formatPowerFlowWatts(widget.metrics().production), QStringLiteral("2500.0 watt"));
    QCOMPARE(formatPowerFlowWatts(widget.metrics().consuming), QStringLiteral("2500.0 watt"));
    // A new value on the same store reaches the existing widget. Small readings keep two decimals,
    // so 0.05 kW reads as 50.00 watt.
    values->set({{"solar.power", 0.05}});
    QCOMPARE(formatPowerFlowWatts(widget.metrics().production), QStringLiteral("50.00 watt"));
}

void TestPowerFlowPanelWidget::drawsItsFrameAtAnyScale()
{
    // The widget size is 512 by 420 times the factor, so 0.4 gives 204 by 168.
    for (const double factor : {0.4, 1.0, 1.6}) {
        PowerFlowPanelWidget widget(PanelFixture::object(R"({"id": "pf", "type": "power-flow-panel"})"),
            std::make_shared<SystemValues>(), factor);
        widget.resize(int(512 * factor), int(420 * factor));
        const QImage image = renderWidget(widget);
        // The corner pixel is allowed a colour distance of 40. The bottom-centre pixel sits 3
        // pixels above the edge, so both land on the frame at every scale.
        QVERIFY(colorsClose(image.pixelColor(0, 0), QColor::fromRgba(0xFFB02A37), 40));
        QVERIFY(colorsClose(image.pixelColor(image.width() / 2, image.height() - 3), QColor::fromRgba(0xFF3F3F3F)));
    }
}

QTEST_MAIN(TestPowerFlowPanelWidget)
#include "tst_power_flow_panel_widget.moc"
