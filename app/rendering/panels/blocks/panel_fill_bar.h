#pragma once

#include <QColor>
#include <QWidget>

namespace tamsorel {

// A thin rounded bar filled to a share of its width (a set-point in its
// range, what is left of a watering run).
class PanelFillBar : public QWidget {
    Q_OBJECT
public:
    explicit PanelFillBar(int height = 8, QWidget *parent = nullptr);

    // `share` is clamped to 0..1; NaN is empty.
    void setFill(double share, const QColor &color);
    double share() const { return m_share; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_height;
    double m_share = 0;
    QColor m_color;
};

} // namespace tamsorel
