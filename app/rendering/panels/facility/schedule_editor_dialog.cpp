/*
 * Lists watering programs as editable cards in a scrolling area and saves each edit at once. Every
 * control builds a whole edited copy of the list with a watering_edits helper and passes it to
 * commit. commitTask awaits the save, takes the returned list when there is one, and rebuilds all
 * rows from m_schedules. Because rows are rebuilt after each save, the indices their handlers
 * capture match the list they were drawn from. Start times are chosen in a TimePickerDialog opened
 * through the showDialog callback.
 */
#include "rendering/panels/facility/schedule_editor_dialog.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "rendering/panels/facility/time_picker_dialog.h"
#include "services/facility/watering_edits.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace tamsorel {

namespace {

// makeRow pairs entry d with the d-th code of WateringSchedule::allDays, so both lists must keep
// the same order and length.
const QStringList kDayLabels = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
    QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};

} // namespace

// m_totalMinutes is only displayed, as the run time in each row's footer.
ScheduleEditorDialog::ScheduleEditorDialog(QList<WateringSchedule> schedules, int totalMinutes, Save save,
    ShowDialog showDialog, QWidget *parent)
    : CoverDialog(QSize(720, 680), QColor::fromRgba(0xFF1D2022), parent), m_schedules(std::move(schedules)), m_totalMinutes(totalMinutes), m_save(std::move(save)),
      m_showDialog(std::move(showDialog))
{
    setObjectName(QStringLiteral("schedule-editor"));
    setWindowTitle(QStringLiteral("Programs"));
    // An editor opened on no programs offers one to start from; it is saved
    // with the first change.
    if (m_schedules.isEmpty())
        m_schedules.append(WateringSchedule::create(0));

    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    auto *head = new QHBoxLayout;
    head->addWidget(facility_ui::text(QStringLiteral("Programs"), 22, power_style::kText, QFont::DemiBold), 1);
    auto *close = new PowerPanelButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("schedule-editor-close"));
    close->setFixedSize(52, 52);
    // Close and OK both just accept: every edit has already been saved, so there is nothing left
    // to apply or discard.
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    head->addWidget(close);
    layout->addLayout(head);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Lets a finger or the left mouse button drag the list to scroll it.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);
    scroll->setWidget(content);
    // The area fills what it holds by default; the dialog's own colour shows.
    content->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    layout->addWidget(scroll, 1);

    auto *add = new PowerPanelButton(QStringLiteral("+ Add program"));
    add->setObjectName(QStringLiteral("schedule-editor-add"));
    add->setMinimumHeight(52);
    add->setTone(power_style::kFaint);
    // addSchedule returns an edited copy; m_schedules itself changes only once the save answers.
    connect(add, &QAbstractButton::clicked, this, [this] { commit(watering_edits::addSchedule(m_schedules)); });
    layout->addWidget(add);
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    auto *ok = new PowerPanelButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("schedule-editor-ok"));
    ok->setTone(power_style::kTeal);
    ok->setMinimumSize(120, 52);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    okRow->addWidget(ok);
    layout->addLayout(okRow);
    // Builds the first rows; after this, rows are rebuilt only by commitTask.
    rebuild();
}

void ScheduleEditorDialog::commit(QList<WateringSchedule> edited)
{
    // The task is started and not awaited, so more than one save can be pending; each answer is
    // applied when it arrives.
    commitTask(std::move(edited));
}

QCoro::Task<> ScheduleEditorDialog::commitTask(QList<WateringSchedule> edited)
{
    // The dialog can be closed while the save is pending; the QPointer tells whether it still
    // exists after the await.
    QPointer<ScheduleEditorDialog> self(this);
    // A local copy, so the callable stays alive across the await even if the dialog and its m_save
    // are gone.
    const Save save = m_save;
    std::optional<QList<WateringSchedule>> saved = co_await save(edited);
    if (!self)
        co_return;
    // A refused save leaves the list as it was (the panel says why).
    if (saved)
        m_schedules = *saved;
    // Rebuilt even after a refusal, so controls the user changed, such as a checked box or typed
    // name, return to the stored state.
    rebuild();
}

void ScheduleEditorDialog::pickStartTime(int index)
{
    // Indices outside the list are ignored.
    if (index < 0 || index >= m_schedules.size())
        return;
    const auto [hour, minute] = watering_edits::pickerStart(m_schedules.at(index).startTime());
    auto *picker = new TimePickerDialog(hour, minute);
    // The program is found again by id when a time is chosen, since the list may have been saved
    // and reordered meanwhile; if the id is gone, nothing is committed.
    const QString id = m_schedules.at(index).id();
    connect(picker, &TimePickerDialog::timeChosen, this, [this, id](int chosenHour, int chosenMinute) {
        for (int i = 0; i < m_schedules.size(); ++i)
            if (m_schedules.at(i).id() == id)
                commit(watering_edits::setScheduleStart(m_schedules, i, chosenHour, chosenMinute));
    });
    // With no way to show it, the picker is deleted unused.
    if (m_showDialog)
        m_showDialog(picker);
    else
        delete picker;
}

