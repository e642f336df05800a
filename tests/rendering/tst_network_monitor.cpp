/*
 * Drives a network monitor panel and its two embeddable widgets against a fake gateway that
 * answers the status and event endpoints. The Monitor fixture places the panel in a shown window
 * and records, without deleting, every dialog it asks to show. Tests wait until the summary text
 * matches the status answer, then check the diagram layout, the list and log rows, the detail rows
 * and the tab behaviour. Other tests swap routes for 404s, dropped connections or malformed bodies
 * to check the messages and the data that is kept. The status-line and tree widgets are built from
 * panel objects with completed services.
 */
#include "panel_fixture.h"

#include "rendering/panels/facility/network_details_dialog.h"
#include "rendering/panels/facility/network_diagram_view.h"
#include "rendering/panels/facility/network_list_view.h"
#include "rendering/panels/facility/network_monitor_panel.h"
#include "rendering/panels/facility/network_status_widget.h"
#include "rendering/panels/facility/network_tree_widget.h"

#include <QAbstractButton>
#include <QDialog>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// Three nodes under the internet: a router, a down switch below it with an unreachable count of 2,
// and a camera below the switch. Latencies 8.4 and 1.2 and the IPs feed the expected row texts.
QJsonObject networkAnswer()
{
    return QJsonObject{{"enabled", true}, {"severity", "warning"}, {"summary", "Switch 2 is down"},
        {"internet", QJsonObject{{"state", "up"}, {"latencyMs", 8.4}}},
        {"nodes", QJsonArray{QJsonObject{{"id", "r"}, {"name", "Router"}, {"type", "router"}, {"ip", "10.0.0.1"},
                                 {"state", "up"}, {"latencyMs", 1.2}},
                      QJsonObject{{"id", "s2"}, {"name", "Switch 2"}, {"type", "switch"}, {"parentId", "r"},
                          {"state", "down"}, {"unreachableCount", 2}},
                      QJsonObject{{"id", "c"}, {"name", "Camera"}, {"type", "camera"}, {"parentId", "s2"},
                          {"ip", "10.0.0.7"}, {"state", "unreachable"}}}}};
}

// A switch going down and the internet back after 420000 ms, which the log shows as 7 min.
QJsonObject eventsAnswer()
{
    return QJsonObject{{"events", QJsonArray{QJsonObject{{"name", "Switch 2"}, {"event", "down"}, {"type", "switch"}},
                                      QJsonObject{{"name", "Internet"}, {"event", "up"}, {"downMs", 420000}}}}};
}

// Panel inside a shown window so it has real geometry for clicks; dialogs are only recorded.
struct Monitor {
    PanelFixture f;
    QWidget window;
    QList<QPointer<QDialog>> dialogs;
    NetworkMonitorPanel *panel = nullptr;

    // showLog decides whether the panel has a Log tab and reads events at all.
    explicit Monitor(bool showLog = true)
    {
        f.gateway.route("GET", "/api/network/status", FakeReply::json(200, networkAnswer()));
        f.gateway.route("GET", "/api/network/events", FakeReply::json(200, eventsAnswer()));
        NetworkMonitorOptions options;
        options.title = "Home network";
        options.showLog = showLog;
        panel = new NetworkMonitorPanel(&f.client, options, [this](QDialog *dialog) { dialogs.append(dialog); },
            &window);
        panel->resize(620, 560);
        window.resize(640, 580);
        window.show();
    }
    // The callback never deletes the dialogs, so the fixture does; delete on an entry already
    // gone, read as null, does nothing.
    ~Monitor() { qDeleteAll(dialogs); }
};

} // namespace

class TestNetworkMonitor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsTheNetworkAsADiagram();
    void listsDevicesAndFailures();
    void leavesTheLogOutWhenAsked();
    void saysWhenTheMonitorIsOff();
    void keepsTheLastDataWhenAReadFails();
    void opensDeviceDetails();
    void showsTheStatusLineFromSystemValues();
    void buildsTheTreeFromItsObject();
};

