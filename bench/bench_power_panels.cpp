// The power panels of the demo project at 1920 x 1080: the first paint of a
// panel (construction, layout and the first full paint, as a page change
// costs it), and one 5-second status refresh of a polled panel (decoding the
// gateway's answer, updating the panel, and repainting what changed), with
// answers that alternate so every refresh really changes readings. Set
// TAMSOREL_POWER_SHOTS to a folder to also write each panel's picture.
#include "task_runner.h"

#include "models/genset_status.h"
#include "models/solar_status.h"
#include "models/ups_status.h"
#include "models/answer_reading.h"
#include "rendering/canvas_services.h"
#include "rendering/panels/equipment_panel.h"
#include "rendering/panels/equipment_panels.h"
#include "rendering/panels/power/genset_panel.h"
#include "rendering/panels/power/solar_panel.h"
#include "rendering/panels/power/ups_panel.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/gateway_client.h"
#include "services/live/live_value_store.h"
#include "services/live/system_values.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>

using namespace tamsorel;

namespace {

// Answers each status read from two recorded bodies in turn, decoding them
// as the real client does, without a network in between.
class AlternatingGateway : public GatewayClient {
public:
    AlternatingGateway() : GatewayClient(ConnectionSettings(), GatewayContext::standard()) { }

    QCoro::Task<UpsStatus> fetchUpsStatus() override
    {
        co_return UpsStatus::fromJson(decodeAnswerObject(next(
            R"({"adapterConnected":true,"mode":"Online","alarmText":"None","loadPercentL1":41.6,"loadPercentTotal":40,"batteryCapacity":96,"outputVoltageL1":229.9,"outputCurrentL1":12.1,"outputFrequency":50.0,"batteryVoltage":54.2,"temperature":27.4,"backupTimeRemaining":48,"inputMainsVoltageL1":231.2,"outputActivePower":2.61,"inputMainsFrequency":50.01})",
            R"({"adapterConnected":true,"mode":"Online","alarmText":"None","loadPercentL1":43.2,"loadPercentTotal":42,"batteryCapacity":95,"outputVoltageL1":230.4,"outputCurrentL1":12.6,"outputFrequency":49.9,"batteryVoltage":54.0,"temperature":27.9,"backupTimeRemaining":46,"inputMainsVoltageL1":230.8,"outputActivePower":2.74,"inputMainsFrequency":49.98})")));
    }
    QCoro::Task<GensetStatus> fetchGensetStatus() override
    {
        co_return GensetStatus::fromJson(decodeAnswerObject(next(
            R"({"adapterConnected":true,"speed":1500,"batteryVoltage":27.1,"frequency":50.0,"voltageL1":230.1,"voltageL2":229.8,"voltageL3":231.0,"currentL1":40.2,"currentL2":38.9,"currentL3":41.5,"currentTotal":120.6,"activePowerTotal":27.4,"mode":"automatic","processStatusText":"Running","alarmText":"None","fuelLevel":77})",
            R"({"adapterConnected":true,"speed":1502,"batteryVoltage":27.2,"frequency":50.1,"voltageL1":230.6,"voltageL2":230.2,"voltageL3":230.4,"currentL1":42.2,"currentL2":39.9,"currentL3":40.5,"currentTotal":122.6,"activePowerTotal":28.1,"mode":"automatic","processStatusText":"Running","alarmText":"None","fuelLevel":76})")));
    }
    QCoro::Task<SolarStatus> fetchSolarStatus() override
    {
        co_return SolarStatus::fromJson(decodeAnswerObject(next(
            R"({"adapterConnected":true,"acCurrentTotal":9.2,"acVoltageAN":231.4,"acPower":6420,"acFrequency":50.02,"acPowerFactor":0.99,"dcCurrent":11.3,"dcVoltage":612.5,"dcPower":6690,"cabinetTemperature":38.6,"stateText":"MPPT","lifetimeActiveEnergyWh":18250400,"mppt1DcPower":3350})",
            R"({"adapterConnected":true,"acCurrentTotal":9.6,"acVoltageAN":230.9,"acPower":6710,"acFrequency":49.98,"acPowerFactor":0.98,"dcCurrent":11.8,"dcVoltage":611.2,"dcPower":6980,"cabinetTemperature":38.9,"stateText":"MPPT","lifetimeActiveEnergyWh":18250460,"mppt1DcPower":3490})")));
    }

private:
    QByteArray next(const char *first, const char *second) { return QByteArray((m_turn++ % 2) ? second : first); }
    int m_turn = 0;
};

struct Demo {
    std::unique_ptr<DemoGatewayClient> client;
    LiveValueStore store;
    std::shared_ptr<SystemValues> values = std::make_shared<SystemValues>();

