#pragma once

#include "models/smart_object.h"
#include "services/actions/object_actions_host.h"

#include <QPointer>

#include <functional>

namespace tamsorel {

class GatewayClient;
class LiveValueStore;
class RootNavigator;

// What a control popup is opened with. The dashboard that opens a popup
// closes it before it goes, so the references stay valid for the popup's
// whole life.
struct PopupContext {
    // Writes and status reads go here.
    GatewayClient &client;
    // The object's newest live copy: `liveValues.object(object.id())` after
    // each `changed()`.
    const LiveValueStore &liveValues;
    // The message bar, the session's renewal, navigation.
    ObjectActionHost &host;
    // Shows the popup as a modal dialog over the current screen.
    QPointer<RootNavigator> navigator;
    // The object's live copy at the tap.
    SmartObject object;
    // Set for the popups whose value the page shows at once (switch,
    // dimmer, fan): puts the popup's new value into the object's live copy.
    std::function<void(double)> onValue;
    // Set for the popups that edit weekly timers: the saved list goes into
    // the object's live copies at once.
    std::function<void(const QList<SwitchScheduleTimer> &)> onTimersSaved;
};

} // namespace tamsorel
