/*
 * Routes a device popup request to the function for its PopupKind. Each of those functions shows
 * the host a message that the control is not available, built from the tapped object's label. The
 * anonymous helper keeps that message path in one place, and notAvailableText can also be called
 * on its own.
 */
#include "dashboard_device_popups.h"

namespace tamsorel {

namespace {

// Shared body of every open*Popup function: the host's showMessage decides how the text reaches
// the user.
void tellNotAvailable(const PopupRequest &request, ObjectActionHost &host)
{
    host.showMessage(DashboardDevicePopups::notAvailableText(request.object));
}

} // namespace

// Builds the text from the label or a fallback subject, so "Kitchen" gives "Kitchen: this control
// is not available yet". A label of only spaces is replaced by the fallback, while any other label
// is used untrimmed, so " Lamp " keeps its spaces.
QString DashboardDevicePopups::notAvailableText(const SmartObject &object)
{
    // An unlabelled object still needs a subject for the sentence.
    const QString label = object.label().trimmed().isEmpty() ? QStringLiteral("This control") : object.label();
    return label + QStringLiteral(": this control is not available yet");
}

void DashboardDevicePopups::open(const PopupRequest &request, ObjectActionHost &host)
{
    // There is no default branch, so a value outside these twelve cases falls out of the switch
    // and shows nothing.
    switch (request.kind) {
    case PopupKind::Switch:
        return openSwitchPopup(request, host);
    case PopupKind::Dimmer:
        return openDimmerPopup(request, host);
    case PopupKind::Rgb:
        return openRgbPopup(request, host);
    case PopupKind::Shutter:
        return openShutterPopup(request, host);
    case PopupKind::Hvac:
        return openHvacPopup(request, host);
    case PopupKind::Fan:
        return openFanPopup(request, host);
    case PopupKind::Camera:
        return openCameraPopup(request, host);
    case PopupKind::ZigbeeLight:
        return openZigbeeLightPopup(request, host);
    case PopupKind::HueLight:
        return openHueLightPopup(request, host);
    case PopupKind::HueLevel:
        return openHueLevelPopup(request, host);
    case PopupKind::LutronLevel:
        return openLutronLevelPopup(request, host);
    case PopupKind::LutronShutter:
        return openLutronShutterPopup(request, host);
    }
}

// Like every open*Popup function below, this has no dialog of its own and only reports the
// object's control as not available.
void DashboardDevicePopups::openSwitchPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openDimmerPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openRgbPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openShutterPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openHvacPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openFanPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openCameraPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openZigbeeLightPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openHueLightPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openHueLevelPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openLutronLevelPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

void DashboardDevicePopups::openLutronShutterPopup(const PopupRequest &request, ObjectActionHost &host)
{
    tellNotAvailable(request, host);
}

} // namespace tamsorel
