#pragma once

#include "screens/popups/control_popup.h"
#include "services/actions/switch_timer_draft.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace tamsorel {

class GatewayClient;
class LiveValueStore;
class PopupButton;
class ProgressRing;

// Edits one object's weekly timers day by day and saves the whole list to
// the gateway. Nothing is sent before "Save Changes"; a refused save keeps
// every edit so the user can try again. Timers changed elsewhere while the
// editor is open are shown at once when nothing was edited yet, and never
// replace the user's edits.
class SwitchTimerEditorDialog final : public ControlPopup {
    Q_OBJECT
public:
    // The "= {}" lets callers leave out what they do not need.
    struct Inputs {
        QString objectId = {};
        QString label = {};
        QList<SwitchScheduleTimer> timers = {};
        bool shutterMode = false;
        // The newest timers of the object arrive here; may be none.
        const LiveValueStore *liveValues = nullptr;
        // Receives the list as the gateway saved it.
        std::function<void(const QList<SwitchScheduleTimer> &)> onSaved = {};
    };

    SwitchTimerEditorDialog(Inputs inputs, GatewayClient &client, QWidget *parent = nullptr);
    ~SwitchTimerEditorDialog() override;

    const SwitchTimerDraft &draft() const { return m_draft; }
    bool isSaving() const { return m_saving; }
    QString noticeText() const;

    void selectDay(const QString &code);
    QCoro::Task<> save();
    // A list from the live event stream (or another copy of the object).
    void takeOutsideList(const QList<SwitchScheduleTimer> &timers);

    static const QString kSaveFailed;

protected:
    // Edits are only ever dropped by the close button.
    bool closesOnBackdropTap() const override { return false; }

private:
    // Runs a change of the list, then shows the selected day again.
    void edit(const std::function<void()> &change);
    void rebuildList();
    void refreshTools();
    void followLiveValues();

    Inputs m_inputs;
    GatewayClient &m_client;
    SwitchTimerDraft m_draft;
    bool m_saving = false;

    QList<PopupButton *> m_dayChips;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_notice = nullptr;
    PopupButton *m_add = nullptr;
    PopupButton *m_copy = nullptr;
    PopupButton *m_paste = nullptr;
    PopupButton *m_deleteAll = nullptr;
    PopupButton *m_save = nullptr;
    ProgressRing *m_spinner = nullptr;
};

} // namespace tamsorel
