#pragma once

#include <QRectF>

#include <memory>

class QPainter;

namespace tamsorel {

class ClipartPicture;

// A page's icon in a rounded square: its clipart filling the square, or the
// accent square with a dashboard symbol when it has none.
void paintPageIcon(QPainter &painter, const QRectF &box, const std::shared_ptr<const ClipartPicture> &picture);

} // namespace tamsorel
