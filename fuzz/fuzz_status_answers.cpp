// An answer of the gateway's command and status endpoints: any bytes, read
// as the client reads every answer body and then by every record reader of
// an answer. A reader may refuse a key of the wrong type (AnswerFormatError,
// or a gateway error from a judgement), never fail another way.
#include "fuzz_check.h"

#include "models/ac_system_status.h"
#include "models/answer_reading.h"
#include "models/event_action_row.h"
#include "models/genset_status.h"
#include "models/history_query_result.h"
#include "models/intercom_capture.h"
#include "models/network_event.h"
#include "models/network_status.h"
#include "models/project_format_error.h"
#include "models/solar_status.h"
#include "models/switch_schedule_timer.h"
#include "models/ups_status.h"
#include "models/watering_manager_config.h"
#include "services/gateway/endpoint_judgements.h"
#include "services/gateway/gateway_errors.h"
#include "services/facility/network_layout.h"
#include "services/facility/watering_logic.h"
#include "services/facility/watering_status.h"
#include "services/power/energy_history.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <functional>

using namespace tamsorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs one reader; the refusals a reader may raise are expected outcomes.
void read(const std::function<void()> &reader)
{
    try {
        reader();
    } catch (const AnswerFormatError &) {
    } catch (const GatewayException &) {
    } catch (const ProjectFormatError &) {
    }
}

void readEveryRecord(const QJsonObject &reply)
{
    read([&] { (void)UpsStatus::fromJson(reply); });
    read([&] { (void)GensetStatus::fromJson(reply); });
    read([&] { (void)SolarStatus::fromJson(reply); });
    // The history readers are lenient: they never refuse, whatever the types.
    (void)EnergyHistory::fromSolarAnswer(reply);
    (void)EnergyHistory::fromMeterAnswer(reply);
    read([&] {
        const AcSystemStatus status = AcSystemStatus::fromJson(reply);
        for (const AcUnitStatus &unit : status.units()) {
            (void)modeLabelFor(unit.mode().value_or(-1));
            (void)fanVolumeLabelFor(unit.fanVolume());
        }
    });
    read([&] {
        const NetworkStatus status = NetworkStatus::fromJson(reply);
        for (const NetworkNodeStatus &node : status.nodes())
            (void)node.displayName();
        // Whatever the parent links (cycles, unknown or repeated ids), every
        // distinct id is placed exactly once and listed exactly once.
        const QList<NetworkDiagramNode> nodes = networkDiagramNodes(status);
        QSet<QString> ids;
        for (const NetworkDiagramNode &node : nodes)
            ids.insert(node.id);
        FUZZ_CHECK(computeNetworkLayout(nodes).positions.size() == ids.size(), "every device placed once");
        FUZZ_CHECK(orderedNetworkRows(status.nodes()).size() == status.nodes().size(), "every device listed once");
    });
    // The watering status is read leniently: it never refuses.
    {
        const WateringStatus watering = WateringStatus::fromJson(reply);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1773650000000);
        const WateringView view = WateringView::compute(WateringManagerConfig(), watering, now);
        FUZZ_CHECK(view.runProgress >= 0 && view.runProgress <= 100, "run progress within 0..100");
        (void)formatWateringRemaining(watering.rainStopRemainingMs);
    }
    read([&] {
        for (const NetworkEvent &event : judgeNetworkEvents(200, reply)) {
            if (event.downFor())
                (void)formatNetworkDuration(*event.downFor());
        }
    });
    read([&] { (void)NetworkEvent::fromJson(reply); });
    read([&] { (void)HistoryQueryResult::fromJson(reply); });
    read([&] {
        for (const QJsonObject &entry : eventActionEntries(reply))
            (void)EventActionRow::fromJson(entry);
    });
    read([&] { (void)EventActionRow::fromJson(reply); });
    read([&] { (void)answer::records<IntercomCapture>(reply, "captures"_L1); });
    read([&] { (void)IntercomCapture::fromJson(reply); });
    // What the event stream carries: timers of a switch and the watering
    // configuration.
    read([&] {
        for (const QJsonValue &timer : reply.value("timers"_L1).toArray()) {
            if (timer.isObject())
                (void)SwitchScheduleTimer::fromJson(timer.toObject()).toJson();
        }
    });
    read([&] { (void)WateringManagerConfig::fromJson(reply.value("manager"_L1).toObject()).totalDurationMinutes(); });
    // The judgements of command answers.
    read([&] { (void)equipmentCommandStatus(reply); });
    read([&] { judgeGenericCommand(200, reply, u"Command failed"_s); });
    read([&] { judgeEquipmentCommand(200, reply, u"UPS command failed."_s); });
    read([&] { (void)judgeIrrigationCommand(200, reply, u"Watering command failed."_s); });
    read([&] { (void)judgeMediaToken(200, reply, u"Media token is not available."_s); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonObject reply;
    try {
        reply = decodeAnswerObject(body);
    } catch (const AnswerFormatError &) {
        return 0;
    }
    readEveryRecord(reply);
    return 0;
}
