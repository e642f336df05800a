/*
 * Turns a popup request into the right popup and keeps track of the popups it has shown. open()
 * builds a PopupContext from the dashboard's client, live values, action host, the current root
 * navigator and the request, then switches on the request's kind to one opener. Every opener but
 * the camera one creates a ControlPopup subclass and passes it to showControl, which wires the
 * session-expired handler to the host before show() puts it on the navigator's overlay and records
 * it in m_open. The entries are QPointers, so a popup destroyed elsewhere turns null; show()
 * prunes those, and openCount and closeAll skip them.
 */
#include "screens/popups/dashboard_device_popups.h"

#include "screens/popups/camera_fullscreen_view.h"
#include "screens/popups/dimmer_popup.h"
#include "screens/popups/fan_popup.h"
#include "screens/popups/hue_light_popup.h"
#include "screens/popups/hvac_popup.h"
#include "screens/popups/integration_level_popup.h"
#include "screens/popups/lutron_shutter_popup.h"
#include "screens/popups/rgb_popup.h"
#include "screens/popups/shutter_popup.h"
#include "screens/popups/switch_popup.h"
#include "screens/popups/zigbee_light_popup.h"
#include "screens/root_navigator.h"
#include "services/live/live_value_store.h"

#include <QDialog>

#include <algorithm>
#include <utility>

