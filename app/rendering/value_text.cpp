/*
 * Turns an object's value into display text for analog value and system value objects.
 * analogValueText uses a non-empty text value if there is one; otherwise it formats displayValue
 * with the object's decimals, sign and unit. systemValueText formats the number with numberAsText
 * and combines it with the label according to the display mode. It wraps the value as
 * left-to-right when the surrounding label text contains right-to-left script.
 */
#include "rendering/value_text.h"

#include "models/smart_object.h"
#include "rendering/object_fonts.h"

#include <QLocale>

#include <cmath>

namespace tamsorel {

QString analogValueText(const SmartObject &object)
{
    if (object.textValue() && !object.textValue()->isEmpty())
        return *object.textValue();
    const auto &value = object.displayValue();
    // A missing value counts as 0 here, so hideWhenZero hides both a zero and a missing value.
    if (object.hideWhenZero() && value.value_or(0) == 0)
        return QString();
    if (!value && object.takesLiveValue())
        return QStringLiteral("--");
    // An object that takes no live value and has none shows 50 as a sample.
    const double v = value.value_or(50);
    // Without "sign" the minus is dropped on purpose: installers use it to
    // show magnitudes of values the bus reports signed.
    QString text = QString::number(std::abs(v), 'f', std::clamp(object.decimalDigits(), 0, 20));
    // −3.456 with one decimal gives "-3.5" when sign is set and "3.5" when it is not; a unit of °C
    // then gives "-3.5 °C".
    if (object.sign() && v < 0)
        text.prepend(QLatin1Char('-'));
    if (object.unitOfMeasure() && !object.unitOfMeasure()->isEmpty())
        text += QLatin1Char(' ') + *object.unitOfMeasure();
    return text;
}

QString numberAsText(double value)
{
    // Whole values under 1e15 in magnitude print as integers, so 21.0 becomes "21", and the bound
    // keeps the qint64 conversion in range. Fractions such as 0.1, NaN and infinities take the
    // shortest round-trip form.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString systemValueText(const SmartObject &object)
{
    QString value;
    // A text value, even an empty one, takes precedence over the number; with neither, the value
    // stays empty.
    if (object.textValue())
        value = *object.textValue();
    else if (object.displayValue())
        value = numberAsText(*object.displayValue());

    const QString &mode = object.systemObjectDisplayMode();
    const QString &label = object.label();
    const QString extra = object.extraText().value_or(QString());
    const bool custom = mode == QStringLiteral("custom");
    // In custom mode the template's own text surrounds the value, so it is checked too; value-only
    // shows no label and needs no isolation.
    if (mode != QStringLiteral("value-only") && containsRtl(custom ? label + extra : label))
        value = ltrIsolate(value);

    // trimmed() drops the joining space when the label or the value is empty.
    if (mode == QStringLiteral("label-value"))
        return (label + QLatin1Char(' ') + value).trimmed();
    if (mode == QStringLiteral("value-label"))
        return (value + QLatin1Char(' ') + label).trimmed();
    if (mode == QStringLiteral("label-only"))
        return label;
    if (custom) {
        // Example: label "Hall", value "21" and the template "{label}: {value} °C" give "Hall: 21
        // °C".
        QString text = extra.isEmpty() ? QStringLiteral("{label} {value}") : extra;
        // Replacing the label first would let a label holding "{value}" be
        // substituted again; one pass over the template avoids that.
        QString result;
        for (qsizetype i = 0; i < text.size();) {
            if (QStringView(text).mid(i).startsWith(u"{label}")) {
                result += label;
                i += 7;
            } else if (QStringView(text).mid(i).startsWith(u"{value}")) {
                result += value;
                i += 7;
            } else {
                result += text.at(i++);
            }
        }
        return result;
    }
    // "value-only" and any unrecognised mode show the value alone.
    return value;
}

} // namespace tamsorel
