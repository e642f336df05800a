#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>

namespace tamsorel {

// A control's value as the gateway last accepted it, for controls that
// show a command at once and put it back when the command fails. Every
// command takes the next serial number: an older command finishing late
// never overrides a newer one, and only the newest may put the control
// back, to the last value that was accepted.
template <typename T>
class ConfirmedValue {
public:
    explicit ConfirmedValue(T initial) : m_confirmed(std::move(initial)) {}

    // The number of a command that starts now.
    quint64 begin() { return ++m_serial; }
    bool isNewest(quint64 serial) const { return serial == m_serial; }

    // The command was accepted: its value stands unless a newer one did.
    void confirm(quint64 serial, T value)
    {
        if (serial < m_confirmedSerial)
            return;
        m_confirmedSerial = serial;
        m_confirmed = std::move(value);
    }
    // The command failed: what the control should show again, or nothing
    // when a newer command decides.
    std::optional<T> rollBackTo(quint64 serial) const
    {
        if (!isNewest(serial))
            return std::nullopt;
        return m_confirmed;
    }

    // A value read from the gateway, not the answer to a command.
    void reset(T value) { m_confirmed = std::move(value); }
    const T &confirmed() const { return m_confirmed; }

private:
    T m_confirmed;
    quint64 m_serial = 0;
    quint64 m_confirmedSerial = 0;
};

} // namespace tamsorel
