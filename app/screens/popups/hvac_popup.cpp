/*
 * A KNX climate popup: on/off on 1.001, a set-point from 16 to 30 degrees in half-degree steps on
 * 9.001, and mode and fan-speed pills on 5.010, built only for the values the object defines. The
 * controls stay disabled until load() has read the gateway's initial snapshot. After that every
 * control changes the local state, calls refresh() to redraw everything from it, and starts a
 * write that puts the earlier value back if the gateway refuses it. Set-point writes pass through
 * a DragThrottle, and m_confirmedSetpoint tags each with a serial so that a failed write only
 * rolls back as far as the tracker allows.
 */
#include "screens/popups/hvac_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/popup_slider.h"
#include "services/actions/drag_throttle.h"
#include "services/actions/knx_snapshot_values.h"
#include "services/actions/object_actions_decision.h"
#include "services/gateway/gateway_client.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

using namespace popup_palette;

namespace {

// The slider range, the bar's share and clampSetpoint all rely on these bounds.
constexpr double kMinSetpoint = 16;
constexpr double kMaxSetpoint = 30;

// The thin bar under the slider: how far the set-point is up the range.
class SetpointBar final : public QWidget {
public:
    explicit SetpointBar(QWidget *parent = nullptr) : QWidget(parent) { setFixedHeight(4); }
    void setShare(double share)
    {
        // Clamped so a share outside 0 to 1 draws an empty or full bar rather than spilling past
        // the widget.
        m_share = std::clamp(share, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 30));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
        painter.setBrush(kLightBlue);
        // The fill is the share of the width: a set-point of 24 gives (24 - 16) / 14, about 0.57
        // of it.
        painter.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 2, 2);
    }

private:
    double m_share = 0;
};

QString degrees(double value)
{
    // Always one decimal: 21.5 reads 21.5° and 22 reads 22.0°.
    return QString::number(value, 'f', 1) + QStringLiteral("°");
}

} // namespace

double HvacPopup::clampSetpoint(double value)
{
    // NaN or infinity falls back to 24, the same default load() uses when no set-point is read.
    if (!std::isfinite(value))
        return 24;
    // Doubling before rounding snaps to half degrees: 22.3 becomes 44.6, then 45, then 22.5; 31 is
    // clamped to 30 first.
    return std::round(std::clamp(value, kMinSetpoint, kMaxSetpoint) * 2) / 2;
}

HvacPopup::HvacPopup(const SmartObject &object, GatewayClient &client, QWidget *parent)
    : ControlPopup(titleFor(object, QStringLiteral("HVAC")), 380, parent), m_object(object), m_client(client)
{
    setObjectName(QStringLiteral("hvac-popup"));
    // The throttle paces writeSetpoint calls while the finger drags; done() cancels it so no paced
    // write leaves after the popup closes.
    m_throttle = new DragThrottle([this](double value) { writeSetpoint(value); }, Clock::system(),
                                  DragThrottle::kDefaultInterval, this);

    // One container holds every control so refresh() can disable them all at once while loading.
    m_controls = new QWidget;
    auto *controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);

    auto *actualRow = new QHBoxLayout;
    actualRow->addWidget(makeLabel(QStringLiteral("Current temperature"), 14, QFont::Normal, kFaintText));
    actualRow->addStretch(1);
    m_actualLabel = makeLabel(QString(), 16, QFont::DemiBold, kText);
    m_actualLabel->setObjectName(QStringLiteral("hvac-actual"));
    actualRow->addWidget(m_actualLabel);
    controls->addLayout(actualRow);

    const StepSliderRow sliderRow = stepSliderRow(kMinSetpoint, kMaxSetpoint, 0.5);
    m_slider = sliderRow.slider;
    controls->addLayout(sliderRow.layout);
    m_bar = new SetpointBar;
    controls->addWidget(m_bar);

    m_setpointLabel = makeLabel(QString(), 20, QFont::Bold, kText);
    m_setpointLabel->setObjectName(QStringLiteral("hvac-setpoint"));
    m_setpointLabel->setMinimumWidth(70);
    const OnOffRow stateRow = onOffRow(QStringLiteral("Setpoint"), m_setpointLabel);
    m_on = stateRow.on;
    m_off = stateRow.off;
    controls->addLayout(stateRow.layout);

    // A choice is listed only when the object defines a finite value for it, so an object without
    // fan values gets no fan section at all.
    const auto addChoice = [](QList<Choice> &list, const QString &label, const std::optional<double> &value) {
        if (value && std::isfinite(*value))
            list.append(Choice{label, *value, nullptr});
    };
    addChoice(m_modes, QStringLiteral("Auto"), object.modeValueAuto());
    addChoice(m_modes, QStringLiteral("Cool"), object.modeValueCool());
    addChoice(m_modes, QStringLiteral("Heat"), object.modeValueHeat());
    addChoice(m_modes, QStringLiteral("Dry"), object.modeValueDry());
    addChoice(m_modes, QStringLiteral("Fan"), object.modeValueFan());
    addChoice(m_fans, QStringLiteral("Auto"), object.fanValueAuto());
    addChoice(m_fans, QStringLiteral("Min"), object.fanValueMin());
    addChoice(m_fans, QStringLiteral("Middle"), object.fanValueMiddle());
    addChoice(m_fans, QStringLiteral("Max"), object.fanValueMax());
    if (!m_modes.isEmpty())
        controls->addWidget(buildChoices(QStringLiteral("Mode"), m_modes, 3, &HvacPopup::m_mode));
    if (!m_fans.isEmpty())
        controls->addWidget(buildChoices(QStringLiteral("Fan Speed"), m_fans, 4, &HvacPopup::m_fanSpeed));
    body()->addWidget(m_controls);

    // A drag offers each clamped value to the throttle, which decides when a write goes; the
    // release sends the last value at once.
    connect(m_slider, &PopupSlider::moved, this, [this](double value) {
        m_setpoint = clampSetpoint(value);
        refresh();
        m_throttle->offer(m_setpoint);
    });
    connect(m_slider, &PopupSlider::released, this, [this](double value) {
        m_setpoint = clampSetpoint(value);
        refresh();
        m_throttle->sendNow(m_setpoint);
    });
    connect(sliderRow.minus, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(sliderRow.plus, &QAbstractButton::clicked, this, [this] { step(1); });
    connect(m_on, &QAbstractButton::clicked, this, [this] { writeOnOff(true); });
    connect(m_off, &QAbstractButton::clicked, this, [this] { writeOnOff(false); });
    refresh();
    // load() is started here without being awaited; its QPointer guard covers the popup closing
    // before the snapshot arrives.
    load();
}

