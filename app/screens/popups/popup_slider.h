#pragma once

#include <QColor>
#include <QWidget>

namespace tamsorel {

// A horizontal slider that follows the finger: the value jumps to the touch
// point on press and tracks every move. Painted directly and cheaply, since
// it repaints on every move of a drag.
class PopupSlider final : public QWidget {
    Q_OBJECT
public:
    // `step` 0 gives a continuous value.
    PopupSlider(double minimum, double maximum, double step = 0, QWidget *parent = nullptr);

    double value() const { return m_value; }
    // Shows a value without reporting it.
    void setValue(double value);
    void setColor(const QColor &color);
    bool isDragging() const { return m_dragging; }

    QSize sizeHint() const override { return {200, 40}; }
    QSize minimumSizeHint() const override { return {80, 40}; }

Q_SIGNALS:
    void moved(double value);
    void released(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double snapped(double value) const;
    double valueAt(qreal x) const;
    void follow(qreal x);

    double m_minimum;
    double m_maximum;
    double m_step;
    double m_value;
    QColor m_color;
    bool m_dragging = false;
};

} // namespace tamsorel
