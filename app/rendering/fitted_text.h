#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

namespace tamsorel {

// One line of object text. "Fitted" text that is wider or taller than its
// box is scaled down as a whole (never up), keeping its alignment; captions
// may hang outside their box and are only fitted to a band.
class FittedText {
public:
    FittedText() = default;
    // `pixelSize` may be fractional: the font carries whole pixels and the
    // remainder is drawn as a scale, so text keeps its proportions at any
    // screen size.
    FittedText(const QString &text, const QFont &font, double pixelSize, Qt::Alignment alignment);

    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // The unfitted size of the line.
    QSizeF naturalSize() const { return m_natural; }
    // Where the line lands in `box`, after fitting.
    QRectF placedRect(const QRectF &box) const;
    void paint(QPainter &painter, const QRectF &box, const QColor &color) const;

private:
    double fitScale(const QRectF &box) const;

    QString m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    double m_sizeScale = 1; // requested size / font's whole pixel size
    QSizeF m_natural;
    QStaticText m_layout;
};

} // namespace tamsorel
