#include "screens/popups/fan_popup.h"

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

namespace {
const QString kFourSpeed = QStringLiteral("four-speed");
const QString kTriac = QStringLiteral("triac");

QString controllerOf(const SmartObject &object)
{
    const QJsonValue type = object.rawJson().value(QLatin1String("fanControllerType"));
    return type.isString() ? type.toString() : QStringLiteral("custom");
}
} // namespace

int FanPopup::levelOf(double speed)
{
    if (speed <= 0)
        return 0;
    if (speed <= 25.2)
        return 1;
    if (speed <= 50.3)
        return 2;
    if (speed <= 75.4)
        return 3;
    return 4;
}

FanPopup::FanPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                   QWidget *parent)
    : ControlPopup(titleFor(object, QStringLiteral("Ceiling Fan")), 360, parent), m_object(object), m_client(client),
      m_onValue(std::move(onValue)), m_controller(controllerOf(object))
{
    setObjectName(QStringLiteral("fan-popup"));
    setTitleIcon(PopupIcon::Fan);
    m_draft = object.displayValue() ? clampedPercent(*object.displayValue()) : 100;
    m_confirmed.reset(m_draft);
    m_throttle = new DragThrottle([this](double value) { writeSpeed(value); }, Clock::system(),
                                  DragThrottle::kDefaultInterval, this);

    if (m_controller != kFourSpeed) {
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
        connect(m_slider, &PopupSlider::moved, this, &FanPopup::dragTo);
        connect(m_slider, &PopupSlider::released, this, &FanPopup::release);
        connect(minus, &QAbstractButton::clicked, this,
                [this] { sendState(m_draft - 10 > 0, clampedPercent(m_draft - 10)); });
        connect(plus, &QAbstractButton::clicked, this, [this] { sendState(true, clampedPercent(m_draft + 10)); });
    }

    QList<PopupButton *> presets;
    if (isLeveled()) {
        addPreset(presets, QStringLiteral("Off"), [](double v) { return levelOf(v) == 0; },
                  [this] { sendState(false, std::nullopt); });
        for (int level = 1; level <= 4; ++level) {
            addPreset(presets, QString::number(level), [level](double v) { return levelOf(v) == level; },
                      [this, level] { sendState(true, 25.0 * level); });
        }
    } else {
        addPreset(presets, QStringLiteral("Low"), [](double v) { return v > 0 && v <= 40; },
                  [this] { sendState(true, 33); });
        addPreset(presets, QStringLiteral("Medium"), [](double v) { return v > 40 && v < 90; },
                  [this] { sendState(true, 66); });
        addPreset(presets, QStringLiteral("High"), [](double v) { return v >= 90; }, [this] { sendState(true, 100); });
    }
    auto *presetRow = new QHBoxLayout;
    presetRow->setSpacing(8);
    for (PopupButton *button : std::as_const(presets))
        presetRow->addWidget(button, 1);
    body()->addLayout(presetRow);

    auto *readout = new QVBoxLayout;
    readout->setSpacing(0);
    readout->addWidget(makeLabel(QStringLiteral("Speed"), 12, QFont::Normal, kFaintText));
    m_readout = makeLabel(QString(), 20, QFont::Bold, kText);
    m_readout->setObjectName(QStringLiteral("fan-readout"));
    m_readout->setMinimumWidth(80);
    readout->addWidget(m_readout);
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
    connect(m_on, &QAbstractButton::clicked, this, [this] { sendState(true, m_draft > 0 ? m_draft : 100); });
    connect(m_off, &QAbstractButton::clicked, this, [this] { sendState(false, std::nullopt); });
    refresh();
}

FanPopup::~FanPopup() = default;

void FanPopup::done(int result)
{
    m_throttle->cancel();
    ControlPopup::done(result);
}

bool FanPopup::isLeveled() const
{
    return m_controller == kFourSpeed || m_controller == kTriac;
}

QString FanPopup::speedAddress() const
{
    const QString value = m_object.valueAddress().value_or(QString());
    const QString converted = m_object.convertedSpeedAddress().value_or(QString());
    if (m_controller == kFourSpeed)
        return converted.isEmpty() ? value : converted;
    return value.isEmpty() ? converted : value;
}