HvacPopup::~HvacPopup() = default;

// accept, reject and done all end here, so any throttled set-point still waiting is dropped on
// every close.
void HvacPopup::done(int result)
{
    m_throttle->cancel();
    ControlPopup::done(result);
}

QString HvacPopup::subject() const
{
    return labelOr(m_object, QStringLiteral("HVAC"));
}

QWidget *HvacPopup::buildChoices(const QString &caption, QList<Choice> &choices, int columns,
                                 std::optional<double> HvacPopup::*field)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(makeLabel(caption, 12, QFont::Normal, kFaintText));
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < choices.size(); ++i) {
        Choice &choice = choices[i];
        choice.button = new PopupButton(choice.label, PopupButton::Shape::Pill);
        // Gives names such as choice-fanspeed-max or choice-mode-cool, the caption's spaces
        // removed.
        choice.button->setObjectName(QStringLiteral("choice-") + caption.toLower().remove(QLatin1Char(' ')) +
                                     QLatin1Char('-') + choice.label.toLower());
        grid->addWidget(choice.button, i / columns, i % columns);
        const double value = choice.value;
        // The field only tells the mode grid from the fan grid; the write itself goes through
        // writeMode or writeFan.
        const bool isMode = field == &HvacPopup::m_mode;
        connect(choice.button, &QAbstractButton::clicked, this, [this, value, isMode] {
            if (isMode)
                writeMode(value);
            else
                writeFan(value);
        });
    }
    layout->addLayout(grid);
    return box;
}

void HvacPopup::refresh()
{
    // While m_loading holds, the controls are disabled and the actual temperature shows an
    // ellipsis.
    m_controls->setEnabled(!m_loading);
    if (m_loading)
        m_actualLabel->setText(QStringLiteral("…"));
    else
        m_actualLabel->setText(m_actual ? degrees(*m_actual) : QStringLiteral("--°"));
    // Setting the slider mid-drag would fight the finger, so it follows m_setpoint only when not
    // dragging.
    if (!m_slider->isDragging())
        m_slider->setValue(m_setpoint);
    static_cast<SetpointBar *>(m_bar)->setShare((m_setpoint - kMinSetpoint) / (kMaxSetpoint - kMinSetpoint));
    m_setpointLabel->setText(degrees(m_setpoint));
    m_on->setSelected(m_isOn);
    m_off->setSelected(!m_isOn);
    for (const Choice &choice : std::as_const(m_modes))
        choice.button->setSelected(m_mode == choice.value);
    for (const Choice &choice : std::as_const(m_fans))
        choice.button->setSelected(m_fanSpeed == choice.value);
}

