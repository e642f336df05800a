#pragma once

#include "rendering/canvas_services.h"
#include "rendering/widgets/object_widget.h"
#include "services/objects/event_action_rows.h"

#include <QFont>
#include <QTimer>

#include <chrono>

namespace tamsorel {

class EventActionsController;

// The "event-actions" object: the gateway's event actions this object
// names, each with its time and a switch; a tap on a row switches it. The
// list scrolls by dragging (or the wheel) whenever it is taller than its box.
class EventActionsWidget : public ObjectWidget {
    Q_OBJECT
public:
    EventActionsWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
        std::chrono::milliseconds refreshPeriod = std::chrono::seconds(20), QWidget *parent = nullptr);

    bool takesOwnInput() const override { return true; }

    EventActionsController *controller() const { return m_controller; }
    QList<EventActionRow> rows() const;
    // The text shown in place of rows or under them, or empty.
    QString message() const;
    // The row under a point of the widget, or -1.
    int rowAt(QPointF position) const;
    QRectF rowRect(int index) const;

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double textSize() const;
    double rowHeight() const;
    QFont nameFont() const;
    QFont timeFont() const;
    QRectF listRect() const;
    double labelHeight() const;
    double errorHeight() const;
    void scrollBy(double delta);
    void paintRow(QPainter &painter, const EventActionRow &row, const QRectF &box);

    EventActionsController *m_controller;
    EventActionsSettings m_settings;
    QTimer m_spin;
    int m_spinStep = 0;
    double m_scroll = 0;
    QPointF m_pressAt;
    double m_pressScroll = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace tamsorel
