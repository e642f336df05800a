#pragma once

#include "services/facility/network_layout.h"

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QWidget>

namespace tamsorel {

// The network as a top-down tree: elbow lines in the state colour of the
// device below, a round badge per device with its picture and name. It fits
// itself into the space it has (never enlarged); the finger pans it and the
// wheel zooms it (0.25 to 2.5) until the sizes change. A tap on a device
// selects it.
class NetworkDiagramView : public QWidget {
    Q_OBJECT
public:
    explicit NetworkDiagramView(QWidget *parent = nullptr);

    void setNodes(const QList<NetworkDiagramNode> &nodes);
    // Light text on the panel puts the labels on dark plates, else on light.
    void setLightText(bool light);
    void setLabelFont(const QFont &font);

    const NetworkLayout &networkLayout() const { return m_layout; }
    double viewScale() const { return m_scale; }
    QPointF viewOffset() const { return m_offset; }
    // The device under a point of the widget, if any.
    std::optional<QString> nodeAt(const QPointF &point) const;

Q_SIGNALS:
    void nodeSelected(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Label {
        QString first;
        QString second;
    };
    // A node's label in at most two lines, shaped the first time it is drawn
    // and kept by its text, so a refresh of the same network shapes nothing.
    const Label &labelFor(const QString &text) const;
    void fit();
    void rebuildLines();
    void zoomAround(const QPointF &point, double factor);
    void keepInBounds();

    QList<NetworkDiagramNode> m_nodes;
    NetworkLayout m_layout;
    QHash<QString, QPainterPath> m_thickLines; // by state colour
    QPainterPath m_thinLines;
    mutable QHash<QString, Label> m_labels;
    QFont m_labelFont;
    bool m_lightText = true;
    QString m_fitKey;
    double m_scale = 1;
    QPointF m_offset;
    bool m_pressed = false;
    bool m_panning = false;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
};

} // namespace tamsorel
