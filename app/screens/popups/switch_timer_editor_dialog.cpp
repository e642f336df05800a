/*
 * Edits one object's weekly switch timers in a dialog. Day chips choose a day, the list shows that
 * day's timers as SwitchTimerRow widgets, and footer tools add, copy, paste and delete. Every edit
 * goes into the SwitchTimerDraft, and edits that add or remove rows rebuild the list through edit
 * and rebuildList. Changes from the live value store are merged through takeOutsideList, which
 * either adopts them or keeps local edits and shows a notice. save writes the draft to the
 * gateway; on success it hands back the saved list and closes, and on failure it keeps everything
 * for another try.
 */
#include "screens/popups/switch_timer_editor_dialog.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/switch_timer_row.h"
#include "screens/widgets/progress_ring.h"
#include "services/gateway/gateway_client.h"
#include "services/live/live_value_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tamsorel {

using namespace popup_palette;

// Error text set when the gateway returns no saved list.
const QString SwitchTimerEditorDialog::kSaveFailed =
    QStringLiteral("Could not save - check the connection and try again.");

namespace {
const QColor kDeleteRed = QColor(0xD9, 0x3F, 0x45);

// Builds a footer pill button whose tooltip repeats its text; PopupIcon::None leaves it without a
// symbol.
PopupButton *tool(const QString &text, const QString &name, PopupIcon icon = PopupIcon::None)
{
    auto *button = new PopupButton(text, PopupButton::Shape::Pill);
    button->setObjectName(name);
    button->setToolTip(text);
    if (icon != PopupIcon::None)
        button->setSymbol(icon);
    return button;
}
} // namespace

// An empty or blank label falls back to "Object" in the title.
SwitchTimerEditorDialog::SwitchTimerEditorDialog(Inputs inputs, GatewayClient &client, QWidget *parent)
    : ControlPopup(QStringLiteral("Configure Time - ") +
                       (inputs.label.trimmed().isEmpty() ? QStringLiteral("Object") : inputs.label),
                   560, parent),
      m_inputs(std::move(inputs)), m_client(client), m_draft(m_inputs.timers, m_inputs.shutterMode)
{
    setObjectName(QStringLiteral("switch-timer-editor"));
    setTitleIcon(PopupIcon::Clock);

    auto *days = new QHBoxLayout;
    days->setSpacing(6);
    // One chip per day code, in the order of dayCodes(); rebuildList relies on m_dayChips keeping
    // that same order to mark the selected chip.
    for (const QString &code : SwitchTimerDraft::dayCodes()) {
        auto *chip = new PopupButton(SwitchTimerDraft::dayName(code), PopupButton::Shape::Pill);
        chip->setObjectName(QStringLiteral("day-") + code);
        chip->setFill(kAccent);
        chip->setMinimumWidth(52);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(chip, &QAbstractButton::clicked, this, [this, code] { selectDay(code); });
        days->addWidget(chip, 1);
        m_dayChips.append(chip);
    }
    body()->addLayout(days);

    m_list = new QWidget;
    m_list->setStyleSheet(SwitchTimerRow::listStyleSheet());
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    body()->addWidget(m_list);

    m_notice = makeLabel(QString(), 12, QFont::Normal, kLightBlue);
    m_notice->setObjectName(QStringLiteral("timer-notice"));
    m_notice->setWordWrap(true);
    m_notice->hide();
    body()->addWidget(m_notice);

    m_add = tool(QStringLiteral("Add"), QStringLiteral("timer-add"), PopupIcon::Plus);
    m_copy = tool(QStringLiteral("Copy day"), QStringLiteral("timer-copy-day"));
    m_paste = tool(QStringLiteral("Paste day"), QStringLiteral("timer-paste-day"));
    m_deleteAll = tool(QStringLiteral("Delete all"), QStringLiteral("timer-delete-all"));
    m_deleteAll->setForeground(kDeleteRed);
    m_save = new PopupButton(QStringLiteral("Save Changes"), PopupButton::Shape::Filled);
    m_save->setObjectName(QStringLiteral("timer-save"));
    m_save->setToolTip(QStringLiteral("Save Changes"));
    m_save->setFill(kAccent);
    m_save->setFixedHeight(40);
    m_save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_spinner = new ProgressRing(nullptr, 18);
    m_spinner->setObjectName(QStringLiteral("timer-saving"));
    m_spinner->setColor(kText);
    m_spinner->hide();
    // Two rows: on a narrow panel five tools and the save button do not fit
    // on one line at a size a finger can hit.
    auto *tools = new QHBoxLayout;
    tools->setSpacing(6);
    for (PopupButton *button : {m_add, m_copy, m_paste, m_deleteAll})
        tools->addWidget(button, 1);
    footer()->addLayout(tools);
    auto *saveRow = new QHBoxLayout;
    saveRow->setSpacing(8);
    saveRow->addStretch(1);
    saveRow->addWidget(m_spinner);
    saveRow->addWidget(m_save);
    footer()->addLayout(saveRow);

    // Add, paste and delete-all change which rows exist, so they go through edit, which rebuilds
    // the list.
    connect(m_add, &QAbstractButton::clicked, this, [this] { edit([this] { m_draft.add(); }); });
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        // Copy leaves the day's timers as they are, so only the tool states are updated, which
        // enables Paste.
        m_draft.copyDay();
        refreshTools();
    });
    connect(m_paste, &QAbstractButton::clicked, this, [this] { edit([this] { m_draft.pasteDay(); }); });
    connect(m_deleteAll, &QAbstractButton::clicked, this, [this] { edit([this] { m_draft.deleteAll(); }); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });

    // Without a store the editor never learns of changes made elsewhere.
    if (m_inputs.liveValues)
        connect(m_inputs.liveValues, &LiveValueStore::changed, this, &SwitchTimerEditorDialog::followLiveValues);
    rebuildList();
}

