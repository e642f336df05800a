#pragma once

#include <QGraphicsView>
#include <QPointer>

class QGraphicsProxyWidget;

namespace tamsorel {

// Shows an equipment panel laid out 1920 pixels wide and as high as the
// space allows at that width, scaled uniformly to fill the space exactly.
// A graphics view scales the panel's widgets, so their input is scaled too.
class ScaledFullscreenPanel : public QGraphicsView {
    Q_OBJECT
public:
    // Takes ownership of `panel`.
    explicit ScaledFullscreenPanel(QWidget *panel, QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }
    double factor() const { return m_factor; }
    // Fits the panel to the view's current size (also while hidden).
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_panel;
    QGraphicsProxyWidget *m_proxy;
    double m_factor = 0;
};

} // namespace tamsorel
