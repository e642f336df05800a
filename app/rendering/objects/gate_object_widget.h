#pragma once

#include "rendering/canvas_services.h"
#include "rendering/widgets/object_widget.h"
#include "services/objects/gate_reading.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTimer>

class QDialog;

namespace tamsorel {

class GateActionButton;
class GateCommander;
class HangingCaption;

// The "gate" object: the gate's state from the system values, the
// auto-close countdown, and its open, close and stop commands. Drawn as a
// row (badge, texts, buttons), as one round state-coloured circle, or as a
// picture with the texts hanging below; a tap on the circle or picture
// sends the one action or asks which.
class GateObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    enum class Style { Row, Round, Image };

    // One line of text under or beside the gate's symbol.
    struct Line {
        QString text;
        QColor color;
        double sizeFactor = 1; // of the object's text size
        bool bold = false;
        int maxLines = 1;
    };

    GateObjectWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
        QWidget *parent = nullptr);
    ~GateObjectWidget() override;

    bool takesOwnInput() const override { return true; }

    Style style() const;
    QString gateId() const;
    const GateReading &reading() const { return m_reading; }
    // The actions offered now (none when the buttons are switched off).
    QList<GateButton> buttons() const;
    // The texts as the row style and the picture's caption show them;
    // `countdownPrefix` false gives the round style's bare countdown.
    QList<Line> lines(bool countdownPrefix = true) const;
    qint64 secondsLeft() const;
    bool isTicking() const { return m_ticker.isActive(); }
    bool isBusy() const;
    QList<GateActionButton *> actionButtons() const { return m_buttons; }

    // What a tap on the circle or the picture does.
    void tapGate();
    // Sends one action (ignored while a command is on its way).
    void press(const QString &action);

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void readValues();
    void refresh();
    void updateTicker();
    void updateButtons();
    void updateCaptions();
    void layoutButtons();
    double textSize() const;
    QColor textColor() const;
    QRectF roundCircle() const;
    bool acceptsTapAt(QPointF position) const;
    void paintRow(QPainter &painter);
    void paintRound(QPainter &painter);
    void paintImage(QPainter &painter);
    void paintLines(QPainter &painter, const QList<Line> &lines, const QRectF &box, Qt::Alignment alignment);
    void paintBadge(QPainter &painter, const QRectF &circle);

    CanvasServices m_services;
    GateReading m_reading;
    GateCommander *m_commander;
    QTimer m_ticker;
    QTimer m_spin;
    int m_spinStep = 0;
    QList<GateActionButton *> m_buttons;
    QList<QPointer<HangingCaption>> m_captions;
    QPointer<QDialog> m_choice;
    bool m_pressed = false;
};

} // namespace tamsorel