QCoro::Task<> HvacPopup::load()
{
    // The popup can close while the snapshot is fetched; self then turns null and the coroutine
    // stops before touching any member.
    QPointer<HvacPopup> self(this);
    GatewayClient &client = m_client;
    std::optional<KnxSnapshotValues> values;
    std::optional<ControlFailure> failure;
    try {
        const QJsonObject snapshot = co_await client.fetchInitialSnapshot();
        values.emplace(snapshot);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    m_loading = false;
    if (values) {
        // Each reading passes the feedback address and the control address of the same function to
        // KnxSnapshotValues::readAddress.
        m_isOn = values->flag(KnxSnapshotValues::readAddress(m_object.feedbackAddress(), m_object.groupAddress()));
        m_actual = values->number(m_object.actualTempFeedbackAddress().value_or(QString()));
        const std::optional<double> setpoint =
            values->number(KnxSnapshotValues::readAddress(m_object.setpointFeedbackAddress(), m_object.setpointAddress()));
        // With no set-point reading the default is 24; either way the value shown becomes the
        // confirmed one that later rollbacks return to.
        m_setpoint = setpoint ? clampSetpoint(*setpoint) : 24;
        m_confirmedSetpoint.reset(m_setpoint);
        m_mode = values->number(KnxSnapshotValues::readAddress(m_object.modeFeedbackAddress(), m_object.modeAddress()));
        m_fanSpeed = values->number(
            KnxSnapshotValues::readAddress(m_object.fanSpeedFeedbackAddress(), m_object.fanSpeedAddress()));
    } else if (failure) {
        // The defaults shown are not readings: say so.
        showFailure(ControlFailure{QStringLiteral("Could not read the current values: ") + failure->text,
                                   failure->sessionExpired});
    }
    refresh();
}

void HvacPopup::step(int direction)
{
    // One step is half a degree: 29.5 plus a step is 30, and a further step stays at 30 after
    // clamping yet is still written.
    m_setpoint = clampSetpoint(m_setpoint + 0.5 * direction);
    refresh();
    m_throttle->sendNow(m_setpoint);
}

QCoro::Task<> HvacPopup::writeOnOff(bool on)
{
    const QString groupAddress = m_object.groupAddress().value_or(QString());
    if (groupAddress.isEmpty()) {
        setErrorText(QStringLiteral("Set a group address for ") + subject() + QStringLiteral("."));
        co_return;
    }
    // The button flips before the write and flips back only when the write fails.
    const bool previous = m_isOn;
    m_isOn = on;
    refresh();
    QPointer<HvacPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("1.001");
    const QJsonValue value(on);
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, groupAddress, value);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self || !failure)
        co_return;
    showFailure(*failure);
    // Rolls back only if no later press changed m_isOn meanwhile: press ON, then OFF, and a failed
    // ON leaves OFF standing.
    if (m_isOn == on) {
        m_isOn = previous;
        refresh();
    }
}

QCoro::Task<> HvacPopup::writeMode(double value)
{
    return writeStage(m_object.modeAddress().value_or(QString()), value, &HvacPopup::m_mode);
}

QCoro::Task<> HvacPopup::writeFan(double value)
{
    return writeStage(m_object.fanSpeedAddress().value_or(QString()), value, &HvacPopup::m_fanSpeed);
}

QCoro::Task<> HvacPopup::writeStage(QString address, double value, std::optional<double> HvacPopup::*field)
{
    // Without an address the pills only show the unit's state.
    if (address.isEmpty())
        co_return;
    const std::optional<double> previous = this->*field;
    // field points to a member, so one routine serves both m_mode and m_fanSpeed.
    this->*field = value;
    refresh();
    QPointer<HvacPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("5.010");
    // The stage is written as an integer: a configured value of 2.6 goes out as 3, while the pill
    // still compares the unrounded 2.6.
    const QJsonValue stage(int(std::lround(value)));
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, address, stage);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self || !failure)
        co_return;
    showFailure(*failure);
    // As with on/off, a newer choice made during the write is left alone.
    if (this->*field == value) {
        this->*field = previous;
        refresh();
    }
}

QCoro::Task<> HvacPopup::writeSetpoint(double value)
{
    const QString setpointAddress = m_object.setpointAddress().value_or(QString());
    if (setpointAddress.isEmpty()) {
        setErrorText(QStringLiteral("Set a setpoint group address for ") + subject() + QStringLiteral("."));
        co_return;
    }
    // begin() tags this write with a serial, which confirm and rollBackTo use to tell it apart
    // from writes started later.
    const quint64 serial = m_confirmedSetpoint.begin();
    QPointer<HvacPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("9.001");
    const QJsonValue setpoint(value);
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, setpointAddress, setpoint);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (!failure) {
        m_confirmedSetpoint.confirm(serial, value);
        co_return;
    }
    showFailure(*failure);
    // The finger still on the slider decides; its release writes again.
    const auto back = m_confirmedSetpoint.rollBackTo(serial);
    // back is empty when the tracker has nothing to restore for this serial; otherwise the
    // set-point returns to the value it gives.
    if (back && !m_slider->isDragging()) {
        m_setpoint = *back;
        refresh();
    }
}

} // namespace tamsorel
