#pragma once

#include <QString>

#include <optional>

namespace tamsorel {

// A reading with exactly `decimals` decimals and then `suffix`; "--" alone
// (no suffix) when there is no reading. Readings that are not finite count as
// none; readings too large for a tile switch to powers of ten.
QString formatReadout(std::optional<double> value, int decimals = 1, const QString &suffix = {});

// The number part of formatReadout for a known, finite value: no "-0.0", no
// endless digits.
QString formatFixed(double value, int decimals);

// round(value) as a whole number ("133"), the way percentages are shown.
QString formatRounded(double value);

} // namespace tamsorel
