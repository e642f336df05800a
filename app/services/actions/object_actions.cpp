/*
 * Turns object taps, switch presses and popup results into navigation, popups and gateway
 * commands. A tap's `TapOutcome` is dispatched by `perform`. Toggles and switch presses go through
 * `runOptimistic`: it may mark the object's write as pending, shows the new value in the live
 * store at once, and awaits the command through `attempt`. On a failure other than an expired
 * session it puts back the object as it was. Other commands use `runCommand`, which only reports
 * failures. `attempt` turns exceptions into a `Failure`, and `report` passes that to the host.
 */
#include "services/actions/object_actions.h"

#include "services/actions/object_actions_integration.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/http_client.h"
#include "services/live/knx_datapoints.h"
#include "services/live/live_value_store.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace tamsorel {

namespace {

// Merges several lambdas into one callable, so `std::visit` can pick a handler by the
// alternative's type.
template<typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template<typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// A refused write becomes a GatewayException, so `attempt` reports it as a message like any other
// failure.
QCoro::Task<> writeKnxOrFail(GatewayClient &client, QString dpt, QString groupAddress, QJsonValue value)
{
    const bool accepted = co_await client.writeKnx(dpt, groupAddress, value);
    if (!accepted)
        throw GatewayException(QStringLiteral("Write was not accepted by the gateway."));
}

// Popup kinds whose chosen value is written back to the live store through `applyPopupValue`.
bool takesValueCallback(PopupKind kind)
{
    return kind == PopupKind::Switch || kind == PopupKind::Dimmer || kind == PopupKind::Fan;
}

// Popup kinds that can save a list of switch timers.
bool editsTimers(PopupKind kind)
{
    return kind == PopupKind::Switch || kind == PopupKind::Dimmer || kind == PopupKind::Shutter;
}

// Anything above 0 counts as on, so the tap turns it off.
bool isOn(const SmartObject &object)
{
    // An object with no display value counts as off, so a tap on it writes 1.
    return object.displayValue().value_or(0) > 0;
}

} // namespace

ObjectActions::ObjectActions(GatewayClient &client, LiveValueStore &store, ProjectConfig project, ObjectActionHost &host,
                             Timing timing, QObject *parent)
    : QObject(parent), m_client(client), m_store(store), m_project(std::move(project)), m_host(host), m_timing(timing)
{
}

ObjectActions::ObjectActions(GatewayClient &client, LiveValueStore &store, ProjectConfig project, ObjectActionHost &host,
                             QObject *parent)
    : ObjectActions(client, store, std::move(project), host, Timing(), parent)
{
}

void ObjectActions::setProject(const ProjectConfig &project)
{
    m_project = project;
}

// Returns the first top-level page the host does not hide; with none, the tap opens no default
// panel.
std::optional<QString> ObjectActions::defaultPanelId() const
{
    for (const NavigationPage &page : m_project.navigationPages()) {
        if (!page.isSubPage() && !m_host.isPageHidden(page.id()))
            return page.id();
    }
    return std::nullopt;
}

void ObjectActions::handleObjectTap(const SmartObject &object)
{
    // The page list is searched only when the object asks for the default panel.
    const std::optional<QString> defaultPanel = object.opensDefaultPanel() ? defaultPanelId() : std::nullopt;
    perform(object, decideObjectTap(object, defaultPanel));
}