void ScheduleEditorDialog::rebuild()
{
    // Old rows are removed first; the stretch added last keeps the cards packed at the top.
    facility_ui::clearLayout(m_rows);
    for (int i = 0; i < m_schedules.size(); ++i)
        m_rows->addWidget(makeRow(i));
    m_rows->addStretch(1);
}

QWidget *ScheduleEditorDialog::makeRow(int index)
{
    const WateringSchedule &schedule = m_schedules.at(index);
    auto *card = new PowerPanelCard;
    // Names carry the index, e.g. "schedule-row-2" for the third program.
    card->setObjectName(QStringLiteral("schedule-row-") + QString::number(index));
    card->body()->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *enabled = new PowerPanelButton(schedule.enabled() ? QStringLiteral("✓") : QString());
    enabled->setObjectName(QStringLiteral("schedule-enabled"));
    enabled->setCheckable(true);
    enabled->setChecked(schedule.enabled());
    enabled->setTone(schedule.enabled() ? power_style::kTeal : power_style::kFaint);
    enabled->setFixedSize(48, 48);
    connect(enabled, &QAbstractButton::clicked, this,
        [this, index] { commit(watering_edits::toggleSchedule(m_schedules, index)); });
    top->addWidget(enabled);

    auto *name = new QLineEdit(schedule.name());
    name->setObjectName(QStringLiteral("schedule-name"));
    name->setMinimumHeight(48);
    name->setFont(power_style::labelFont(16, QFont::Medium));
    name->setStyleSheet(QStringLiteral("QLineEdit { background: #1F2325; color: white; border: 1px solid "
                                       "rgba(255,255,255,40); border-radius: 10px; padding: 0 12px; }"));
    // editingFinished also fires when focus leaves; an unchanged name, or an index no longer in
    // the list, commits nothing.
    connect(name, &QLineEdit::editingFinished, this, [this, index, name] {
        if (index < m_schedules.size() && name->text() != m_schedules.at(index).name())
            commit(watering_edits::renameSchedule(m_schedules, index, name->text()));
    });
    top->addWidget(name, 1);

    auto *time = new PowerPanelButton(schedule.startTime());
    time->setObjectName(QStringLiteral("schedule-start-time"));
    time->setFont(power_style::numberFont(18, QFont::Medium));
    time->setMinimumSize(110, 48);
    connect(time, &QAbstractButton::clicked, this, [this, index] { pickStartTime(index); });
    top->addWidget(time);

    auto *remove = new PowerPanelButton(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("schedule-delete"));
    remove->setTone(power_style::kRed);
    remove->setMinimumSize(100, 48);
    connect(remove, &QAbstractButton::clicked, this,
        [this, index] { commit(watering_edits::removeSchedule(m_schedules, index)); });
    top->addWidget(remove);
    card->body()->addLayout(top);

    auto *days = new QHBoxLayout;
    days->setSpacing(6);
    const QStringList codes = WateringSchedule::allDays();
    for (int d = 0; d < codes.size(); ++d) {
        const QString code = codes.at(d);
        const bool on = schedule.days().contains(code);
        auto *chip = new PowerPanelButton(kDayLabels.at(d));
        chip->setObjectName(QStringLiteral("schedule-day-") + code);
        chip->setCheckable(true);
        chip->setChecked(on);
        chip->setTone(on ? power_style::kTeal : power_style::kFaint);
        chip->setMinimumHeight(44);
        connect(chip, &QAbstractButton::clicked, this,
            [this, index, code, on] { commit(watering_edits::setScheduleDay(m_schedules, index, code, !on)); });
        days->addWidget(chip, 1);
    }
    card->body()->addLayout(days);

    card->body()->addWidget(facility_ui::divider());
    auto *footer = new QHBoxLayout;
    footer->addWidget(facility_ui::text(schedule.formattedDays(), 13, power_style::kFaint), 1);
    auto *runFor = facility_ui::text(
        QStringLiteral("Run for ") + QString::number(m_totalMinutes) + QStringLiteral(" mins"), 13, power_style::kFaint);
    // Keeps the run-time label from being squeezed below its natural width by the stretching days
    // text.
    runFor->setMinimumWidth(runFor->sizeHint().width() + 2);
    footer->addWidget(runFor);
    card->body()->addLayout(footer);
    return card;
}


} // namespace tamsorel
