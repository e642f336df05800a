#pragma once

#include "models/smart_object.h"

#include <QString>

#include <functional>

namespace tamsorel {

// The control popups a tap can open.
enum class PopupKind {
    Dimmer,
    Switch,
    Hvac,
    Rgb,
    Shutter,
    Fan,
    Camera,
    ZigbeeLight,
    HueLight,
    HueLevel,
    LutronLevel,
    LutronShutter,
};

// What the screen needs to open a popup. `object` is the object's current
// live copy; `onValue` is set only for the popups whose value the dashboard
// shows at once (switch, dimmer, fan) and puts a popup's new value into the
// live copy.
struct PopupRequest {
    PopupKind kind = PopupKind::Switch;
    SmartObject object;
    std::function<void(double)> onValue;
    // Set for the popups that edit weekly timers (switch, dimmer, shutter):
    // puts a list the gateway saved into the object's live copies at once.
    std::function<void(const QList<SwitchScheduleTimer> &)> onTimersSaved;
};

// The dashboard as object actions see it: navigation, popups, the message
// bar and the session. Object actions never draw anything themselves.
class ObjectActionHost {
public:
    virtual ~ObjectActionHost() = default;

    virtual void navigateToPage(const QString &pageId) = 0;
    virtual void goBackToPreviousPage() = 0;
    virtual void openPopup(const PopupRequest &request) = 0;
    // A transient message at the bottom of the screen.
    virtual void showMessage(const QString &text) = 0;
    // The gateway no longer accepts the session: renew it or sign in again.
    virtual void handleSessionExpired() = 0;
    // Pages a remote UI command has hidden are never a default panel.
    virtual bool isPageHidden(const QString &pageId) const = 0;
};

} // namespace tamsorel
