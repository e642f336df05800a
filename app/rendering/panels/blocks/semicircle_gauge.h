#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace tamsorel {

// Where a gauge of a given size draws: the stroke, the circle its arcs run
// on, and the value arc's sweep (degrees, counter-clockwise from the left
// end; 0 draws no value arc).
struct SemicircleGaugeGeometry {
    double strokeWidth = 0;
    QRectF circle;
    double sweepDegrees = 0;
    // The area of the arcs: `size` wide, size / 2 + 12 high.
    QSizeF arcArea;

    static SemicircleGaugeGeometry of(double size, double value, double maximum);
};

// A half-circle gauge: a faint track over the upper half, the value's share
// of the maximum in the gauge's colour from the left end, the value and its
// unit inside, the caption below.
class SemicircleGauge : public QWidget {
    Q_OBJECT
public:
    explicit SemicircleGauge(double size, QWidget *parent = nullptr);

    // Repaints only when something shown changed.
    void setReading(double value, double maximum, const QColor &color, const QString &valueText);
    void setUnit(const QString &unit);
    void setCaption(const QString &caption);

    QString valueText() const { return m_valueText; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_size;
    double m_value = 0;
    double m_maximum = 0;
    QColor m_color;
    QString m_valueText = QStringLiteral("--");
    QString m_unit;
    QString m_caption;
    QFont m_valueFont;
    QFont m_unitFont;
    QFont m_captionFont;
};

} // namespace tamsorel