    Demo()
    {
        DemoGatewayTiming timing{std::chrono::hours(1)};
        client = testing::run(DemoGatewayClient::open(GatewayContext::standard(), timing));
        store.seed(client->project(), true, false);
        store.applySnapshot(testing::run(client->fetchInitialSnapshot()));
        values->set(store.systemValues());
    }

    SmartObject object(const QString &id) const { return *store.object(id); }

    CanvasServices services(GatewayClient *gateway)
    {
        CanvasServices services;
        services.client = gateway;
        services.systemValues = values;
        services.solarCapacityKw = client->project().solarCapacityKw();
        services.gensetCapacityKw = client->project().gensetCapacityKw();
        return services;
    }
};

Demo &demo()
{
    static Demo instance;
    return instance;
}

const QStringList &panelIds()
{
    static const QStringList ids = {"energy-solar-inverter", "energy-array-array", "energy-meter-meter",
        "energy-grid-grid", "backup-ups-ups", "backup-ups-lab-ups-server", "backup-genset-genset",
        "backup-generator-generator"};
    return ids;
}

void maybeWriteShot(QWidget &panel, const QString &id)
{
    const QString folder = qEnvironmentVariable("TAMSOREL_POWER_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    panel.grab().save(folder + QLatin1Char('/') + id + QStringLiteral(".png"));
}

void BM_FirstPaint(benchmark::State &state)
{
    Demo &d = demo();
    const QString id = panelIds().at(state.range(0));
    const SmartObject object = d.object(id);
    // Without a gateway client: nothing is fetched, the readings are drawn
    // as a panel shows them before its first answer.
    const CanvasServices services = d.services(nullptr);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<EquipmentPanel> panel(createEquipmentPanel(object, services));
        panel->setAttribute(Qt::WA_DontShowOnScreen);
        panel->resize(1920, 1080);
        panel->show(); // lays the panel out
        QPainter painter(&frame);
        panel->render(&painter);
        benchmark::DoNotOptimize(frame.bits());
    }
    state.SetLabel(id.toStdString());
}
BENCHMARK(BM_FirstPaint)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(30);

// A 5-second refresh of a shown panel: the poll, its answer decoded, the
// panel updated and the changed readings repainted by the window.
template <typename Panel>
void refreshes(benchmark::State &state, const QString &id)
{
    Demo &d = demo();
    AlternatingGateway gateway;
    auto panel = std::make_unique<Panel>(d.object(id), d.services(&gateway));
    panel->resize(1920, 1080);
    panel->show();
    QApplication::processEvents();
    maybeWriteShot(*panel, id);
    StatusFeedBase &feed = panel->feed();
    for (auto _ : state) {
        // Off and on again polls at once, as the timer's tick does.
        feed.setActive(false);
        feed.setActive(true);
        QApplication::processEvents();
    }
    state.SetLabel(id.toStdString());
}

void BM_RefreshUps(benchmark::State &state) { refreshes<UpsPanel>(state, "backup-ups-ups"); }
void BM_RefreshGenset(benchmark::State &state) { refreshes<GensetPanel>(state, "backup-genset-genset"); }
void BM_RefreshSolar(benchmark::State &state) { refreshes<SolarPanel>(state, "energy-solar-inverter"); }
BENCHMARK(BM_RefreshUps)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_RefreshGenset)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_RefreshSolar)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A change of the live values on a binding panel: every reading re-resolved,
// the changed ones repainted.
void BM_RefreshBindings(benchmark::State &state)
{
    Demo &d = demo();
    const QString id = panelIds().at(state.range(0));
    auto panel = std::unique_ptr<EquipmentPanel>(createEquipmentPanel(d.object(id), d.services(nullptr)));
    panel->resize(1920, 1080);
    panel->show();
    QApplication::processEvents();
    maybeWriteShot(*panel, id);
    SystemValueMap values = d.values->map();
    int turn = 0;
    for (auto _ : state) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.value().isDouble())
                it.value() = it.value().toDouble() + ((turn % 2) ? 0.1 : -0.1);
        }
        ++turn;
        d.values->set(values);
        QApplication::processEvents();
    }
    state.SetLabel(id.toStdString());
}
BENCHMARK(BM_RefreshBindings)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
