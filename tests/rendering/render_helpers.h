#pragma once

#include <QImage>
#include <QWidget>

// Draws a widget (and its children) into an image over a plain background,
// the way a panel composes it.
inline QImage renderWidget(QWidget &widget, QColor background = Qt::black)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline bool colorsClose(QColor a, QColor b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}
