#pragma once

#include "screens/popups/popup_context.h"

#include <QList>
#include <QPointer>

class QDialog;

namespace tamsorel {

class ControlPopup;

// Opens the control popup of a tapped device: one function per popup kind,
// so each popup replaces exactly its own function when it lands. Until then
// the user is told which control is missing. Owned by the dashboard; every
// popup still open is closed when it goes.
class DashboardDevicePopups {
public:
    DashboardDevicePopups(GatewayClient &client, const LiveValueStore &liveValues, ObjectActionHost &host);
    ~DashboardDevicePopups();
    DashboardDevicePopups(const DashboardDevicePopups &) = delete;
    DashboardDevicePopups &operator=(const DashboardDevicePopups &) = delete;

    void open(const PopupRequest &request);
    // Rejects every popup that is still open.
    void closeAll();
    int openCount() const;

private:
    // Shows the popup over the current screen and keeps it until it closes.
    void show(QDialog *popup, const PopupContext &context);
    // A control popup also hands an expired session to the dashboard.
    void showControl(ControlPopup *popup, const PopupContext &context);

    void openSwitchPopup(const PopupContext &context);
    void openDimmerPopup(const PopupContext &context);
    void openRgbPopup(const PopupContext &context);
    void openShutterPopup(const PopupContext &context);
    void openHvacPopup(const PopupContext &context);
    void openFanPopup(const PopupContext &context);
    void openCameraPopup(const PopupContext &context);
    void openZigbeeLightPopup(const PopupContext &context);
    void openHueLightPopup(const PopupContext &context);
    void openHueLevelPopup(const PopupContext &context);
    void openLutronLevelPopup(const PopupContext &context);
    void openLutronShutterPopup(const PopupContext &context);

    GatewayClient &m_client;
    const LiveValueStore &m_liveValues;
    ObjectActionHost &m_host;
    QList<QPointer<QDialog>> m_open;
};

} // namespace tamsorel
