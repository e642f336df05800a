#pragma once

#include <atomic>
#include <thread>
#include <utility>

namespace tamsorel {

// A device loop on a thread of its own, started and stopped from the UI
// thread. The loop polls keepRunning() and returns when it turns false; a
// loop that ends by itself (its device failed) is joined at the next start.
class AudioThread {
public:
    AudioThread() = default;
    ~AudioThread() { stop(); }
    AudioThread(const AudioThread &) = delete;
    AudioThread &operator=(const AudioThread &) = delete;

    // False when it was already running.
    template <typename Loop>
    bool start(Loop &&loop)
    {
        if (m_running.exchange(true))
            return false;
        if (m_thread.joinable())
            m_thread.join();
        m_thread = std::thread(std::forward<Loop>(loop));
        return true;
    }

    // Joins the thread; false when it was not running.
    bool stop()
    {
        if (!m_running.exchange(false))
            return false;
        if (m_thread.joinable())
            m_thread.join();
        return true;
    }

    bool isRunning() const { return m_running.load(); }
    // For the loop itself.
    bool keepRunning() const { return m_running.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace tamsorel
