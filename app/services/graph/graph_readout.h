#pragma once

#include "models/project_color.h"
#include "services/graph/graph_line.h"
#include "services/graph/graph_view.h"

#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// The values under the pointer: one row per line with samples, then the
// time of the first row's sample.
struct GraphReadout {
    struct Row {
        ProjectColor color = 0;
        QString text;
        // The sample the row shows, where the plot marks it.
        HistorySample sample;
    };
    QList<Row> rows;
    QString time;
};

// The read-out at this time, or none when no line has samples. One line
// shows its value and unit alone ("21.50 °C"); several are named
// ("Kitchen: 21.50 °C").
std::optional<GraphReadout> graphReadout(const QList<GraphLine> &lines, qint64 hoveredTime, GraphView view);

} // namespace tamsorel
