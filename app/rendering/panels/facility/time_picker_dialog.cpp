/*
 * A dialog for choosing an hour and a minute with up and down buttons, which emits timeChosen only
 * when OK is pressed. Both columns come from one lambda that takes the step each button applies.
 * Every step wraps the value and calls refresh to redraw both numbers.
 */
#include "rendering/panels/facility/time_picker_dialog.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tamsorel {

namespace {

// Pads to two digits, e.g. 7 becomes "07".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TimePickerDialog::TimePickerDialog(int hour, int minute, QWidget *parent)
    : CoverDialog(QSize(420, 380), QColor::fromRgba(0xFF2B2B2B), parent), m_hour(hour), m_minute(minute)
{
    setObjectName(QStringLiteral("time-picker"));
    setWindowTitle(QStringLiteral("Start time"));
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(facility_ui::text(QStringLiteral("Start time"), 20, power_style::kText, QFont::DemiBold));

    auto *columns = new QHBoxLayout;
    // `value` is taken by reference so that m_hours and m_minutes receive the labels made here;
    // hours and minutes are the up button's step, negated for down.
    const auto column = [&](const QString &name, PowerPanelText *&value, int hours, int minutes) {
        auto *stack = new QVBoxLayout;
        auto *up = facility_ui::roundButton(QStringLiteral("+"));
        up->setObjectName(name + QStringLiteral("-up"));
        auto *down = facility_ui::roundButton(QStringLiteral("−"));
        down->setObjectName(name + QStringLiteral("-down"));
        for (PowerPanelButton *button : {up, down}) {
            // A held button repeats after 400 ms, then every 90 ms.
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(400);
            button->setAutoRepeatInterval(90);
        }
        value = facility_ui::number({}, 48);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignCenter);
        stack->addWidget(up, 0, Qt::AlignHCenter);
        stack->addWidget(value);
        stack->addWidget(down, 0, Qt::AlignHCenter);
        connect(up, &QAbstractButton::clicked, this, [this, hours, minutes] { step(hours, minutes); });
        connect(down, &QAbstractButton::clicked, this, [this, hours, minutes] { step(-hours, -minutes); });
        columns->addLayout(stack, 1);
    };
    column(QStringLiteral("time-picker-hour"), m_hours, 1, 0);
    columns->addWidget(facility_ui::number(QStringLiteral(":"), 48), 0, Qt::AlignVCenter);
    column(QStringLiteral("time-picker-minute"), m_minutes, 0, 1);
    layout->addLayout(columns, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new PowerPanelButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("time-picker-cancel"));
    auto *ok = new PowerPanelButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("time-picker-ok"));
    ok->setTone(power_style::kTeal);
    for (PowerPanelButton *button : {cancel, ok}) {
        button->setMinimumSize(110, 52);
        buttons->addWidget(button);
    }
    // Cancel closes without emitting anything.
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ok, &QAbstractButton::clicked, this, [this] {
        Q_EMIT timeChosen(m_hour, m_minute);
        accept();
    });
    layout->addLayout(buttons);
    refresh();
}

void TimePickerDialog::step(int hours, int minutes)
{
    // Adding 24 before the second modulo keeps negatives in range: 0 stepped by -1 gives -1 % 24 =
    // -1, then 23. Hours and minutes wrap on their own, so 59 plus one minute becomes 0 and the
    // hour stays.
    m_hour = ((m_hour + hours) % 24 + 24) % 24;
    m_minute = ((m_minute + minutes) % 60 + 60) % 60;
    refresh();
}

void TimePickerDialog::refresh()
{
    m_hours->setText(twoDigits(m_hour));
    m_minutes->setText(twoDigits(m_minute));
}


} // namespace tamsorel
