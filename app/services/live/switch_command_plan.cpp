/*
 * Turns a switch object's mode and type text into the telegrams it sends on press and release. The
 * mode is first normalized to one of nine names; the four fixed modes send one-bit values, the
 * three "value-" modes send a value in a datapoint type read from the object's type text, and the
 * two normal on/off modes get the empty plan.
 */
#include "switch_command_plan.h"

#include "models/smart_object.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace tamsorel {

namespace {

constexpr std::array kSwitchModes = {
    QLatin1StringView("off-on-press"),         QLatin1StringView("off-on-press-on-release"),
    QLatin1StringView("on-press"),             QLatin1StringView("on-press-off-release"),
    QLatin1StringView("on-off-normal-closed"), QLatin1StringView("on-off-normal-open"),
    QLatin1StringView("value-on-press"),       QLatin1StringView("value-on-press-release"),
    QLatin1StringView("value-on-release"),
};

const QString kBitDpt = QStringLiteral("1.001");

// A one-bit telegram in type 1.001: bit(true) is on, bit(false) off.
SwitchCommand bit(bool value)
{
    return {QJsonValue(value), kBitDpt};
}

} // namespace

QString normalizeSwitchMode(const QString &mode)
{
    // Trimmed and lower-cased first, so " On-Press " becomes "on-press"; an empty or unknown mode,
    // such as a missing switching type, falls back to a normal open on/off switch.
    const QString wanted = mode.trimmed().toLower();
    for (const auto known : kSwitchModes) {
        if (wanted == known)
            return QString(known);
    }
    return QStringLiteral("on-off-normal-open");
}

bool isNormalOnOffSwitch(const SmartObject &object)
{
    const QString mode = normalizeSwitchMode(object.switchingType().value_or(QString()));
    return mode == QLatin1String("on-off-normal-open") || mode == QLatin1String("on-off-normal-closed");
}

bool usesPressReleaseSwitch(const SmartObject &object)
{
    // Only plain switches without a popup qualify; a popup switch or any other object type never
    // uses press and release.
    return object.type() == QLatin1String("switch") && !object.usePopup() && !isNormalOnOffSwitch(object);
}

QString getSwitchValueDpt(const SmartObject &object)
{
    // Compiled once: the type text is looked at on every switch press.
    const auto pattern = [](const char *expression) {
        return QRegularExpression(QString::fromLatin1(expression), QRegularExpression::CaseInsensitiveOption);
    };
    static const QRegularExpression dptNumber = pattern("dpt\\s*(\\d+(?:\\.\\d+)?)");
    static const QList<QPair<QRegularExpression, QString>> byDescription = {
        {pattern("1\\s*bit"), kBitDpt},
        {pattern("4\\s*bit"), QStringLiteral("3.007")},
        {pattern("2\\s*byte.*float|float.*2\\s*byte"), QStringLiteral("9.001")},
        {pattern("2\\s*byte"), QStringLiteral("7.001")},
        {pattern("1\\s*byte|byte"), QStringLiteral("5.001")},
    };

    const QString type = object.knxDataType().value_or(QString()).trimmed();
    // An explicit "DPT" number wins: "DPT 9.001" gives "9.001" and "dpt5" gives "5".
    if (const auto dpt = dptNumber.match(type); dpt.hasMatch())
        return dpt.captured(1);
    // Checked in list order: the float pattern comes before plain "2 byte", so "2 byte float"
    // gives 9.001, and the bare "byte" pattern is last because it matches any byte text.
    for (const auto &[expression, dpt] : byDescription) {
        if (expression.match(type).hasMatch())
            return dpt;
    }
    return kBitDpt;
}

QJsonValue getSwitchSendValue(const SmartObject &object, const QString &dpt)
{
    if (const auto value = object.displayValue(); value && std::isfinite(*value))
        return *value;
    static const QRegularExpression bitType(QStringLiteral("^1(?:\\.|$)"));
    // Without a finite value the type decides: "1" or "1.001" sends true, while "10.001" does not
    // match and sends false.
    return bitType.match(dpt).hasMatch();
}

SwitchCommandPlan getSwitchCommandPlan(const SmartObject &object)
{
    const QString mode = normalizeSwitchMode(object.switchingType().value_or(QString()));
    if (mode == QLatin1String("off-on-press"))
        return {bit(false), std::nullopt};
    if (mode == QLatin1String("off-on-press-on-release"))
        return {bit(false), bit(true)};
    if (mode == QLatin1String("on-press"))
        return {bit(true), std::nullopt};
    if (mode == QLatin1String("on-press-off-release"))
        return {bit(true), bit(false)};
    // What is left here is a normal on/off mode, which toggles and so has nothing to send.
    if (!mode.startsWith(QLatin1String("value-")))
        return {};

    const QString dpt = getSwitchValueDpt(object);
    const SwitchCommand value{getSwitchSendValue(object, dpt), dpt};
    if (mode == QLatin1String("value-on-press"))
        return {value, std::nullopt};
    if (mode == QLatin1String("value-on-press-release"))
        return {value, value};
    // Only "value-on-release" reaches this line: nothing on press, the value on release.
    return {std::nullopt, value};
}

} // namespace tamsorel
