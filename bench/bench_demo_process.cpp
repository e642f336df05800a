// The real program, started in demo mode as a separate process: how long a
// resident waits for the first dashboard frame, and what a page costs while
// it is simply shown (CPU share and context switches, from /proc). Uses the
// X server of DISPLAY when there is one (run under xvfb-run for a real
// window), the off-screen platform otherwise.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

QProcessEnvironment demoEnvironment(const QString &page)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAMSOREL_DEMO"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TAMSOREL_STARTUP_TRACE"), QStringLiteral("1"));
    if (!page.isEmpty())
        environment.insert(QStringLiteral("TAMSOREL_DEMO_PAGE"), page);
    if (!environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

struct StartedClient {
    std::unique_ptr<QProcess> process;
    std::optional<double> firstDashboardFrameMs;
    std::optional<double> spinnerFrameMs;
    // The client's own CPU time until that frame: steadier than the wall
    // time when the machine is busy with something else.
    std::optional<double> firstDashboardFrameCpuMs;
};

// Starts the client and reads its log until the first dashboard frame.
StartedClient startClient(const QString &page)
{
    StartedClient started;
    started.process = std::make_unique<QProcess>();
    QProcess &process = *started.process;
    process.setProcessEnvironment(demoEnvironment(page));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(TAMSOREL_CLIENT_PATH), {});
    static const QRegularExpression frame(QStringLiteral("^first dashboard frame after (\\d+) ms"));
    static const QRegularExpression spinner(QStringLiteral("^start-up: spinner frame after (\\d+) ms"));
    static const QRegularExpression frameCpu(
        QStringLiteral("^start-up: first dashboard frame after \\d+ ms \\(CPU (\\d+) ms\\)"));
    QByteArray pending;
    while (!started.firstDashboardFrameMs && process.waitForReadyRead(10000)) {
        pending += process.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (const auto match = frame.match(line); match.hasMatch())
                started.firstDashboardFrameMs = match.captured(1).toDouble();
            else if (const auto match = spinner.match(line); match.hasMatch())
                started.spinnerFrameMs = match.captured(1).toDouble();
            else if (const auto match = frameCpu.match(line); match.hasMatch())
                started.firstDashboardFrameCpuMs = match.captured(1).toDouble();
        }
    }
    return started;
}

void stopClient(StartedClient &started)
{
    started.process->terminate();
    if (!started.process->waitForFinished(3000))
        started.process->kill();
    started.process->waitForFinished(3000);
}

void BM_StartToFirstDashboardFrame(benchmark::State &state)
{
    for (auto _ : state) {
        StartedClient started = startClient(QString());
        stopClient(started);
        if (!started.firstDashboardFrameMs) {
            state.SkipWithError("the client logged no first dashboard frame");
            return;
        }
        state.SetIterationTime(*started.firstDashboardFrameMs / 1000.0);
        state.counters["spinner_ms"] = started.spinnerFrameMs.value_or(-1);
        state.counters["cpu_ms"] = started.firstDashboardFrameCpuMs.value_or(-1);
    }
}
BENCHMARK(BM_StartToFirstDashboardFrame)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

struct ProcessSample {
    double cpuSeconds = 0;
    qint64 contextSwitches = 0;
};

// CPU time and context switches of every thread, from the scheduler's own
// counters (nanoseconds, not clock ticks: an idle page uses less than a
// tick per second).
ProcessSample sampleProcess(qint64 pid)
{
    ProcessSample sample;
    const QString taskRoot = QStringLiteral("/proc/%1/task/").arg(pid);
    const QStringList tasks = QDir(taskRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile schedstat(taskRoot + task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            sample.cpuSeconds += schedstat.readAll().split(' ').value(0).toLongLong() / 1e9;
        QFile status(taskRoot + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                sample.contextSwitches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return sample;
}

// Shows one page of the demo for 10 s after it has settled and reports the
// share of one core the whole process used and its context switches.
void pageCost(benchmark::State &state, const QString &page)
{
    for (auto _ : state) {
        StartedClient started = startClient(page);
        if (!started.firstDashboardFrameMs) {
            stopClient(started);
            state.SkipWithError("the client logged no first dashboard frame");
            return;
        }
        QThread::sleep(3);
        const qint64 pid = started.process->processId();
        const ProcessSample before = sampleProcess(pid);
        constexpr int kSeconds = 10;
        QThread::sleep(kSeconds);
        const ProcessSample after = sampleProcess(pid);
        stopClient(started);
        state.counters["cpu_percent"] = 100.0 * (after.cpuSeconds - before.cpuSeconds) / kSeconds;
        state.counters["switches_per_s"] = double(after.contextSwitches - before.contextSwitches) / kSeconds;
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_PageCost/Energy/Power Flow",
                                 [](benchmark::State &state) { pageCost(state, QStringLiteral("Energy/Power Flow")); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_PageCost/Home/Living Room",
                                 [](benchmark::State &state) { pageCost(state, QStringLiteral("Home/Living Room")); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace
