#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

namespace tamsorel {

// Design pixels of the configurator's canvas to logical screen pixels. The
// two axes scale independently, so a page always fills its viewport.
class CanvasScaler {
public:
    CanvasScaler() = default;
    CanvasScaler(double scaleX, double scaleY) : m_scaleX(scaleX), m_scaleY(scaleY) { }

    static CanvasScaler forViewport(QSizeF viewport, QSizeF designSize);
    // Landscape design size of a display profile.
    static QSizeF legacyDesignSize(const std::optional<QString> &profile);

    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    // Text and line sizes follow the geometric mean of the two axes.
    double textFactor() const;

    bool operator==(const CanvasScaler &other) const = default;

private:
    double m_scaleX = 1;
    double m_scaleY = 1;
};

} // namespace tamsorel