void ObjectActions::perform(const SmartObject &object, const TapOutcome &outcome)
{
    // Navigation happens locally before the broadcast, so a failed broadcast cannot stop the page
    // change.
    std::visit(Overloaded{
                   [&](const tap::Navigate &navigate) {
                       m_host.navigateToPage(navigate.pageId);
                       if (navigate.toAllClients)
                           broadcastNavigation(object.id(), navigate.pageId);
                   },
                   [&](const tap::OpenPopup &popup) { openPopup(object, popup.kind); },
                   [&](const tap::ToggleKnx &) { toggleKnx(object); },
                   [&](const tap::ToggleZigbee &) { toggleZigbee(object); },
                   [&](const tap::ToggleHue &) { toggleHue(object); },
                   [&](const tap::ToggleLutron &) { toggleLutron(object); },
                   [&](const tap::RunCan &can) {
                       // Each command lambda captures the client pointer and copies of the action
                       // and id, so it does not depend on `object` or the outcome staying alive.
                       GatewayClient *client = &m_client;
                       const QString objectId = object.id();
                       runCommand([client, can, objectId] {
                           return client->runCanAction(can.action.canCommandId, can.action.value, objectId);
                       });
                   },
                   [&](const tap::GoBack &) { m_host.goBackToPreviousPage(); },
                   [&](const tap::RunUiCommand &ui) {
                       GatewayClient *client = &m_client;
                       const QString objectId = object.id();
                       // The request id is made once, before the command runs. It is the device
                       // id, a dash and the clock's microseconds.
                       const QString requestId = newUiCommandRequestId();
                       runCommand([client, ui, objectId, requestId] {
                           return client->runUiCommand(ui.command.commandId, ui.command.parameters, objectId, requestId);
                       });
                   },
                   [&](const tap::RunNetwork &network) {
                       GatewayClient *client = &m_client;
                       const QString objectId = object.id();
                       runCommand([client, network, objectId] {
                           return client->runNetworkAction(network.action.commandId, network.action.parameters, objectId);
                       });
                   },
                   [&](const tap::RunModbus &modbus) {
                       GatewayClient *client = &m_client;
                       const QString objectId = object.id();
                       runCommand([client, modbus, objectId] {
                           return client->runModbusAction(modbus.action.identifier, modbus.action.isRunCommand, objectId,
                                                         modbus.action.value);
                       });
                   },
                   [&](const tap::RunIntegration &integration) {
                       GatewayClient *client = &m_client;
                       const QString objectId = object.id();
                       runCommand([client, integration, objectId] {
                           return client->runIntegrationAction(integration.action.commandId,
                                                              integration.action.parameters, objectId);
                       });
                   },
                   [&](const tap::SendKnx &send) {
                       GatewayClient *client = &m_client;
                       // Goes through `writeKnxOrFail`, so a refused write is shown to the user
                       // instead of being dropped.
                       runCommand([client, send] { return writeKnxOrFail(*client, send.dpt, send.groupAddress, send.value); });
                   },
                   [&](const tap::ShowMessage &message) { m_host.showMessage(message.text); },
                   [](const tap::Nothing &) {},
               },
               outcome);
}

void ObjectActions::openPopup(const SmartObject &object, PopupKind kind)
{
    PopupRequest request;
    request.kind = kind;
    // The popup gets the store's current copy, which may be newer than the tapped one.
    request.object = liveCopyOf(object);
    if (takesValueCallback(kind)) {
        // The callbacks hold a QPointer, so a popup that outlives this object calls nothing.
        QPointer<ObjectActions> self = this;
        const QString pageId = object.pageId();
        const QString objectId = object.id();
        request.onValue = [self, pageId, objectId](double value) {
            if (self)
                self->applyPopupValue(pageId, objectId, value);
        };
    }
    if (editsTimers(kind)) {
        QPointer<ObjectActions> self = this;
        const QString objectId = object.id();
        request.onTimersSaved = [self, objectId](const QList<SwitchScheduleTimer> &timers) {
            if (self)
                self->applyPopupTimers(objectId, timers);
        };
    }
    m_host.openPopup(request);
}

void ObjectActions::applyPopupTimers(const QString &objectId, const QList<SwitchScheduleTimer> &timers)
{
    // The same path as a timer update from the stream, so every copy of the
    // object (on any page) shows the saved list before the stream says it.
    QJsonArray list;
    for (const SwitchScheduleTimer &timer : timers)
        list.append(timer.toJson());
    // Builds the same JSON array a stream timer event carries and feeds it to the store's event
    // handler.
    m_store.applySwitchScheduleTimersEvent(objectId, list);
}

void ObjectActions::applyPopupValue(const QString &pageId, const QString &objectId, double value)
{
    // Looked up again: the live copy may have changed while the popup was open.
    if (const auto current = liveObjectOnPage(pageId, objectId))
        m_store.replaceObject(current->withLiveValue(value, std::nullopt));
}

