#pragma once

#include "models/project_config.h"
#include "models/smart_object.h"
#include "services/actions/object_actions_decision.h"
#include "services/actions/object_actions_host.h"
#include "services/live/switch_command_plan.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tamsorel {

class GatewayClient;
class LiveValueStore;

// What a tap, a press or a release on an object does: navigate, open its
// popup, toggle it with the new value shown at once, or run its command on
// the gateway. A command that fails puts the object back as it was and
// tells the user why; a lost session goes to the host to renew.
class ObjectActions final : public QObject {
    Q_OBJECT
public:
    struct Timing {
        // Hue, Lutron and Zigbee devices report their new state a moment
        // after the command returns; until then a snapshot could still carry
        // the old one and flip the switch back.
        std::chrono::milliseconds integrationSettle{250};
    };

    // The client, the store and the host must outlive this object.
    ObjectActions(GatewayClient &client, LiveValueStore &store, ProjectConfig project, ObjectActionHost &host,
                  Timing timing, QObject *parent = nullptr);
    ObjectActions(GatewayClient &client, LiveValueStore &store, ProjectConfig project, ObjectActionHost &host,
                  QObject *parent = nullptr);

    // The project now shown (after a refresh or a change on the gateway).
    void setProject(const ProjectConfig &project);

    void handleObjectTap(const SmartObject &object);
    // For switches that send on press and on release instead of toggling.
    void handleSwitchPressStart(const SmartObject &object);
    // A release or a cancelled press.
    void handleSwitchPressEnd(const SmartObject &object);

    // The first top-level page a remote UI command has not hidden.
    std::optional<QString> defaultPanelId() const;

private:
    using Command = std::function<QCoro::Task<>()>;
    enum class PendingMark { UntilFinished, UntilSettled, None };
    struct Failure {
        bool sessionExpired = false;
        QString text;
    };

    void perform(const SmartObject &object, const TapOutcome &outcome);
    void openPopup(const SmartObject &object, PopupKind kind);
    void applyPopupValue(const QString &pageId, const QString &objectId, double value);
    void applyPopupTimers(const QString &objectId, const QList<SwitchScheduleTimer> &timers);

    void toggleKnx(const SmartObject &object);
    void toggleZigbee(const SmartObject &object);
    void toggleHue(const SmartObject &object);
    void toggleLutron(const SmartObject &object);
    void sendSwitchCommand(const SmartObject &object, const SwitchCommand &command);

    // The object as the page shows it now, or the given one when its page
    // is not in the store.
    SmartObject liveCopyOf(const SmartObject &object) const;
    std::optional<SmartObject> liveObjectOnPage(const QString &pageId, const QString &objectId) const;
    QString newUiCommandRequestId();

    QCoro::Task<> runOptimistic(SmartObject before, double shownValue, Command command, PendingMark mark);
    QCoro::Task<> runCommand(Command command);
    QCoro::Task<> broadcastNavigation(QString objectId, QString pageId);
    static QCoro::Task<std::optional<Failure>> attempt(Command command);
    void report(const Failure &failure);

    GatewayClient &m_client;
    LiveValueStore &m_store;
    ProjectConfig m_project;
    ObjectActionHost &m_host;
    Timing m_timing;
};

} // namespace tamsorel
