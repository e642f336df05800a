#pragma once

#include "services/object_actions_host.h"

namespace tamsorel {

// Where a tapped device's control dialog is opened, one function per
// dialog, so each dialog replaces exactly its own function when it lands.
// Until then the user is told which control is missing.
class DashboardDevicePopups {
public:
    static void open(const PopupRequest &request, ObjectActionHost &host);

    static void openSwitchPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openDimmerPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openRgbPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openShutterPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openHvacPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openFanPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openCameraPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openZigbeeLightPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openHueLightPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openHueLevelPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openLutronLevelPopup(const PopupRequest &request, ObjectActionHost &host);
    static void openLutronShutterPopup(const PopupRequest &request, ObjectActionHost &host);

    // "<label>: this control is not available yet".
    static QString notAvailableText(const SmartObject &object);
};

} // namespace tamsorel
