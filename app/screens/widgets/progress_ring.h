#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace tamsorel {

// An indeterminate circular progress indicator. It animates only while it is
// visible, so a hidden ring costs nothing.
class ProgressRing final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(QWidget *parent = nullptr, int diameter = 40);

    void setColor(const QColor &color);
    void setStrokeWidth(qreal width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_animation = nullptr;
    QColor m_color;
    qreal m_strokeWidth = 4;
};

} // namespace tamsorel
