#pragma once

#include <QList>
#include <QString>

namespace tamsorel {

// What the gateway has already been told about one call.
struct ReportedCall {
    bool ringSeen = false;
    bool ringStartReported = false;
    bool answerReported = false;
    bool endReported = false;
};

// The calls reported so far, oldest first. Only the last few matter: a panel
// that runs for months must not remember every call it ever saw.
class ReportedCalls {
public:
    static constexpr int kRemembered = 50;

    // The flags of a call, remembered from now on; the oldest entry goes
    // first when more than kRemembered calls are known.
    ReportedCall &entry(const QString &callId);
    int size() const { return int(m_entries.size()); }
    bool contains(const QString &callId) const;

private:
    QList<std::pair<QString, ReportedCall>> m_entries;
};

} // namespace tamsorel
