#pragma once

#include "models/smart_object.h"
#include "screens/popups/popup_button.h"

#include <QList>

#include <functional>

namespace tamsorel {

class ControlPopup;
class GatewayClient;
class LiveValueStore;

// Where a popup's "Configure Time" finds the object's newest timers and
// leaves a saved list. Both may be empty (a popup opened on its own).
struct TimerScheduleLink {
    const LiveValueStore *liveValues = nullptr;
    std::function<void(const QList<SwitchScheduleTimer> &)> onSaved;
};

// "Configure Time" of the switch, dimmer and shutter popups: opens the
// timer editor over its popup with the newest timers of the object, and
// keeps the list the gateway saved.
class ConfigureTimeButton final : public PopupButton {
    Q_OBJECT
public:
    ConfigureTimeButton(ControlPopup *popup, const SmartObject &object, GatewayClient &client,
                        TimerScheduleLink link, bool shutterMode);

    const QList<SwitchScheduleTimer> &timers() const { return m_timers; }
    void openEditor();

private:
    ControlPopup *m_popup;
    QString m_objectId;
    QString m_label;
    GatewayClient &m_client;
    TimerScheduleLink m_link;
    bool m_shutterMode;
    QList<SwitchScheduleTimer> m_timers;
};

} // namespace tamsorel
