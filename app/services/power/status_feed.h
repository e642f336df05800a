#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tamsorel {

// The ways a status feed is paced; tests shorten them.
struct StatusFeedTimings {
    std::chrono::milliseconds pollInterval{5000};
};

// A piece of equipment's status as a panel shows it: polled at once and then
// at every interval while the panel is on screen, and changed at once by the
// status a command returns. A failed poll or command keeps the last status
// and records the failure, so the panel can say it is reconnecting without
// blanking good values; the next success clears it.
class StatusFeedBase : public QObject {
    Q_OBJECT
public:
    explicit StatusFeedBase(StatusFeedTimings timings, QObject *parent = nullptr);

    // While active the feed polls; a feed made active polls at once.
    void setActive(bool active);
    bool isActive() const { return m_timer.isActive(); }
    // Reads the status now (after a command that returns none); nothing when
    // a read is out already.
    QCoro::Task<> refreshNow() { return poll(); }

    // The failure of the last poll or command; none after a success.
    const std::optional<QString> &error() const { return m_error; }
    // The command word being sent, none when idle.
    const std::optional<QString> &commandInFlight() const { return m_commandInFlight; }
    // Sends a command unless one is in flight already (then the press is
    // dropped, so a double tap never sends twice).
    void sendCommand(const QString &word);

Q_SIGNALS:
    // The status, the failure or the command in flight changed.
    void changed();

protected:
    // One status read, stored by the subclass; raises on failure.
    virtual QCoro::Task<> fetchAndStore() = 0;
    // One command; stores the status it returns; raises on failure.
    virtual QCoro::Task<> commandAndStore(QString word) = 0;

private:
    QCoro::Task<> poll();
    QCoro::Task<> runCommand(QString word);

    QTimer m_timer;
    bool m_pollInFlight = false;
    std::optional<QString> m_error;
    std::optional<QString> m_commandInFlight;
};

// The feed of one status record (UpsStatus, GensetStatus, SolarStatus).
template <typename Status>
class StatusFeed final : public StatusFeedBase {
public:
    using Fetch = std::function<QCoro::Task<Status>()>;
    using Command = std::function<QCoro::Task<Status>(QString)>;

    // Without a fetch the feed never polls (nothing to ask); without a
    // command, commands fail with a plain message.
    StatusFeed(Fetch fetch, Command command, StatusFeedTimings timings, QObject *parent = nullptr)
        : StatusFeedBase(timings, parent), m_fetch(std::move(fetch)), m_command(std::move(command))
    {
    }

    const std::optional<Status> &status() const { return m_status; }

protected:
    QCoro::Task<> fetchAndStore() override
    {
        if (!m_fetch)
            co_return;
        QPointer<StatusFeedBase> self(this);
        const Fetch fetch = m_fetch;
        Status status = co_await fetch();
        if (self)
            m_status = std::move(status);
    }

    QCoro::Task<> commandAndStore(QString word) override
    {
        if (!m_command)
            throw std::runtime_error("Commands cannot be sent from here.");
        QPointer<StatusFeedBase> self(this);
        const Command command = m_command;
        Status status = co_await command(word);
        if (self)
            m_status = std::move(status);
    }

private:
    Fetch m_fetch;
    Command m_command;
    std::optional<Status> m_status;
};

} // namespace tamsorel
