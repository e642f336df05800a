#pragma once

#include <QList>

#include <optional>

namespace tamsorel {

// The last readings of one power field, for the recent-power strip: a new
// reading joins only when it differs from the last one kept, and the oldest
// falls out past the capacity. It lives as long as its panel.
class RecentSamples {
public:
    static constexpr qsizetype kCapacity = 24;

    // Returns whether the reading was kept.
    bool record(std::optional<double> reading);
    const QList<double> &samples() const { return m_samples; }

private:
    QList<double> m_samples;
};

} // namespace tamsorel
