#include "services/power/readout_format.h"

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {
// Beyond this a fixed-point text outgrows any tile and says nothing more.
constexpr double kLargestFixed = 1e12;
} // namespace

QString formatFixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(value))
        return QStringLiteral("--");
    if (std::abs(value) >= kLargestFixed)
        return QString::number(value, 'e', std::max(decimals, 2));
    QString text = QString::number(value, 'f', decimals);
    // -0.04 rounds to zero: a meter at rest shows no minus sign.
    if (text.startsWith(u'-') && text.mid(1) == QString::number(0.0, 'f', decimals))
        text.remove(0, 1);
    return text;
}

QString formatReadout(std::optional<double> value, int decimals, const QString &suffix)
{
    if (!value || !std::isfinite(*value))
        return QStringLiteral("--");
    return formatFixed(*value, decimals) + suffix;
}

QString formatRounded(double value)
{
    return formatFixed(std::round(value), 0);
}

} // namespace tamsorel
