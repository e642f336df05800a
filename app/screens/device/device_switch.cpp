/*
 * Paints the checkable toggle used across the device settings, and provides deviceRow, which lays
 * a label and any control side by side.
 */
#include "screens/device/device_switch.h"

#include "screens/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tamsorel {

DeviceSwitch::DeviceSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Fixed to its own sizeHint, so layouts never stretch the track.
    setFixedSize(sizeHint());
}

void DeviceSwitch::paintEvent(QPaintEvent *)
{
    const AppTheme theme = AppTheme::dark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(isChecked() ? Qt::NoPen : QPen(theme.outline, 2));
    painter.setBrush(isChecked() ? theme.primary : theme.surfaceContainer);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob grows when checked. With a 30 px track it is 22 px on and 16 px off, sitting 4 px
    // from the right or 7 px from the left.
    const double diameter = isChecked() ? track.height() - 8 : track.height() - 14;
    const double x = isChecked() ? track.right() - 4 - diameter : track.left() + 7;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? theme.onPrimary : theme.outline);
    painter.drawEllipse(QRectF(x, track.center().y() - diameter / 2, diameter, diameter));
}

QWidget *deviceRow(const QString &text, QWidget *control, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *label = new QLabel(text, row);
    // Stretch factor 1 gives the label the spare width, pushing the control to the right edge.
    layout->addWidget(label, 1);
    layout->addWidget(control);
    return row;
}

} // namespace tamsorel
