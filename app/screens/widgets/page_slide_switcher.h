#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace tamsorel {

// The page area's frame: shows one page widget at its full size and, when
// the page changes in a direction, slides the new page in from that side
// (+1: from the right) while the old one leaves the other way. Both are the
// live widgets, so a change costs no picture of either page; the old page
// is deleted once it is out of sight.
class PageSlideSwitcher final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{220};

    explicit PageSlideSwitcher(QWidget *parent = nullptr);

    QWidget *currentPage() const { return m_current; }
    // Takes ownership of `page`; `direction` 0 changes at once.
    void showPage(QWidget *page, int direction);
    bool isSliding() const { return m_leaving != nullptr; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void finishSlide();
    static void retire(QWidget *page);

    QPointer<QWidget> m_current;
    QPointer<QWidget> m_leaving;
    QVariantAnimation *m_animation = nullptr;
    int m_distance = 0;
};

} // namespace tamsorel
