#pragma once

#include "screens/popups/popup_icons.h"

#include <QAbstractButton>
#include <QColor>

namespace tamsorel {

// The buttons of the control popups, painted directly (no style sheet), so
// a popup opens without a style pass over its controls.
class PopupButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape {
        // Outlined, 52 high; filled with the accent when selected (ON, OFF).
        State,
        // Rounded ends; filled light blue when selected (modes, fan speeds).
        Pill,
        // A bare icon in a circle (close, minus, plus).
        Round,
        // Filled with its own colour (the shutter's move buttons).
        Filled,
    };

    PopupButton(const QString &text, Shape shape, QWidget *parent = nullptr);

    void setSymbol(PopupIcon icon);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setFill(const QColor &fill);
    // The label's colour when not selected (white by default).
    void setForeground(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
    PopupIcon m_icon = PopupIcon::None;
    bool m_selected = false;
    QColor m_fill;
    QColor m_foreground;
};

} // namespace tamsorel
