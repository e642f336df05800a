// Event stream parsing throughput on a recorded-style stream of mixed events.
#include "services/live/event_stream_decoder.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

using namespace tamsorel;

namespace {

// A stream as a busy gateway sends it: mostly live snapshots with a few
// telegrams, system values, keep-alive comments and the odd timer update.
QByteArray recordedStream(int events)
{
    QByteArray stream;
    for (int i = 0; i < events; ++i) {
        switch (i % 10) {
        case 0:
            stream += ": keep-alive\n\n";
            break;
        case 1:
            stream += "event: system-value\ndata: {\"valueId\":\"solar-sunset\",\"value\":\"18:0" + QByteArray::number(i % 10) + "\"}\n\n";
            break;
        case 2:
            stream += "event: switch-schedule-timers-updated\ndata: {\"objectId\":\"obj-" + QByteArray::number(i)
                + "\",\"timers\":[{\"id\":\"timer-1\",\"name\":\"Period 1\",\"enabled\":true,\"days\":[\"mon\",\"tue\"],"
                  "\"fromTime\":\"06:30\",\"toTime\":\"07:15\",\"fromMode\":\"time\",\"toMode\":\"time\",\"fromOffset\":0,\"toOffset\":0}]}\n\n";
            break;
        default:
            stream += "event: live-snapshot\r\ndata: {\"telegrams\":[{\"destination\":\"1/2/" + QByteArray::number(i % 255)
                + "\",\"value\":\"0C1A\",\"timestamp\":\"2026-12-15T10:00:00.000Z\"},"
                  "{\"destination\":\"3/1/" + QByteArray::number(i % 200)
                + "\",\"value\":true,\"timestamp\":\"2026-12-15T10:00:00.120Z\"}]}\r\n\r\n";
            break;
        }
    }
    return stream;
}

void BM_EventStreamDecode(benchmark::State &state)
{
    const int events = 10000;
    const QByteArray stream = recordedStream(events);
    const qsizetype chunkSize = state.range(0);
    qint64 delivered = 0;
    for (auto _ : state) {
        EventStreamDecoder decoder;
        for (qsizetype offset = 0; offset < stream.size(); offset += chunkSize) {
            auto output = decoder.feed(QByteArrayView(stream).sliced(offset, std::min(chunkSize, stream.size() - offset)));
            delivered += output.events.size();
        }
        delivered += decoder.finish().events.size();
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["delivered/s"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EventStreamDecode)->Arg(512)->Arg(16 * 1024)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One large snapshot line (32 KB) that the network hands over a byte at a
// time: the decoder must not look at what it already has again.
void BM_EventStreamLongLineBytewise(benchmark::State &state)
{
    const QByteArray line = "data: {\"blob\":\"" + QByteArray(32 * 1024, 'x') + "\"}\n\n";
    for (auto _ : state) {
        EventStreamDecoder decoder;
        qsizetype events = 0;
        for (qsizetype offset = 0; offset < line.size(); ++offset)
            events += decoder.feed(QByteArrayView(line).sliced(offset, 1)).events.size();
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_EventStreamLongLineBytewise)->Unit(benchmark::kMillisecond);

} // namespace
