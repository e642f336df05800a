/*
 * Specialises KnxLevelPopup for a ceiling fan whose behaviour hangs on the fanControllerType
 * string in the object's raw JSON. four-speed and triac controllers are leveled: presets Off and 1
 * to 4, each level sent as a multiple of 25, with a level readout; any other controller gets Low,
 * Medium and High presets and a percentage readout. Each preset keeps a predicate over the speed,
 * so refreshReadout can mark whichever preset matches the current draft, however that speed was
 * reached.
 */
#include "screens/popups/fan_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "services/actions/object_actions_decision.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace tamsorel {

using namespace popup_palette;

namespace {
const QString kFourSpeed = QStringLiteral("four-speed");
const QString kTriac = QStringLiteral("triac");

QString controllerOf(const SmartObject &object)
{
    // A missing or non-string fanControllerType counts as custom, which gets the slider and the
    // three-speed presets.
    const QJsonValue type = object.rawJson().value(QLatin1String("fanControllerType"));
    return type.isString() ? type.toString() : QStringLiteral("custom");
}
} // namespace

// Each band includes its upper bound: 25.2 is level 1 and 25.3 level 2. The presets send 25, 50,
// 75 and 100, each inside its own band, so a preset press marks its own button; a negative speed
// is level 0.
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
    : KnxLevelPopup(object, client, std::move(onValue), titleFor(object, QStringLiteral("Ceiling Fan")), parent),
      m_controller(controllerOf(object))
{
    setObjectName(QStringLiteral("fan-popup"));
    setTitleIcon(PopupIcon::Fan);
    // Only a four-speed controller goes without the slider; a triac fan is leveled yet keeps it.
    if (m_controller != kFourSpeed)
        addSliderRow(10);

    QList<PopupButton *> presets;
    if (isLeveled()) {
        // Off passes no level; levelToWrite then decides whether a speed of 0 is written too.
        addPreset(presets, QStringLiteral("Off"), [](double v) { return levelOf(v) == 0; },
                  [this] { sendState(false, std::nullopt); });
        for (int level = 1; level <= 4; ++level) {
            addPreset(presets, QString::number(level), [level](double v) { return levelOf(v) == level; },
                      [this, level] { sendState(true, 25.0 * level); });
        }
    } else {
        // The bands leave no gap above zero: 40 is Low, 40.5 Medium, 90 High; a speed of 0 marks
        // none of them.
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

    m_readout = makeLabel(QString(), 20, QFont::Bold, kText);
    m_readout->setObjectName(QStringLiteral("fan-readout"));
    m_readout->setMinimumWidth(80);
    addStateRow(QStringLiteral("Speed"), m_readout);
    refresh();
}

FanPopup::~FanPopup() = default;

bool FanPopup::isLeveled() const
{
    return m_controller == kFourSpeed || m_controller == kTriac;
}

// Both addresses are tried in opposite orders: a four-speed fan prefers the converted speed
// address, any other fan the value address, each falling back to the other; with neither set the
// result is empty.
QString FanPopup::speedAddress() const
{
    const QString value = object().valueAddress().value_or(QString());
    const QString converted = object().convertedSpeedAddress().value_or(QString());
    if (m_controller == kFourSpeed)
        return converted.isEmpty() ? value : converted;
    return value.isEmpty() ? converted : value;
}

QString FanPopup::missingLevelAddressText() const
{
    const QString name = m_controller == kFourSpeed ? QStringLiteral("Speed") : QStringLiteral("Value Group");
    return QStringLiteral("Set a ") + name + QStringLiteral(" address for ") +
           labelOr(object(), QStringLiteral("this fan")) + QStringLiteral(".");
}

void FanPopup::addPreset(QList<PopupButton *> &row, const QString &label, std::function<bool(double)> selectedAt,
                         std::function<void()> action)
{
    auto *button = new PopupButton(label, PopupButton::Shape::Pill);
    button->setObjectName(QStringLiteral("preset-") + label.toLower());
    // Connected with this popup as context, so the action is dropped once the popup is destroyed.
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    m_presets.append(Preset{label, button, std::move(selectedAt)});
    row.append(button);
}

void FanPopup::refreshReadout()
{
    // Example: a draft of 60 on a triac fan marks preset 3 and reads Level 3; on a custom fan it
    // marks Medium and reads 60%.
    const double speed = draftValue();
    for (const Preset &preset : std::as_const(m_presets))
        preset.button->setSelected(preset.selectedAt(speed));
    if (isLeveled()) {
        const int level = levelOf(speed);
        m_readout->setText(level == 0 ? QStringLiteral("Off") : QStringLiteral("Level ") + QString::number(level));
    } else {
        m_readout->setText(QString::number(std::lround(speed)) + QStringLiteral("%"));
    }
}

// Example with no switch address: OFF writes 0, ON with a value of 0 writes 100, ON at 40 writes
// 40. With a switch address an ON or OFF press writes no level.
std::optional<double> FanPopup::levelToWrite(bool on, bool levelGiven, double value) const
{
    if (levelGiven)
        return value;
    // Without a switch address the speed alone turns the fan on and off.
    if (object().groupAddress().value_or(QString()).isEmpty())
        return !on ? 0 : (value > 0 ? value : 100);
    return std::nullopt;
}

} // namespace tamsorel
