#pragma once

#include "services/graph/graph_line.h"

#include <QWidget>

namespace tamsorel {

// One entry per line under a graph: a square in the line's colour and its
// name, left to right, wrapping onto a second row when the first is full.
class GraphLegend : public QWidget {
    Q_OBJECT
public:
    explicit GraphLegend(QWidget *parent = nullptr);

    void setScale(double scale);
    void setLines(const QList<GraphLine> &lines);
    QStringList labels() const;
    // The height the entries need at this width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Entry {
        QColor color;
        QString label;
    };
    QFont font() const;
    // Each entry's top-left corner at this width.
    QList<QPointF> layout(double width) const;
    double entryWidth(const Entry &entry) const;
    double rowHeight() const { return 18 * m_scale; }

    double m_scale = 1;
    QList<Entry> m_entries;
};

} // namespace tamsorel