QString FanPopup::missingSpeedAddressText() const
{
    const QString name = m_controller == kFourSpeed ? QStringLiteral("Speed") : QStringLiteral("Value Group");
    return QStringLiteral("Set a ") + name + QStringLiteral(" address for ") +
           labelOr(m_object, QStringLiteral("this fan")) + QStringLiteral(".");
}

void FanPopup::addPreset(QList<PopupButton *> &row, const QString &label, std::function<bool(double)> selectedAt,
                         std::function<void()> action)
{
    auto *button = new PopupButton(label, PopupButton::Shape::Pill);
    button->setObjectName(QStringLiteral("preset-") + label.toLower());
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    m_presets.append(Preset{label, button, std::move(selectedAt)});
    row.append(button);
}

void FanPopup::refresh()
{
    if (m_slider && !m_slider->isDragging())
        m_slider->setValue(m_draft);
    for (const Preset &preset : std::as_const(m_presets))
        preset.button->setSelected(preset.selectedAt(m_draft));
    if (isLeveled()) {
        const int level = levelOf(m_draft);
        m_readout->setText(level == 0 ? QStringLiteral("Off") : QStringLiteral("Level ") + QString::number(level));
    } else {
        m_readout->setText(QString::number(std::lround(m_draft)) + QStringLiteral("%"));
    }
    m_on->setSelected(m_draft > 0);
    m_off->setSelected(m_draft <= 0);
}

void FanPopup::report(double speed)
{
    if (m_onValue)
        m_onValue(speed);
}

void FanPopup::dragTo(double value)
{
    m_draft = clampedPercent(value);
    refresh();
    m_throttle->offer(m_draft);
}

void FanPopup::release(double value)
{
    m_throttle->cancel();
    const double speed = clampedPercent(value);
    sendState(speed > 0, speed);
}

void FanPopup::rollBack()
{
    m_draft = m_confirmed.confirmed();
    refresh();
    report(m_draft);
}

QCoro::Task<> FanPopup::sendState(bool on, std::optional<double> speed)
{
    const quint64 serial = m_confirmed.begin();
    const double value = speed ? clampedPercent(*speed) : m_draft;
    const double level = !on ? 0 : (value > 0 ? value : 1);
    m_draft = level;
    refresh();
    report(level);

    const QString groupAddress = m_object.groupAddress().value_or(QString());
    std::optional<double> speedToWrite;
    if (speed)
        speedToWrite = value;
    else if (groupAddress.isEmpty())
        speedToWrite = !on ? 0 : (value > 0 ? value : 100);

    QPointer<FanPopup> self(this);
    GatewayClient &client = m_client;
    const QString address = speedAddress();
    const QString switchDpt = QStringLiteral("1.001");
    const QString speedDpt = QStringLiteral("5.001");
    const QJsonValue switchValue(on ? 1 : 0);
    const QJsonValue speedValue(int(std::lround(speedToWrite.value_or(0))));
    QString missing;
    bool wrote = false;
    std::optional<ControlFailure> failure;
    try {
        if (!groupAddress.isEmpty()) {
            co_await writeKnxAccepted(client, switchDpt, groupAddress, switchValue);
            wrote = true;
        }
        if (speedToWrite) {
            if (!address.isEmpty()) {
                co_await writeKnxAccepted(client, speedDpt, address, speedValue);
                wrote = true;
            } else {
                missing = missingSpeedAddressText();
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

QCoro::Task<> FanPopup::writeSpeed(double value)
{
    const QString address = speedAddress();
    if (address.isEmpty()) {
        setErrorText(missingSpeedAddressText());
        co_return;
    }
    const quint64 serial = m_confirmed.begin();
    QPointer<FanPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("5.001");
    const QJsonValue speed(int(std::lround(value)));
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, address, speed);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (failure) {
        showFailure(*failure);
        if (m_confirmed.isNewest(serial) && !(m_slider && m_slider->isDragging()))
            rollBack();
        co_return;
    }
    m_confirmed.confirm(serial, value);
    if (m_confirmed.isNewest(serial))
        report(value <= 0 ? 0 : value);
}

} // namespace tamsorel
