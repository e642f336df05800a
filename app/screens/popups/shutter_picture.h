#pragma once

#include <QPointF>
#include <QWidget>

namespace tamsorel {

// A window with its roller shutter or its pair of curtains drawn at a
// position: 0 % fully open, 100 % fully closed. Reports drags in its own
// coordinates while dragging is allowed.
class ShutterPicture final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 200;

    explicit ShutterPicture(bool curtain, QWidget *parent = nullptr);

    void setPosition(double percent);
    double position() const { return m_position; }
    void setDraggable(bool draggable);

    // The share of the picture's width each curtain panel covers at `percent`.
    static double curtainPanelShare(double percent);

Q_SIGNALS:
    void dragUpdated(QPointF point);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintRoller(QPainter &painter, const QRectF &window) const;
    void paintCurtains(QPainter &painter, const QRectF &window) const;

    bool m_curtain;
    double m_position = 0;
    bool m_draggable = true;
    bool m_dragging = false;
};

} // namespace tamsorel
