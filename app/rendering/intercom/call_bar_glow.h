#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace tamsorel {

// The glow around a ringing call bar, which reaches beyond the bar's box.
// A part is clipped to its box, so the glow lives on the canvas (the caption
// layer), just beneath the bar's place there, follows the bar and dies with
// it. It never takes input.
class CallBarGlow : public QWidget {
    Q_OBJECT
public:
    // Blur and spread: how far the glow reaches out from the bar's edge.
    static constexpr int kReach = 13;

    // Null when the bar is on no canvas yet.
    static CallBarGlow *around(QWidget *bar, const QColor &color, double radius);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CallBarGlow(QWidget *bar, QWidget *layer, const QColor &color, double radius);
    void track();
    void follow();

    QPointer<QWidget> m_bar;
    QList<QPointer<QWidget>> m_tracked;
    QColor m_color;
    double m_radius;
    bool m_following = false;
};

} // namespace tamsorel
