/*
 * Draws clipart pictures: a ClipartPicture decodes SVG or raster bytes once and keeps its natural
 * size. imageAt rasterises the picture at a requested pixel size through a small
 * most-recently-used cache. ClipartDrawing::targetRect places the natural size inside a box by fit
 * and alignment. paint then applies clipping, mirroring and rotation, and asks imageAt for the
 * device-pixel size, so each frame reuses a cached image.
 */
#include "rendering/clipart_picture.h"

#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

#include <cmath>

namespace tamsorel {

namespace {

// Enough for the few sizes one picture shows at (page, popup, header icon).
constexpr qsizetype kRenderedSizes = 4;

// Centres on each axis unless a flag says otherwise: a 40 by 20 size in a 100 by 100 box at the
// origin lands at (30, 40), or at (0, 40) with AlignLeft. The horizontal and vertical flags are
// checked separately.
QRectF aligned(const QSizeF &size, const QRectF &box, Qt::Alignment alignment)
{
    double x = box.left() + (box.width() - size.width()) / 2;
    double y = box.top() + (box.height() - size.height()) / 2;
    if (alignment & Qt::AlignLeft)
        x = box.left();
    else if (alignment & Qt::AlignRight)
        x = box.right() - size.width();
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - size.height();
    return QRectF(QPointF(x, y), size);
}

} // namespace

ClipartPicture::~ClipartPicture() = default;

std::shared_ptr<ClipartPicture> ClipartPicture::fromSvg(const QByteArray &svg)
{
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    if (!renderer->isValid())
        return nullptr;
    std::shared_ptr<ClipartPicture> picture(new ClipartPicture);
    // Ignoring the aspect ratio makes render() fill whatever rectangle imageAt gives; keeping the
    // aspect is left to targetRect.
    renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    QSizeF size = renderer->viewBoxF().size();
    // A picture without a usable viewBox falls back to the size the SVG declares.
    if (size.isEmpty())
        size = renderer->defaultSize();
    picture->m_naturalSize = size;
    picture->m_svg = std::move(renderer);
    return picture;
}

std::shared_ptr<ClipartPicture> ClipartPicture::fromRaster(const QByteArray &bytes)
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return nullptr;
    std::shared_ptr<ClipartPicture> picture(new ClipartPicture);
    // Converted once so that each later scaled() call starts from a premultiplied image, the same
    // format the SVG path paints into.
    picture->m_raster = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    picture->m_naturalSize = image.size();
    return picture;
}

QImage ClipartPicture::imageAt(QSize pixelSize) const
{
    if (pixelSize.isEmpty())
        return QImage();
    // A hit is moved to the front, so the list stays ordered from most to least recently used.
    for (qsizetype i = 0; i < m_rendered.size(); ++i) {
        if (m_rendered.at(i).size == pixelSize) {
            if (i > 0)
                m_rendered.move(i, 0);
            return m_rendered.first().image;
        }
    }
    QImage image;
    if (m_svg) {
        image = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        m_svg->render(&painter, QRectF(QPointF(0, 0), pixelSize));
    } else {
        image = m_raster.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // With the limit at 4, a fifth distinct size evicts the least recently used one.
    m_rendered.prepend(Rendered{pixelSize, image});
    if (m_rendered.size() > kRenderedSizes)
        m_rendered.removeLast();
    return image;
}

QRectF ClipartDrawing::targetRect(const QRectF &outer) const
{
    if (!picture)
        return QRectF();
    // With an own size set, that size is centred in the outer box, and fitting then happens inside
    // it whatever alignment says.
    const QRectF box = size ? aligned(*size, outer, Qt::AlignCenter) : outer;
    const QSizeF natural = picture->naturalSize();
    if (natural.isEmpty() || box.isEmpty())
        return QRectF();
    switch (fit) {
    case ImageFit::Stretch:
        return box;
    case ImageFit::Native:
        return aligned(natural, box, alignment);
    case ImageFit::Cover:
        // For example, a 100 by 50 picture in a 200 by 200 box becomes 400 by 200, and centred it
        // starts 100 to the left of the box, hence the clip in paint.
        return aligned(natural.scaled(box.size(), Qt::KeepAspectRatioByExpanding), box, alignment);
    case ImageFit::Contain:
        break;
    }
    return aligned(natural.scaled(box.size(), Qt::KeepAspectRatio), box, alignment);
}

void ClipartDrawing::paint(QPainter &painter, const QRectF &outer) const
{
    const QRectF target = targetRect(outer);
    if (target.isEmpty())
        return;
    painter.save();
    const QRectF box = size ? aligned(*size, outer, Qt::AlignCenter) : outer;
    // Cover and Native can overflow the box, so they are clipped to it; Contain and Stretch always
    // stay inside.
    if (fit == ImageFit::Cover || fit == ImageFit::Native)
        painter.setClipRect(box, Qt::IntersectClip);
    // A rotation that is a whole multiple of 360, such as 360 or -720, counts as none.
    const bool transformed = mirrorX || mirrorY || std::fmod(rotation, 360.0) != 0;
    if (transformed) {
        // Mirror first, then rotate, both about the centre of the box.
        const QPointF centre = box.center();
        painter.translate(centre);
        painter.rotate(rotation);
        painter.scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        painter.translate(-centre);
    }
    // Rasterise at the device size the picture covers, so vectors stay sharp.
    const QTransform device = painter.deviceTransform();
    // The square root of the determinant is the average device scale: a uniform 2x transform has
    // determinant 4 and gives 2, so a 50 by 30 target asks for 100 by 60 pixels. Rotation leaves
    // the determinant unchanged.
    const double scale = std::sqrt(std::abs(device.determinant()));
    // Rounds up and keeps at least one pixel on each axis, so imageAt never receives an empty size
    // for a visible target.
    const QSize pixels(qMax(1, qCeil(target.width() * scale)), qMax(1, qCeil(target.height() * scale)));
    // Smoothing is only needed when the image is not drawn one to one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, transformed || scale != 1.0);
    painter.drawImage(target, picture->imageAt(pixels));
    painter.restore();
}

} // namespace tamsorel