void ObjectActions::toggleKnx(const SmartObject &object)
{
    // A tap while an earlier write is still pending is ignored, so quick taps do not queue
    // opposite writes.
    if (m_store.isWritePending(object.id()))
        return;
    const SmartObject before = liveCopyOf(object);
    const int newValue = isOn(before) ? 0 : 1;
    // Objects of type "switch" are always written as 1.001; other objects use their own datapoint
    // type, normalized, or an empty one when none is set.
    const QString dpt = before.type() == QLatin1String("switch") ? QStringLiteral("1.001")
                                                                 : normalizeDpt(before.knxDataType().value_or(QString()));
    const QString groupAddress = before.groupAddress().value_or(QString());
    GatewayClient *client = &m_client;
    // The pending mark is cleared as soon as the gateway answers.
    runOptimistic(
        before, newValue,
        [client, dpt, groupAddress, newValue] { return writeKnxOrFail(*client, dpt, groupAddress, QJsonValue(newValue)); },
        PendingMark::UntilFinished);
}

void ObjectActions::toggleZigbee(const SmartObject &object)
{
    if (m_store.isWritePending(object.id()))
        return;
    const SmartObject before = liveCopyOf(object);
    const auto &targets = m_project.zigbeeTargets();
    // The target is found by the object's group address. When it is missing, the user gets a
    // message and the shown value stays untouched.
    const auto target = targets.constFind(before.groupAddress().value_or(QString()));
    if (target == targets.constEnd()) {
        m_host.showMessage(labelOr(before, QStringLiteral("Switch")) + QStringLiteral(" is not linked to a configured Zigbee device."));
        return;
    }
    const int newValue = isOn(before) ? 0 : 1;
    const QString deviceId = target->ieeeAddr();
    const int channel = target->channel();
    GatewayClient *client = &m_client;
    runOptimistic(
        before, newValue, [client, deviceId, newValue, channel] { return client->writeZigbeeSwitch(deviceId, newValue > 0, channel); },
        PendingMark::UntilSettled);
}

void ObjectActions::toggleHue(const SmartObject &object)
{
    if (m_store.isWritePending(object.id()))
        return;
    const SmartObject before = liveCopyOf(object);
    GatewayClient *client = &m_client;
    // Hue is sent a toggle command; the shown value is only a guess from the current display
    // value.
    runOptimistic(
        before, isOn(before) ? 0 : 1,
        [client, before] { return runHueCommand(*client, before, QStringLiteral("hue-light-toggle")); },
        PendingMark::UntilSettled);
}

void ObjectActions::toggleLutron(const SmartObject &object)
{
    if (m_store.isWritePending(object.id()))
        return;
    const SmartObject before = liveCopyOf(object);
    // Lutron has no toggle, so on means level 100 and off means level 0.
    const int newLevel = isOn(before) ? 0 : 100;
    GatewayClient *client = &m_client;
    runOptimistic(
        before, newLevel,
        [client, before, newLevel] {
            return runLutronCommand(*client, before, QStringLiteral("lutron-set-level"), QJsonValue(newLevel));
        },
        PendingMark::UntilSettled);
}

void ObjectActions::handleSwitchPressStart(const SmartObject &object)
{
    // Objects that do not use press and release ignore both events.
    if (!usesPressReleaseSwitch(object))
        return;
    // Only the press shows the non-KNX message, and the release returns silently, so one press
    // gives one message.
    if (object.protocol() != QLatin1String("KNX")) {
        m_host.showMessage(labelOr(object, QStringLiteral("Switch")) + QStringLiteral(" is not a KNX control."));
        return;
    }
    // The plan is built from the live copy. A plan without a press step sends nothing.
    if (const auto press = getSwitchCommandPlan(liveCopyOf(object)).press)
        sendSwitchCommand(object, *press);
}

void ObjectActions::handleSwitchPressEnd(const SmartObject &object)
{
    if (!usesPressReleaseSwitch(object) || object.protocol() != QLatin1String("KNX"))
        return;
    if (const auto release = getSwitchCommandPlan(liveCopyOf(object)).release)
        sendSwitchCommand(object, *release);
}

void ObjectActions::sendSwitchCommand(const SmartObject &object, const SwitchCommand &command)
{
    const QString groupAddress = object.groupAddress().value_or(QString());
    if (groupAddress.isEmpty())
        return;
    const double value = command.value.isBool() ? (command.value.toBool() ? 1 : 0) : command.value.toDouble();
    const QString dpt = command.dpt;
    GatewayClient *client = &m_client;
    // Press and release follow the finger, not the device: a second press
    // while the first is on its way is a real second press.
    runOptimistic(
        liveCopyOf(object), value,
        [client, dpt, groupAddress, value] { return writeKnxOrFail(*client, dpt, groupAddress, QJsonValue(value)); },
        PendingMark::None);
}