// Before the first reply the summary shows the loading text.
void TestNetworkMonitor::drawsTheNetworkAsADiagram()
{
    Monitor m;
    QCOMPARE(m.panel->summaryText(), QStringLiteral("Reading the network…"));
    QTRY_COMPARE(m.panel->summaryText(), QStringLiteral("Switch 2 is down"));
    const NetworkLayout &layout = m.panel->diagram()->networkLayout();
    // Four positions: the internet root plus the three nodes.
    QCOMPARE(layout.positions.size(), 4);
    QCOMPARE(layout.children.value("internet"), QStringList{"r"});
    // The camera is three levels below the internet (router, Switch 2, camera), so the expected y
    // is three steps of 112 plus 34.
    QCOMPARE(layout.positions.value("c").y(), 3 * 112 + 34.0);
    QVERIFY(m.panel->diagram()->viewScale() <= 1.0);
    QVERIFY(m.panel->diagram()->isVisible());
    // The router sits at the diagram's top middle once fitted.
    const QPointF router = layout.positions.value("r") * m.panel->diagram()->viewScale()
        + m.panel->diagram()->viewOffset();
    QCOMPARE(m.panel->diagram()->nodeAt(router), std::optional<QString>("r"));
    QTest::mouseClick(m.panel->diagram(), Qt::LeftButton, {}, router.toPoint());
    QCOMPARE(m.dialogs.size(), 1);
    QCOMPARE(m.dialogs.first()->objectName(), QStringLiteral("network-details"));
}

void TestNetworkMonitor::listsDevicesAndFailures()
{
    Monitor m;
    QTRY_COMPARE(m.panel->summaryText(), QStringLiteral("Switch 2 is down"));
    m.panel->findChild<QAbstractButton *>("network-tab-List")->click();
    // The list starts with the internet row, rounding 8.4 ms to 8, and shows "no IP" where a node
    // has none.
    QCOMPARE(m.panel->list()->rowTexts(),
        (QStringList{"Internet  ·  8 ms  ·  Online", "Router  ·  10.0.0.1  ·  Online",
            "Switch 2  ·  no IP  ·  2 unreachable  ·  Offline", "Camera  ·  10.0.0.7  ·  Unreachable"}));
    m.panel->findChild<QAbstractButton *>("network-tab-Log")->click();
    QCOMPARE(m.panel->tab(), NetworkMonitorPanel::Tab::Log);
    QCOMPARE(m.panel->log()->rowTexts(), (QStringList{"Switch 2 went down  ·  --", "Internet is back after 7 min  ·  --"}));
    // Events are read with a limit of 100.
    QCOMPARE(m.f.gateway.requests("/api/network/events").first().query, QByteArray("limit=100"));
}

void TestNetworkMonitor::leavesTheLogOutWhenAsked()
{
    // Without the log, asking for the Log tab keeps the diagram and the events endpoint is never
    // read.
    Monitor m(false);
    QTRY_COMPARE(m.panel->summaryText(), QStringLiteral("Switch 2 is down"));
    QVERIFY(!m.panel->findChild<QAbstractButton *>("network-tab-Log"));
    m.panel->selectTab(NetworkMonitorPanel::Tab::Log);
    QCOMPARE(m.panel->tab(), NetworkMonitorPanel::Tab::Diagram);
    QCOMPARE(m.f.gateway.requestCount("/api/network/events"), 0);
}

void TestNetworkMonitor::saysWhenTheMonitorIsOff()
{
    Monitor m;
    QTRY_COMPARE(m.panel->summaryText(), QStringLiteral("Switch 2 is down"));
    // Both endpoints answering 404 mean the monitor is off on the gateway, which replaces the body
    // with a message.
    m.f.gateway.route("GET", "/api/network/status", FakeReply::json(404, QJsonObject{}));
    m.f.gateway.route("GET", "/api/network/events", FakeReply::json(404, QJsonObject{}));
    m.panel->feed().refresh();
    QTRY_COMPARE(m.panel->bodyMessage(), QStringLiteral("The Network Monitor is not switched on for this gateway."));
}

void TestNetworkMonitor::keepsTheLastDataWhenAReadFails()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/network/status", FakeReply::dropConnection());
    // Empty options and no dialog callback; the first status read fails with a dropped connection.
    NetworkMonitorPanel panel(&f.client, {}, {});
    panel.show();
    QTRY_COMPARE(panel.bodyMessage(), QStringLiteral("Could not read the network state."));

    f.gateway.route("GET", "/api/network/status", FakeReply::json(200, networkAnswer()));
    f.gateway.route("GET", "/api/network/events", FakeReply::json(200, eventsAnswer()));
    panel.feed().refresh();
    QTRY_COMPARE(panel.summaryText(), QStringLiteral("Switch 2 is down"));
    // A cycle and a wrong type later: the last good network stays.
    f.gateway.route("GET", "/api/network/status", FakeReply::json(200, QJsonObject{{"nodes", "many"}}));
    panel.selectTab(NetworkMonitorPanel::Tab::List);
    panel.feed().refresh();
    QTRY_COMPARE(panel.feed().message(), std::optional<QString>("Could not read the network state."));
    QCOMPARE(panel.list()->rowTexts().size(), 4);
    QCOMPARE(panel.summaryText(), QStringLiteral("Switch 2 is down"));
}

