/*
 * Drives the bezel LED node through the open, ioctl and close calls held in a Calls record. On
 * Unix, system() binds these to the C library; elsewhere it binds stubs that return -1, so show
 * fails there. Each show opens the node, sends one request per channel and closes the node again.
 */
#include "services/device/ffi_bezel_led_backend.h"

#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace tamsorel {

FfiBezelLedBackend::Calls FfiBezelLedBackend::Calls::system()
{
#ifdef Q_OS_UNIX
    return {[](const char *path, int flags) { return ::open(path, flags); },
            [](int fd, unsigned long request, int level) { return ::ioctl(fd, request, level); },
            [](int fd) { return ::close(fd); }};
#else
    // Because open returns -1, show returns false without calling the other two.
    return {[](const char *, int) { return -1; }, [](int, unsigned long, int) { return -1; }, [](int) { return -1; }};
#endif
}

FfiBezelLedBackend::FfiBezelLedBackend(QString devicePath, Calls calls)
    : m_devicePath(std::move(devicePath)), m_calls(std::move(calls))
{
}

bool FfiBezelLedBackend::isAvailable() const
{
#ifdef Q_OS_UNIX
    // Only checks that the path exists, not that it can be opened.
    return QFileInfo::exists(m_devicePath);
#else
    return false;
#endif
}

bool FfiBezelLedBackend::show(int red, int green, int blue) const
{
    // Kept in a local so the C string stays valid during the open call.
    const QByteArray path = m_devicePath.toLocal8Bit();
    const int fd = m_calls.open(path.constData(), kOpenFlags);
    if (fd < 0)
        return false;
    bool accepted = true;
    const std::pair<unsigned long, int> requests[] = {
        {kRedRequest, std::clamp(red, 0, 15)}, {kGreenRequest, std::clamp(green, 0, 15)}, {kBlueRequest, std::clamp(blue, 0, 15)}};
    for (const auto &[request, level] : requests) {
        // The first rejected request stops the loop, so the channels after it are not sent.
        if (m_calls.ioctl(fd, request, level) < 0) {
            accepted = false;
            break;
        }
    }
    // Reached on both paths, so the descriptor is never left open; the result of close is ignored.
    m_calls.close(fd);
    return accepted;
}

} // namespace tamsorel
