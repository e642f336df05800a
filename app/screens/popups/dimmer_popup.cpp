#include "screens/popups/dimmer_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/popup_slider.h"
#include "services/actions/drag_throttle.h"
#include "services/actions/object_actions_decision.h"
#include "services/actions/percent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

using namespace popup_palette;

DimmerPopup::DimmerPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                         TimerScheduleLink schedule, QWidget *parent)
    : ControlPopup(titleFor(object, QStringLiteral("Dimmer Light")), 360, parent), m_object(object), m_client(client),
      m_onValue(std::move(onValue))
{
    setObjectName(QStringLiteral("dimmer-popup"));
    m_draft = object.displayValue() ? clampedPercent(*object.displayValue()) : 100;
    m_confirmed.reset(m_draft);
    m_throttle = new DragThrottle([this](double value) { writeBrightness(value); }, Clock::system(),
                                  DragThrottle::kDefaultInterval, this);

    auto *minus = new PopupButton(QString(), PopupButton::Shape::Round);
    minus->setObjectName(QStringLiteral("level-minus"));
    minus->setSymbol(PopupIcon::Minus);
    auto *plus = new PopupButton(QString(), PopupButton::Shape::Round);
    plus->setObjectName(QStringLiteral("level-plus"));
    plus->setSymbol(PopupIcon::Plus);
    m_slider = new PopupSlider(0, 100);
    m_slider->setObjectName(QStringLiteral("level-slider"));
    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(6);
    sliderRow->addWidget(minus);
    sliderRow->addWidget(m_slider, 1);
    sliderRow->addWidget(plus);
    body()->addLayout(sliderRow);

    auto *readout = new QVBoxLayout;
    readout->setSpacing(0);
    readout->addWidget(makeLabel(QStringLiteral("Dimming"), 12, QFont::Normal, kFaintText));
    m_value = makeLabel(QString(), 20, QFont::Bold, kText);
    m_value->setObjectName(QStringLiteral("level-value"));
    m_value->setMinimumWidth(64);
    readout->addWidget(m_value);
    m_on = new PopupButton(QStringLiteral("ON"), PopupButton::Shape::State);
    m_on->setObjectName(QStringLiteral("state-on"));
    m_off = new PopupButton(QStringLiteral("OFF"), PopupButton::Shape::State);
    m_off->setObjectName(QStringLiteral("state-off"));
    auto *stateRow = new QHBoxLayout;
    stateRow->setSpacing(10);
    stateRow->addLayout(readout);
    stateRow->addWidget(m_on, 1);
    stateRow->addWidget(m_off, 1);
    body()->addLayout(stateRow);

    if (object.timeSchedule())
        body()->addWidget(new ConfigureTimeButton(this, object, client, std::move(schedule), false));
    connect(m_slider, &PopupSlider::moved, this, &DimmerPopup::dragTo);
    connect(m_slider, &PopupSlider::released, this, &DimmerPopup::release);
    connect(minus, &QAbstractButton::clicked, this,
            [this] { sendState(m_draft - 5 > 0, clampedPercent(m_draft - 5)); });
    connect(plus, &QAbstractButton::clicked, this, [this] { sendState(true, clampedPercent(m_draft + 5)); });
    connect(m_on, &QAbstractButton::clicked, this, [this] { sendState(true, m_draft > 0 ? m_draft : 100); });
    connect(m_off, &QAbstractButton::clicked, this, [this] { sendState(false, std::nullopt); });
    refresh();
}

DimmerPopup::~DimmerPopup() = default;

void DimmerPopup::done(int result)
{
    m_throttle->cancel();
    ControlPopup::done(result);
}

QString DimmerPopup::subject() const
{
    return labelOr(m_object, QStringLiteral("Dimmer"));
}

void DimmerPopup::refresh()
{
    if (!m_slider->isDragging())
        m_slider->setValue(m_draft);
    m_value->setText(QString::number(std::lround(m_draft)) + QStringLiteral("%"));
    m_on->setSelected(m_draft > 0);
    m_off->setSelected(m_draft <= 0);
}

void DimmerPopup::report(double level)
{
    if (m_onValue)
        m_onValue(level);
}

void DimmerPopup::dragTo(double value)
{
    m_draft = clampedPercent(value);
    refresh();
    m_throttle->offer(m_draft);
}

void DimmerPopup::release(double value)
{
    // The release carries the final level; a paced value still waiting
    // would only repeat it.
    m_throttle->cancel();
    const double level = clampedPercent(value);
    sendState(level > 0, level);
}

void DimmerPopup::rollBack()
{
    m_draft = m_confirmed.confirmed();
    refresh();
    report(m_draft);
}

QCoro::Task<> DimmerPopup::sendState(bool on, std::optional<double> brightness)
{
    const quint64 serial = m_confirmed.begin();
    const double value = brightness ? clampedPercent(*brightness) : m_draft;
    const double level = !on ? 0 : (value > 0 ? value : 1);
    m_draft = level;
    refresh();
    report(level);

    QPointer<DimmerPopup> self(this);
    GatewayClient &client = m_client;
    const QString groupAddress = m_object.groupAddress().value_or(QString());
    const QString valueAddress = m_object.valueAddress().value_or(QString());
    const QString switchDpt = QStringLiteral("1.001");
    const QString levelDpt = QStringLiteral("5.001");
    const QJsonValue switchValue(on ? 1 : 0);
    const QJsonValue levelValue(int(std::lround(value)));
    QString missing;
    bool wrote = false;
    std::optional<ControlFailure> failure;
    try {
        if (!groupAddress.isEmpty()) {
            co_await writeKnxAccepted(client, switchDpt, groupAddress, switchValue);
            wrote = true;
        } else {
            missing = QStringLiteral("Set a group address for ") + subject() + QStringLiteral(".");
        }
        if (brightness) {
            if (!valueAddress.isEmpty()) {
                co_await writeKnxAccepted(client, levelDpt, valueAddress, levelValue);
                wrote = true;
            } else {
                missing = QStringLiteral("Set a value group address for ") + subject() + QStringLiteral(".");
            }
        }
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (failure) {
        showFailure(*failure);
        if (m_confirmed.isNewest(serial))
            rollBack();
        co_return;
    }
    if (!missing.isEmpty())
        setErrorText(missing);
    if (wrote)
        m_confirmed.confirm(serial, level);
    else if (m_confirmed.isNewest(serial))
        rollBack(); // nothing reached the gateway: show what it still has
}

QCoro::Task<> DimmerPopup::writeBrightness(double value)
{
    const QString valueAddress = m_object.valueAddress().value_or(QString());
    if (valueAddress.isEmpty()) {
        setErrorText(QStringLiteral("Set a value group address for ") + subject() + QStringLiteral("."));
        co_return;
    }
    const quint64 serial = m_confirmed.begin();
    QPointer<DimmerPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("5.001");
    const QJsonValue level(int(std::lround(value)));
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, valueAddress, level);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (failure) {
        showFailure(*failure);
        // The finger still holding the slider decides; its release writes.
        if (m_confirmed.isNewest(serial) && !m_slider->isDragging())
            rollBack();
        co_return;
    }
    m_confirmed.confirm(serial, value);
    // A newer command already told the page its own level.
    if (m_confirmed.isNewest(serial))
        report(value <= 0 ? 0 : value);
}

} // namespace tamsorel
