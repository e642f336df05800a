#pragma once

#include <QString>

#include <functional>

namespace tamsorel {

// The bezel LED's device node, driven through the C library: open the node,
// one ioctl per colour channel with its level, close it again.
class FfiBezelLedBackend {
public:
    // The C library calls, replaceable so a test can watch the sequence.
    struct Calls {
        std::function<int(const char *path, int flags)> open;
        std::function<int(int fd, unsigned long request, int level)> ioctl;
        std::function<int(int fd)> close;
        static Calls system();
    };

    static constexpr unsigned long kRedRequest = 161;
    static constexpr unsigned long kGreenRequest = 162;
    static constexpr unsigned long kBlueRequest = 163;
    static constexpr int kOpenFlags = 256; // O_NOCTTY, read-only

    explicit FfiBezelLedBackend(QString devicePath = QStringLiteral("/dev/ledjni"), Calls calls = Calls::system());

    bool isAvailable() const;
    // Levels are clamped to 0 ... 15; true only when the node opened and
    // all three requests were accepted.
    bool show(int red, int green, int blue) const;

private:
    QString m_devicePath;
    Calls m_calls;
};

} // namespace tamsorel
