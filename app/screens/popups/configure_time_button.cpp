/*
 * A popup button that opens SwitchTimerEditorDialog as a child of its ControlPopup. It holds a
 * copy of the object's timers taken when it was built, and refreshes that copy from the live value
 * store before each opening. When the editor reports a saved list, the button replaces its copy
 * with it and passes the list on to the link's onSaved.
 */
#include "screens/popups/configure_time_button.h"

#include "screens/popups/control_popup.h"
#include "screens/popups/switch_timer_editor_dialog.h"
#include "services/live/live_value_store.h"

#include <QPointer>

namespace tamsorel {

ConfigureTimeButton::ConfigureTimeButton(ControlPopup *popup, const SmartObject &object, GatewayClient &client,
                                         TimerScheduleLink link, bool shutterMode)
    : PopupButton(QStringLiteral("Configure Time"), Shape::State, popup), m_popup(popup), m_objectId(object.id()),
      m_label(object.label()), m_client(client), m_link(std::move(link)), m_shutterMode(shutterMode),
      m_timers(object.switchScheduleTimers())
{
    setObjectName(QStringLiteral("configure-time"));
    setSymbol(PopupIcon::Clock);
    connect(this, &QAbstractButton::clicked, this, &ConfigureTimeButton::openEditor);
}

void ConfigureTimeButton::openEditor()
{
    // The stream may have brought newer timers since the popup opened.
    if (m_link.liveValues) {
        // When the store has no such object, the copy is kept as it is.
        if (const auto object = m_link.liveValues->object(m_objectId))
            m_timers = object->switchScheduleTimers();
    }
    QPointer<ConfigureTimeButton> self(this);
    // Copied so the lambda holds the handler itself and can still call it after the button is
    // gone. The button is reached only through the guard.
    const auto onSaved = m_link.onSaved;
    SwitchTimerEditorDialog::Inputs inputs{m_objectId, m_label, m_timers, m_shutterMode, m_link.liveValues,
                                           [self, onSaved](const QList<SwitchScheduleTimer> &saved) {
                                               if (self)
                                                   self->m_timers = saved;
                                               if (onSaved)
                                                   onSaved(saved);
                                           }};
    // openChild rejects any child that is already open before it shows this one.
    m_popup->openChild(new SwitchTimerEditorDialog(std::move(inputs), m_client));
}

} // namespace tamsorel
