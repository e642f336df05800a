#pragma once

#include "rendering/objects/object_symbols.h"
#include "services/objects/gate_reading.h"

#include <QAbstractButton>
#include <QTimer>

namespace tamsorel {

// ObjectSymbol of a gate button's icon.
ObjectSymbol gateSymbol(GateIcon icon);

// A round button of a gate: its symbol, dimmed when the gate is already
// where the action leads, and a turning ring while its command is on its
// way (it cannot be pressed then). The action's text is its tooltip.
class GateActionButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GateActionButton(QWidget *parent = nullptr);

    void setButton(const GateButton &button);
    const GateButton &button() const { return m_button; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setColors(const QColor &symbol, const QColor &accent);
    // The drawn circle; the button itself may be larger, so that a finger
    // finds a small one on a small screen.
    void setDiameter(double diameter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GateButton m_button;
    bool m_busy = false;
    QColor m_symbol = Qt::white;
    QColor m_accent = Qt::white;
    QTimer m_spin;
    int m_spinStep = 0;
    double m_diameter = 0; // 0: as large as the button
};

// A turning arc inside `box`, one step of twelve per turn.
void paintProgressRing(QPainter &painter, const QRectF &box, int step, const QColor &color, double width);

} // namespace tamsorel
