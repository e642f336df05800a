/*
 * Keeps secrets in the platform keychain through QtKeychain, each operation a job awaited with a
 * time-out. The first keychain failure other than a missing entry marks the store unavailable for
 * the rest of the run and logs once; from then on reads and writes use an in-memory map in the
 * shared State.
 */
#include "keychain_secret_store.h"

#include "signal_wait.h"

#include <QDebug>

#include <qt6keychain/keychain.h>

namespace tamsorel {

namespace {

struct JobOutcome {
    QKeychain::Error error = QKeychain::OtherError;
    QString reason;
    QString text; // what a read job found
};

// Runs one keychain job to its end (or its time-out) and hands back what
// it found; the job is deleted however it ends.
QCoro::Task<JobOutcome> runJob(QKeychain::Job *job, std::chrono::milliseconds timeout)
{
    // Auto-delete off keeps the job alive after finished so its error and data can still be read;
    // insecure fallback off refuses the library's unprotected storage.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QPointer<QKeychain::Job> guard = job;
    job->start();
    const bool finished = co_await waitForSignal(job, &QKeychain::Job::finished, timeout);
    // The job was deleted while waiting, so nothing of it can be read.
    if (!guard)
        co_return JobOutcome{QKeychain::OtherError, QStringLiteral("the keychain job disappeared"), {}};
    if (!finished) {
        // Still running: let it delete itself whenever it ends.
        job->setAutoDelete(true);
        co_return JobOutcome{QKeychain::OtherError, QStringLiteral("the keychain did not answer in time"), {}};
    }
    JobOutcome outcome{job->error(), job->errorString(), {}};
    if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(job))
        outcome.text = reader->textData();
    job->deleteLater();
    co_return outcome;
}

} // namespace

void KeychainSecretStore::State::markUnavailable(const QString &reason)
{
    // Only the first failure logs; later ones change nothing.
    if (unavailable)
        return;
    unavailable = true;
    // The reason comes from the keychain backend and never carries a value.
    qWarning().noquote() << "[secrets] Protected credential store unavailable (" + reason
            + "); the session is kept in memory only for this run.";
}

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds answerTimeout)
    : m_state(std::make_shared<State>(State{std::move(service), answerTimeout}))
{
}

bool KeychainSecretStore::isAvailable() const
{
    return !m_state->unavailable;
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    // The copy keeps State alive through the await even if the store is destroyed meanwhile.
    const auto state = m_state;
    if (!state->unavailable) {
        auto *job = new QKeychain::ReadPasswordJob(state->service);
        job->setKey(key);
        const JobOutcome outcome = co_await runJob(job, state->answerTimeout);
        if (outcome.error == QKeychain::NoError)
            co_return outcome.text;
        // A missing entry is a normal answer, not a keychain failure.
        if (outcome.error == QKeychain::EntryNotFound)
            co_return std::nullopt;
        // Any other failure, a time-out included, switches to memory and answers from it, which
        // holds only what was written since.
        state->markUnavailable(outcome.reason);
    }
    if (!state->memory.contains(key))
        co_return std::nullopt;
    co_return state->memory.value(key);
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    const auto state = m_state;
    if (!state->unavailable) {
        auto *job = new QKeychain::WritePasswordJob(state->service);
        job->setKey(key);
        job->setTextData(value);
        const JobOutcome outcome = co_await runJob(job, state->answerTimeout);
        if (outcome.error == QKeychain::NoError)
            co_return;
        state->markUnavailable(outcome.reason);
    }
    // Reached only when the keychain write failed or the keychain was already off.
    state->memory.insert(key, value);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    const auto state = m_state;
    // Memory is cleared first so a removed key never reads back from it.
    state->memory.remove(key);
    if (state->unavailable)
        co_return;
    auto *job = new QKeychain::DeletePasswordJob(state->service);
    job->setKey(key);
    const JobOutcome outcome = co_await runJob(job, state->answerTimeout);
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        state->markUnavailable(outcome.reason);
}

} // namespace tamsorel