void TestNetworkMonitor::opensDeviceDetails()
{
    Monitor m;
    QTRY_COMPARE(m.panel->summaryText(), QStringLiteral("Switch 2 is down"));
    // Detail rows come from the node's state and unreachable count; an unknown id yields no
    // dialog.
    auto *details = qobject_cast<NetworkDetailsDialog *>(m.panel->openDetails("s2"));
    QVERIFY(details);
    QCOMPARE(details->rows(), (QList<QPair<QString, QString>>{{"State", "Offline"},
                                  {"Cannot be reached because of it", "2"}}));
    auto *internet = qobject_cast<NetworkDetailsDialog *>(m.panel->openDetails("internet"));
    // The internet entry keeps the full 8.4 ms here, unlike the list.
    QCOMPARE(internet->rows(), (QList<QPair<QString, QString>>{{"State", "Online"}, {"Reply time", "8.4 ms"}}));
    QCOMPARE(m.panel->openDetails("nobody"), nullptr);
}

void TestNetworkMonitor::showsTheStatusLineFromSystemValues()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/network/status", FakeReply::json(200, networkAnswer()));
    f.gateway.route("GET", "/api/network/events", FakeReply::json(200, eventsAnswer()));
    QList<QPointer<QDialog>> dialogs;
    CanvasServices services = CanvasServices::completed(f.services());
    services.showDialog = [&](QDialog *dialog) { dialogs.append(dialog); };
    // Font size 20, scale 1; the widget reads its text from system values, not from the monitor
    // endpoints.
    const SmartObject object = PanelFixture::object(R"({"id": "n", "type": "network-status", "fontSize": 20})");
    NetworkStatusWidget widget(object, services, 1);
    widget.resize(600, 40);
    widget.show();
    QCOMPARE(widget.text(), QStringLiteral("Network: no data"));
    QCOMPARE(widget.status(), QStringLiteral("unknown"));
    // Setting system values updates the text at once, so no QTRY is needed.
    f.values->set({{"network:summary", "All 12 devices online"}, {"network:status", "ok"}});
    QCOMPARE(widget.text(), QStringLiteral("All 12 devices online"));
    QVERIFY(!widget.isScrolling());
    // At 80 px the summary no longer fits and the text starts scrolling.
    widget.resize(80, 40);
    QVERIFY(widget.isScrolling());
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first()->objectName(), QStringLiteral("network-monitor-dialog"));
    // A second tap while it is open opens no second monitor.
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCOMPARE(dialogs.size(), 1);
    qDeleteAll(dialogs);
}

void TestNetworkMonitor::buildsTheTreeFromItsObject()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/network/status", FakeReply::json(200, networkAnswer()));
    CanvasServices services = CanvasServices::completed(f.services());
    // networkShowLog false removes the Log tab and the events read; the spaces around the label
    // are part of the object.
    const SmartObject object = PanelFixture::object(
        R"({"id": "t", "type": "network-tree", "label": " Home ", "networkShowLog": false, "fontSize": 30})");
    NetworkTreeWidget widget(object, services, 1);
    widget.resize(800, 600);
    widget.show();
    // The tree handles its own input, so mouse events are not passed through.
    QVERIFY(widget.takesOwnInput());
    QVERIFY(!widget.testAttribute(Qt::WA_TransparentForMouseEvents));
    QTRY_COMPARE(widget.panel()->summaryText(), QStringLiteral("Switch 2 is down"));
    QVERIFY(!widget.panel()->findChild<QAbstractButton *>("network-tab-Log"));
    QCOMPARE(f.gateway.requestCount("/api/network/events"), 0);
    // The embedded panel takes the widget's full size.
    QCOMPARE(widget.panel()->size(), QSize(800, 600));
}

QTEST_MAIN(TestNetworkMonitor)
#include "tst_network_monitor.moc"
