#pragma once

#include <QWidget>

#include <chrono>

namespace tamsorel {

// The sub-page change animation: pictures of the old and the new page
// slide across the page area, the new one in from the side of the
// direction (+1: from the right). It removes itself when done; the live
// page is underneath all along.
class PageSlide final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{220};
    static void start(QWidget *area, const QPixmap &from, const QPixmap &to, int direction);

private:
    PageSlide(QWidget *area, const QPixmap &from, const QPixmap &to, int direction);
};

} // namespace tamsorel
