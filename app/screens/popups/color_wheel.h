#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace tamsorel {

// The hue and saturation wheel: hue follows the angle of the touch, clockwise
// from the right, and saturation its distance from the centre. It reports
// the finger in its own coordinates; the popup decides what that means.
class ColorWheel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 200;
    // Room around the wheel for the knob, which may sit on the rim.
    static constexpr int kMargin = 12;
    explicit ColorWheel(QWidget *parent = nullptr);

    // Places the knob; saturation in percent.
    void setKnob(double hue, double saturation);

Q_SIGNALS:
    void panStarted(QPointF point);
    void panUpdated(QPointF point);
    void panEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The wheel itself never changes: painted once, then copied.
    static const QImage &wheelImage(qreal devicePixelRatio);

    double m_hue = 0;
    double m_saturation = 100;
    bool m_panning = false;
};

} // namespace tamsorel