SmartObject ObjectActions::liveCopyOf(const SmartObject &object) const
{
    // When the store has no copy on the object's page, the object as given is used.
    return liveObjectOnPage(object.pageId(), object.id()).value_or(object);
}

std::optional<SmartObject> ObjectActions::liveObjectOnPage(const QString &pageId, const QString &objectId) const
{
    // The page's objects are scanned in order, and the first with a matching id is returned.
    const QList<SmartObject> objects = m_store.pageObjects(pageId);
    for (const SmartObject &candidate : objects) {
        if (candidate.id() == objectId)
            return candidate;
    }
    return std::nullopt;
}

QString ObjectActions::newUiCommandRequestId()
{
    return m_client.deviceId() + QLatin1Char('-') + QString::number(m_client.context().clock->microsecondsSinceEpoch());
}

QCoro::Task<> ObjectActions::runOptimistic(SmartObject before, double shownValue, Command command, PendingMark mark)
{
    const QString objectId = before.id();
    // With `None` no pending mark is set, so `toggleKnx` and the other guards never block on these
    // writes.
    if (mark != PendingMark::None)
        m_store.beginWrite(objectId);
    // The new value is shown before the command runs; `before` is kept to undo it on failure.
    m_store.replaceObject(before.withLiveValue(shownValue, std::nullopt));

    // If this object was destroyed while the command ran, nothing more touches the store or the
    // host, including the pending mark.
    QPointer<ObjectActions> self = this;
    const std::optional<Failure> failure = co_await attempt(std::move(command));
    if (!self)
        co_return;
    if (failure) {
        // After a lost session the value stays as shown: the renewed
        // session's live data corrects it, and the command may well have
        // reached the device.
        if (!failure->sessionExpired)
            m_store.replaceObject(before);
        // Reported whether or not the value was restored, so a lost session still reaches the
        // host.
        report(*failure);
    }
    // `UntilFinished` ends the mark now. `UntilSettled` keeps taps blocked for `integrationSettle`
    // after the answer.
    if (mark == PendingMark::UntilFinished) {
        m_store.endWrite(objectId);
    } else if (mark == PendingMark::UntilSettled) {
        LiveValueStore *store = &m_store;
        // The timer's context is `this`, so the timer is dropped if this object goes away first.
        QTimer::singleShot(m_timing.integrationSettle, this, [store, objectId] { store->endWrite(objectId); });
    }
}

QCoro::Task<> ObjectActions::runCommand(Command command)
{
    QPointer<ObjectActions> self = this;
    // Nothing is shown in advance here; only a failure is handled, and only while this object
    // still exists.
    const std::optional<Failure> failure = co_await attempt(std::move(command));
    if (self && failure)
        report(*failure);
}

QCoro::Task<> ObjectActions::broadcastNavigation(QString objectId, QString pageId)
{
    // The other panels' navigation is a courtesy; this panel has already
    // navigated, so a failure here changes nothing for the user.
    try {
        // Any std::exception is swallowed; other exception types are not caught.
        co_await m_client.broadcastNavigate(objectId, pageId);
    } catch (const std::exception &) {
    }
}

// Turns the command's outcome into no value on success or a Failure on error. A lost session is
// caught first and marked as expired with no text. Transport errors are logged with their detail,
// while the user sees the fixed unreachable text. Any other std::exception shows its `what()`.
QCoro::Task<std::optional<ObjectActions::Failure>> ObjectActions::attempt(Command command)
{
    try {
        co_await command();
    } catch (const GatewayAuthException &) {
        co_return Failure{true, {}};
    } catch (const GatewayException &error) {
        co_return Failure{false, error.message()};
    } catch (const TimeoutError &error) {
        co_return Failure{false, error.text()};
    } catch (const HttpTransportError &error) {
        qDebug().noquote() << QStringLiteral("Command failed: ") + error.text();
        co_return Failure{false, kGatewayUnreachableText};
    } catch (const std::exception &error) {
        co_return Failure{false, QString::fromUtf8(error.what())};
    }
    co_return std::nullopt;
}

void ObjectActions::report(const Failure &failure)
{
    // An expired session goes to the host's session handling and never shows the empty text.
    if (failure.sessionExpired)
        m_host.handleSessionExpired();
    else
        m_host.showMessage(failure.text);
}

} // namespace tamsorel
