#pragma once

#include "rendering/canvas_services.h"
#include "rendering/widgets/object_widget.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace tamsorel {

// The "network-status" object: the network's one-line summary with a dot in
// its severity colour; a tap opens the network monitor. A summary wider than
// its place scrolls by as a marquee.
class NetworkStatusWidget : public ObjectWidget {
    Q_OBJECT
public:
    NetworkStatusWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
        QWidget *parent = nullptr);

    bool takesOwnInput() const override { return true; }
    QString text() const;
    QString status() const;
    bool isScrolling() const { return m_marquee.isActive(); }

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont font() const;
    bool showsDot() const;
    double dotDiameter() const;
    void updateMarquee();

    CanvasServices m_services;
    QTimer m_marquee;
    QElapsedTimer m_marqueeClock;
    QPointer<QDialog> m_dialog;
};

} // namespace tamsorel
