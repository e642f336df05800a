#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace tamsorel {

// A bounded first-in-first-out queue for exactly one producer thread and one
// consumer thread, without locks or allocation: the audio threads never wait
// on the UI thread, and the UI thread never waits on a sound device.
template<typename T, std::size_t Capacity>
class SpscRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    // Producer: appends as many of `count` items as fit; returns how many.
    std::size_t push(const T *items, std::size_t count)
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        const std::size_t tail = m_tail.load(std::memory_order_acquire);
        const std::size_t room = Capacity - (head - tail);
        const std::size_t n = count < room ? count : room;
        for (std::size_t i = 0; i < n; ++i)
            m_items[(head + i) & (Capacity - 1)] = items[i];
        m_head.store(head + n, std::memory_order_release);
        return n;
    }

    bool push(const T &item) { return push(&item, 1) == 1; }

    // Consumer: takes up to `count` items from the front; returns how many.
    std::size_t pop(T *items, std::size_t count)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t head = m_head.load(std::memory_order_acquire);
        const std::size_t available = head - tail;
        const std::size_t n = count < available ? count : available;
        for (std::size_t i = 0; i < n; ++i)
            items[i] = m_items[(tail + i) & (Capacity - 1)];
        m_tail.store(tail + n, std::memory_order_release);
        return n;
    }

    bool pop(T &item) { return pop(&item, 1) == 1; }

    // Consumer: drops the oldest items until at most `keep` remain.
    void keepNewest(std::size_t keep)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t head = m_head.load(std::memory_order_acquire);
        if (head - tail > keep)
            m_tail.store(head - keep, std::memory_order_release);
    }

    // Either side; exact only while the other side is idle.
    std::size_t size() const
    {
        return m_head.load(std::memory_order_acquire) - m_tail.load(std::memory_order_acquire);
    }

    // Only while neither side runs.
    void clear() { m_tail.store(m_head.load(std::memory_order_acquire), std::memory_order_release); }

    static constexpr std::size_t capacity() { return Capacity; }

private:
    std::array<T, Capacity> m_items{};
    alignas(64) std::atomic<std::size_t> m_head{0};
    alignas(64) std::atomic<std::size_t> m_tail{0};
};

} // namespace tamsorel
