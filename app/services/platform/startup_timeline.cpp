#include "services/platform/startup_timeline.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>

#ifdef Q_OS_LINUX
#include <ctime>
#include <unistd.h>
#endif

namespace tamsorel {
namespace {

#ifdef Q_OS_LINUX
// The process's start from field 22 of /proc/self/stat, in clock ticks since
// boot; the name in field 2 may hold spaces and brackets, so fields are
// counted from its closing bracket.
qint64 processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kStartTimeAfterName = 22 - 3;
    if (fields.size() <= kStartTimeAfterName)
        return -1;
    bool ok = false;
    const qint64 ticks = fields.at(kStartTimeAfterName).toLongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || ticksPerSecond <= 0)
        return -1;
    return ticks * 1000 / ticksPerSecond;
}

qint64 bootTimeNowMs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
#endif

bool tracing()
{
    static const bool enabled = qEnvironmentVariable("TAMSOREL_STARTUP_TRACE") == QLatin1String("1");
    return enabled;
}

} // namespace

qint64 millisecondsSinceProcessStart()
{
#ifdef Q_OS_LINUX
    static const qint64 start = processStartMs();
    if (start >= 0)
        return bootTimeNowMs() - start;
#endif
    static QElapsedTimer sinceFirstCall;
    if (!sinceFirstCall.isValid())
        sinceFirstCall.start();
    return sinceFirstCall.elapsed();
}

void markStartupStep(const char *step)
{
    if (!tracing())
        return;
    qint64 cpuMs = -1;
#ifdef Q_OS_LINUX
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    cpuMs = qint64(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000;
#endif
    // Wall time shows what the resident waits; CPU time shows this process's
    // own share when the machine is busy with something else.
    qInfo().noquote() << QStringLiteral("start-up: %1 after %2 ms (CPU %3 ms)")
                             .arg(QLatin1String(step))
                             .arg(millisecondsSinceProcessStart())
                             .arg(cpuMs);
}

void markFirstDashboardFrame()
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    markStartupStep("first dashboard frame");
    qInfo().noquote() << QStringLiteral("first dashboard frame after %1 ms").arg(millisecondsSinceProcessStart());
}

} // namespace tamsorel
