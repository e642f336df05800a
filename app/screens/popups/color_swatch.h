#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tamsorel {

// The current colour as a round button beside the colour wheel: tapping it
// sends the colour.
class ColorSwatch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace tamsorel
