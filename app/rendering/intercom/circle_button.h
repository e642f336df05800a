#pragma once

#include "rendering/intercom/call_icons.h"

#include <QAbstractButton>
#include <QColor>

namespace tamsorel {

// A round button of the call bar: a coloured disc with a white symbol and
// its caption below, all sized by one scale. A disabled button fades.
class CircleButton : public QAbstractButton {
    Q_OBJECT
public:
    CircleButton(const QString &caption, const QColor &color, CallIcon icon, QWidget *parent = nullptr);

    void setScale(double scale);
    double scale() const { return m_scale; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont captionFont() const;

    QColor m_color;
    CallIcon m_icon;
    double m_scale = 1;
};

} // namespace tamsorel