namespace tamsorel {

namespace {
// Bundles the context's live values with its timers-saved callback, for the popups that can open a
// time schedule: switch, dimmer and shutter.
TimerScheduleLink scheduleLink(const PopupContext &context)
{
    return TimerScheduleLink{&context.liveValues, context.onTimersSaved};
}
} // namespace

DashboardDevicePopups::DashboardDevicePopups(GatewayClient &client, const LiveValueStore &liveValues,
                                             ObjectActionHost &host)
    : m_client(client), m_liveValues(liveValues), m_host(host)
{
}

DashboardDevicePopups::~DashboardDevicePopups()
{
    closeAll();
}

void DashboardDevicePopups::closeAll()
{
    // std::exchange empties m_open before any popup is touched, so the loop walks its own copy and
    // nothing that reject() or delete sets off can change the list being iterated.
    const QList<QPointer<QDialog>> open = std::exchange(m_open, {});
    for (const QPointer<QDialog> &popup : open) {
        // The popup refers to the dashboard's client and values: it must
        // not outlive them, so it goes now rather than at the next turn.
        if (popup) {
            // reject() goes through done(), so overrides such as HvacPopup::done cancel their
            // pending work before the object is deleted.
            popup->reject();
            delete popup;
        }
    }
}

int DashboardDevicePopups::openCount() const
{
    // Counts only popups that still exist; destroyed ones stay in m_open as null QPointers until
    // the next show() prunes them.
    return int(std::count_if(m_open.cbegin(), m_open.cend(), [](const QPointer<QDialog> &popup) { return !popup.isNull(); }));
}

void DashboardDevicePopups::show(QDialog *popup, const PopupContext &context)
{
    // Pruned on every show, so the list does not grow with each popup opened over the dashboard's
    // lifetime.
    m_open.removeIf([](const QPointer<QDialog> &open) { return open.isNull(); });
    // With no navigator there is nowhere to show the popup; it was created with new and no parent
    // by the opener, so it is deleted here.
    if (!context.navigator) {
        delete popup;
        return;
    }
    m_open.append(popup);
    context.navigator->showOverlay(popup);
}

void DashboardDevicePopups::showControl(ControlPopup *popup, const PopupContext &context)
{
    // Captures the host's address, not the context: the context is a local of open() and is gone
    // by the time a write reports an expired session.
    ObjectActionHost *host = &context.host;
    popup->setSessionExpiredHandler([host] { host->handleSessionExpired(); });
    show(popup, context);
}

void DashboardDevicePopups::open(const PopupRequest &request)
{
    // RootNavigator::current() is looked up per request, so the popup goes over whichever screen
    // is current at the tap; it may be null, which show() and openCameraPopup check.
    const PopupContext context{m_client,       m_liveValues,    m_host, RootNavigator::current(), request.object,
                               request.onValue, request.onTimersSaved};
    // Each case returns the call to a void opener; a kind not listed here opens nothing.
    switch (request.kind) {
    case PopupKind::Switch:
        return openSwitchPopup(context);
    case PopupKind::Dimmer:
        return openDimmerPopup(context);
    case PopupKind::Rgb:
        return openRgbPopup(context);
    case PopupKind::Shutter:
        return openShutterPopup(context);
    case PopupKind::Hvac:
        return openHvacPopup(context);
    case PopupKind::Fan:
        return openFanPopup(context);
    case PopupKind::Camera:
        return openCameraPopup(context);
    case PopupKind::ZigbeeLight:
        return openZigbeeLightPopup(context);
    case PopupKind::HueLight:
        return openHueLightPopup(context);
    case PopupKind::HueLevel:
        return openHueLevelPopup(context);
    case PopupKind::LutronLevel:
        return openLutronLevelPopup(context);
    case PopupKind::LutronShutter:
        return openLutronShutterPopup(context);
    }
}

void DashboardDevicePopups::openSwitchPopup(const PopupContext &context)
{
    // Switch and dimmer popups get onValue so the page follows the level, plus the schedule link
    // for their timer editor.
    showControl(new SwitchPopup(context.object, context.client, context.onValue, scheduleLink(context)), context);
}

void DashboardDevicePopups::openDimmerPopup(const PopupContext &context)
{
    showControl(new DimmerPopup(context.object, context.client, context.onValue, scheduleLink(context)), context);
}

void DashboardDevicePopups::openRgbPopup(const PopupContext &context)
{
    showControl(new RgbPopup(context.object, context.client), context);
}

void DashboardDevicePopups::openShutterPopup(const PopupContext &context)
{
    showControl(new ShutterPopup(context.object, context.client, scheduleLink(context)), context);
}

void DashboardDevicePopups::openHvacPopup(const PopupContext &context)
{
    showControl(new HvacPopup(context.object, context.client), context);
}

void DashboardDevicePopups::openFanPopup(const PopupContext &context)
{
    showControl(new FanPopup(context.object, context.client, context.onValue), context);
}

void DashboardDevicePopups::openCameraPopup(const PopupContext &context)
{
    // The camera view is not a ControlPopup and is not added to m_open, so closeAll and openCount
    // do not see it; without a navigator nothing opens.
    if (context.navigator)
        CameraFullscreenView::open(*context.navigator, context.object, &context.client);
}

void DashboardDevicePopups::openZigbeeLightPopup(const PopupContext &context)
{
    // The light popups receive the live store's system value map, from which they read their
    // starting state.
    showControl(new ZigbeeLightPopup(context.object, context.client, context.liveValues.systemValues()), context);
}

void DashboardDevicePopups::openHueLightPopup(const PopupContext &context)
{
    showControl(new HueLightPopup(context.object, context.client, context.liveValues.systemValues()), context);
}

void DashboardDevicePopups::openHueLevelPopup(const PopupContext &context)
{
    // Hue and Lutron levels share one popup class, told apart only by the Protocol value.
    showControl(new IntegrationLevelPopup(IntegrationLevelPopup::Protocol::Hue, context.object, context.client),
                context);
}

void DashboardDevicePopups::openLutronLevelPopup(const PopupContext &context)
{
    showControl(
        new IntegrationLevelPopup(IntegrationLevelPopup::Protocol::Lutron, context.object, context.client), context);
}

void DashboardDevicePopups::openLutronShutterPopup(const PopupContext &context)
{
    showControl(new LutronShutterPopup(context.object, context.client), context);
}

} // namespace tamsorel
