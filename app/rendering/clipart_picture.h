#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;
class QSvgRenderer;

namespace tamsorel {

// How a picture fills the box it is drawn in.
enum class ImageFit {
    Contain, // fit inside, keeping the aspect ratio
    Cover, // fill the box, keeping the aspect ratio, cropping the rest
    Stretch, // fill both directions
    Native, // natural size
};

// One decoded clipart picture, vector or raster. Decoding happens once when
// the picture is made; drawing keeps a few rasterised sizes so repeated
// frames only copy pixels.
class ClipartPicture {
public:
    static std::shared_ptr<ClipartPicture> fromSvg(const QByteArray &svg);
    static std::shared_ptr<ClipartPicture> fromRaster(const QByteArray &bytes);
    ~ClipartPicture();

    bool isVector() const { return m_svg != nullptr; }
    QSizeF naturalSize() const { return m_naturalSize; }
    // The picture at `pixelSize` device pixels, rendered once per size.
    QImage imageAt(QSize pixelSize) const;

private:
    ClipartPicture() = default;

    struct Rendered {
        QSize size;
        QImage image;
    };

    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_raster;
    QSizeF m_naturalSize;
    mutable QList<Rendered> m_rendered; // most recently used first
};

// A picture together with how to place it: what the object parts draw.
struct ClipartDrawing {
    std::shared_ptr<const ClipartPicture> picture;
    ImageFit fit = ImageFit::Contain;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<QSizeF> size; // the picture's own box inside the given box, when set
    bool mirrorX = false;
    bool mirrorY = false;
    double rotation = 0; // degrees, clockwise

    // Where the picture lands inside `box` (before mirroring and rotation).
    QRectF targetRect(const QRectF &box) const;
    void paint(QPainter &painter, const QRectF &box) const;
};

} // namespace tamsorel
