/*
 * Builds the pointer read-out from the lines that have samples, taking from each line the sample
 * nearest the hovered time.
 */
#include "services/graph/graph_readout.h"

#include "services/graph/graph_scale.h"

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

std::optional<GraphReadout> graphReadout(const QList<GraphLine> &lines, qint64 hoveredTime, GraphView view)
{
    QList<const GraphLine *> shown;
    for (const GraphLine &line : lines) {
        if (line.hasSamples())
            shown.append(&line);
    }
    if (shown.isEmpty())
        return std::nullopt;
    GraphReadout readout;
    for (const GraphLine *line : shown) {
        // The samples are never empty here, since only lines with samples were kept, so the index
        // always exists.
        const HistorySample sample = line->samples().at(*nearestSampleIndex(line->samples(), hoveredTime));
        // Two decimals: 21.5 shows as "21.50".
        QString value = QString::number(sample.v(), 'f', 2);
        if (!line->unit().isEmpty())
            value += u' ' + line->unit();
        const QString text = shown.size() == 1 ? value : line->readoutLabel() + u": "_s + value;
        readout.rows.append(GraphReadout::Row{line->color(), text, sample});
    }
    // Rows of other lines may show samples at other times; the time shown follows the first row.
    readout.time = graphReadoutTime(readout.rows.first().sample.t(), view);
    return readout;
}

} // namespace tamsorel
