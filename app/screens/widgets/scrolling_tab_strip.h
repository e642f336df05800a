#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tamsorel {

class TabStripArrow;

// The header's row of sub-page tabs. It scrolls sideways when the tabs do
// not fit: dragged with a finger, mouse or pen, turned with a wheel, or
// stepped with the arrow buttons that appear over an edge with more tabs
// beyond it. The selected tab is brought to the middle whenever the
// selection or the number of tabs changes.
class ScrollingTabStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kArrowStep = 240;
    static constexpr int kArrowStepMs = 180;
    static constexpr int kCentreMs = 200;
    static constexpr int kSidePadding = 8;

    explicit ScrollingTabStrip(QWidget *parent = nullptr);

    // Takes the tabs over; the previous ones are deleted.
    void setTabs(const QList<QWidget *> &tabs);
    QList<QWidget *> tabs() const;
    // -1 for none.
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selectedIndex; }
    // The arrows stand on the header's background, so they hide what they cover.
    void setColors(const QColor &background, const QColor &foreground);

    qreal scrollOffset() const { return m_offset; }
    qreal maxScrollOffset() const;
    bool canScroll() const { return maxScrollOffset() > 0; }
    // Jumps there at once, clamped; a running scroll animation stops.
    void setScrollOffset(qreal offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyOffset(qreal offset);
    void animateTo(qreal target, int durationMs);
    void scrollByArrow(qreal direction);
    void requestCentre();
    void centreIfPending();
    static qreal tabWidth(const QWidget *tab);
    void layoutTabs();
    void updateArrows();
    qreal contentWidth() const;
    // Drags started on a tab or on the strip's free space; true when consumed.
    bool handleDrag(QWidget *receiver, QMouseEvent *event);

    QList<QPointer<QWidget>> m_tabs;
    int m_selectedIndex = -1;
    qreal m_offset = 0;
    // Centring waits until the strip is shown and has its width.
    bool m_centrePending = true;
    QVariantAnimation *m_animation;
    TabStripArrow *m_leftArrow;
    TabStripArrow *m_rightArrow;

    struct Drag {
        qreal startX = 0;
        qreal startOffset = 0;
        bool moving = false;
    };
    std::optional<Drag> m_drag;
};

} // namespace tamsorel
