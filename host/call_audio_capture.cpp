/*
 * Creates the wake-up object the capture thread signals to the UI thread, an auto-reset event on
 * Windows and an eventfd elsewhere, and starts and stops the platform capture loop.
 */
#include "call_audio_capture.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace tamsorel {

using namespace callaudio;

#ifdef Q_OS_WIN
CallAudioCapture::CallAudioCapture() : m_wake(qintptr(CreateEventW(nullptr, FALSE, FALSE, nullptr))) {}

CallAudioCapture::~CallAudioCapture()
{
    stop();
    CloseHandle(HANDLE(m_wake));
}

void CallAudioCapture::signalWake()
{
    SetEvent(HANDLE(m_wake));
}

void CallAudioCapture::acknowledgeWake()
{
    // An auto-reset event clears itself when the notifier sees it.
}
#else
CallAudioCapture::CallAudioCapture() : m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CallAudioCapture::~CallAudioCapture()
{
    stop();
    if (m_wake >= 0)
        close(int(m_wake));
}

void CallAudioCapture::signalWake()
{
    // Each frame pushed adds 1 to the eventfd counter.
    eventfd_write(int(m_wake), 1);
}

void CallAudioCapture::acknowledgeWake()
{
    eventfd_t count = 0;
    // One read resets the counter to zero, clearing the wake-ups of every waiting frame at once.
    eventfd_read(int(m_wake), &count);
}
#endif

bool CallAudioCapture::start()
{
    return m_thread.start([this] { run(); });
}

void CallAudioCapture::stop()
{
    if (!m_thread.stop())
        return;
    // The thread is joined by now, so clearing the queue cannot race its producer.
    m_frames.clear();
    m_latency = -1;
    acknowledgeWake();
}

} // namespace tamsorel