SwitchTimerEditorDialog::~SwitchTimerEditorDialog() = default;

QString SwitchTimerEditorDialog::noticeText() const
{
    // Once shown the notice stays, so an empty result means it never appeared.
    return m_notice->isVisible() ? m_notice->text() : QString();
}

void SwitchTimerEditorDialog::selectDay(const QString &code)
{
    m_draft.selectDay(code);
    rebuildList();
}

void SwitchTimerEditorDialog::edit(const std::function<void()> &change)
{
    change();
    rebuildList();
}

void SwitchTimerEditorDialog::rebuildList()
{
    // Marks the chip whose code matches the draft's selected day.
    for (int i = 0; i < m_dayChips.size(); ++i)
        m_dayChips[i]->setSelected(SwitchTimerDraft::dayCodes().at(i) == m_draft.selectedDay());

    // Old rows are deleted later rather than at once, so none is freed while an event for it is
    // still being handled.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<SwitchScheduleTimer> timers = m_draft.timersOfSelectedDay();
    if (timers.isEmpty()) {
        auto *empty = makeLabel(QStringLiteral("No timers for ") + SwitchTimerDraft::dayName(m_draft.selectedDay()) +
                                    QStringLiteral(" yet."),
                                14, QFont::Normal, kFaintText);
        empty->setObjectName(QStringLiteral("timer-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(56);
        m_listLayout->addWidget(empty);
        empty->show();
    }
    // Toggle, time and offset changes only update the draft; the row already shows the new value,
    // so nothing is rebuilt.
    for (const SwitchScheduleTimer &timer : timers) {
        auto *row = new SwitchTimerRow(timer, m_draft.isShutterMode());
        connect(row, &SwitchTimerRow::enabledToggled, this, [this](const QString &id) {
            m_draft.toggleEnabled(id);
        });
        connect(row, &SwitchTimerRow::removeRequested, this, [this](const QString &id) {
            // Later: the row that asked is still inside its click.
            QMetaObject::invokeMethod(this, [this, id] { edit([this, id] { m_draft.remove(id); }); },
                                      Qt::QueuedConnection);
        });
        connect(row, &SwitchTimerRow::timeChanged, this,
                [this](const QString &id, SwitchTimerDraft::Side side, const QString &time) {
                    m_draft.setTime(id, side, time);
                });
        connect(row, &SwitchTimerRow::modeChanged, this,
                [this](const QString &id, SwitchTimerDraft::Side side, const QString &mode) {
                    m_draft.setMode(id, side, mode);
                    // A mode change may change the row's height, so the card is laid out again.
                    relayout();
                });
        connect(row, &SwitchTimerRow::offsetChanged, this,
                [this](const QString &id, SwitchTimerDraft::Side side, int minutes) {
                    m_draft.setOffset(id, side, minutes);
                });
        m_listLayout->addWidget(row);
        // Shown now rather than at the next turn, so the card is sized for it.
        row->show();
    }
    refreshTools();
    relayout();
}

void SwitchTimerEditorDialog::refreshTools()
{
    // Copy and Delete all need timers on the selected day; Paste needs something copied, from any
    // day.
    const bool dayHasTimers = !m_draft.timersOfSelectedDay().isEmpty();
    m_copy->setEnabled(dayHasTimers);
    m_paste->setEnabled(m_draft.hasCopy());
    m_deleteAll->setEnabled(dayHasTimers);
    m_save->setEnabled(!m_saving);
    m_save->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Save Changes"));
    m_spinner->setVisible(m_saving);
}

void SwitchTimerEditorDialog::followLiveValues()
{
    // An object missing from the store leaves the draft untouched.
    if (const auto object = m_inputs.liveValues->object(m_inputs.objectId))
        takeOutsideList(object->switchScheduleTimers());
}

void SwitchTimerEditorDialog::takeOutsideList(const QList<SwitchScheduleTimer> &timers)
{
    switch (m_draft.takeOutsideList(timers)) {
    case SwitchTimerDraft::Outside::Same:
        return;
    case SwitchTimerDraft::Outside::Adopted:
        m_notice->setText(QStringLiteral("The timers were changed on another panel; showing the new ones."));
        m_notice->show();
        // The draft now holds the outside list, so the rows are rebuilt from it.
        rebuildList();
        return;
    case SwitchTimerDraft::Outside::KeptEdits:
        m_notice->setText(QStringLiteral(
            "The timers were changed on another panel. Your edits are kept; Save Changes replaces the other ones."));
        m_notice->show();
        // The list itself did not change; only the notice needs room.
        relayout();
        return;
    }
}

QCoro::Task<> SwitchTimerEditorDialog::save()
{
    // A second click while a save is out is ignored, and refreshTools also disables the button.
    if (m_saving)
        co_return;
    m_saving = true;
    setErrorText(QString());
    refreshTools();

    QPointer<SwitchTimerEditorDialog> self(this);
    GatewayClient &client = m_client;
    const QString objectId = m_inputs.objectId;
    // The timers are taken before the wait, so edits made while saving do not change what is sent.
    const QList<SwitchScheduleTimer> timers = m_draft.timers();
    const std::optional<QList<SwitchScheduleTimer>> saved = co_await client.saveSwitchScheduleTimers(objectId, timers);
    if (!self)
        co_return;
    m_saving = false;
    // An empty result from the gateway means the save failed.
    if (!saved) {
        // Everything the user set stays as it is, ready for another try.
        setErrorText(kSaveFailed);
        refreshTools();
        co_return;
    }
    // The saved list comes back through the live values too; the editor is
    // done with them.
    if (m_inputs.liveValues)
        disconnect(m_inputs.liveValues, nullptr, this, nullptr);
    // onSaved receives the list the gateway returned, not the draft.
    if (m_inputs.onSaved)
        m_inputs.onSaved(*saved);
    accept();
}

} // namespace tamsorel
