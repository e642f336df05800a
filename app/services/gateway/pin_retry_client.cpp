/*
 * Wraps another HttpClient so that a POST the gateway refuses for a missing or wrong PIN asks the
 * user for one and is sent again, while any other recognised refusal becomes a shown notice plus a
 * GatewayAccessException. send() loops: it sends, reads the body only for status 200, 403 or 429,
 * and asks parseRefusal what the body means. It then returns, raises through refuse(), or gets a
 * PIN from showPinDialog and resends a copyWithPin of the original request. A process-wide
 * PromptTurns object keeps PIN dialogs one at a time across all clients, and a weak pointer to
 * m_lifetime stops a send whose client was destroyed while it waited.
 */
#include "pin_retry_client.h"

#include "gateway_errors.h"
#include "services/platform/signal_wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace tamsorel {

namespace {

const QString kPinRequired = QStringLiteral("pin-required");
const QString kPinInvalid = QStringLiteral("pin-invalid");

// Five codes mark a body as a refusal; of these only pin-required and pin-invalid lead to a PIN
// prompt, and the rest are raised at once.
bool isRecognisedCode(const QString &code)
{
    return code == QLatin1String("restricted") || code == kPinRequired || code == kPinInvalid
        || code == QLatin1String("pin-locked") || code == QLatin1String("pin-not-set");
}

// Two protected commands at once must not stack two PIN dialogs: the second
// waits for its turn.
class PromptTurns final : public QObject {
    Q_OBJECT
public:
    static PromptTurns &instance()
    {
        static PromptTurns turns;
        return turns;
    }

    // Set while one dialog is open; waiters check it again after each released signal.
    bool busy = false;

    void release()
    {
        busy = false;
        Q_EMIT released();
    }

Q_SIGNALS:
    void released();
};

// Releases the turn when showPinDialog leaves by any path, including a throw from the prompt, so a
// failed dialog never leaves busy stuck at true.
struct TurnHolder {
    ~TurnHolder() { PromptTurns::instance().release(); }
};

[[noreturn]] void throwCancelled()
{
    throw HttpTransportError(QStringLiteral("The request was cancelled."));
}

} // namespace

PinRetryClient::PinRetryClient(std::unique_ptr<HttpClient> inner, PinPrompt askForPin, RefusalNotice showRefusal)
    : m_inner(std::move(inner)), m_askForPin(std::move(askForPin)), m_showRefusal(std::move(showRefusal))
{
}

PinRetryClient::~PinRetryClient() = default;

void PinRetryClient::close()
{
    m_inner->close();
}

QCoro::Task<std::unique_ptr<HttpResponse>> PinRetryClient::send(HttpRequest request)
{
    // Only POSTs go through the PIN handling; other methods pass straight through unchanged.
    if (request.method != "POST")
        co_return co_await m_inner->send(std::move(request));

    // After every co_await the client may have been destroyed; the weak copy then expires, and the
    // request ends as cancelled before any member is touched.
    const std::weak_ptr<int> alive = m_lifetime;
    HttpRequest current = request;
    int attempts = 0;
    for (;;) {
        std::unique_ptr<HttpResponse> response = co_await m_inner->send(current);
        if (alive.expired())
            throwCancelled();
        const int status = response->statusCode();
        // Other statuses are returned with their body unread, so streaming answers stay streaming.
        if (status != 200 && status != 403 && status != 429)
            co_return response;

        const QByteArray body = co_await response->readAll();
        if (alive.expired())
            throwCancelled();
        const auto refusal = parseRefusal(status, body);
        // The body is already consumed, so an answer that is no refusal is handed back as a
        // buffered response with the same status, headers and bytes.
        if (!refusal)
            co_return std::make_unique<BufferedHttpResponse>(status, response->headers(), body);
        // attempts counts PINs already sent: with kMaxPinAttempts at 3 the user enters at most
        // three PINs, and a fourth PIN refusal is raised instead of prompting again.
        if ((refusal->code != kPinRequired && refusal->code != kPinInvalid) || attempts >= kMaxPinAttempts)
            refuse(refusal->message);

        const QString prompt = refusal->code == kPinInvalid
            ? QStringLiteral("Wrong PIN. Try again.")
            : QStringLiteral("This control is protected. Enter your PIN to continue.");
        const std::optional<QString> pin = co_await showPinDialog(prompt);
        if (alive.expired())
            throwCancelled();
        if (!pin || pin->isEmpty())
            refuse(QStringLiteral("PIN required - action cancelled."));
        // Built from the original request, not the last retry, so each attempt carries only the
        // newest PIN.
        current = copyWithPin(request, *pin);
        ++attempts;
    }
}

QCoro::Task<std::optional<QString>> PinRetryClient::showPinDialog(const QString &prompt)
{
    // Copied: the dialog may outlive this client.
    const PinPrompt ask = m_askForPin;
    if (!ask)
        co_return std::nullopt;
    auto &turns = PromptTurns::instance();
    // A loop rather than one wait: another waiter woken by the same release may take the turn
    // first.
    while (turns.busy)
        co_await waitForSignal(&turns, &PromptTurns::released);
    turns.busy = true;
    TurnHolder holder;
    try {
        co_return co_await ask(prompt);
    } catch (const std::exception &) {
        // A prompt that could not be shown is a cancelled prompt.
        co_return std::nullopt;
    }
}

void PinRetryClient::refuse(const QString &message)
{
    // The notice is shown only when one was supplied; the exception is thrown either way.
    if (m_showRefusal)
        m_showRefusal(message);
    throw GatewayAccessException(message);
}

std::optional<PinRetryClient::Refusal> PinRetryClient::parseRefusal(int status, const QByteArray &body)
{
    // Stateless decoding of the whole body means hasError reflects this body alone; bytes that are
    // not UTF-8 make the answer no refusal.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue code = object.value(QStringLiteral("code"));
    // An unknown or non-string code means the answer is passed on as it is.
    if (!code.isString() || !isRecognisedCode(code.toString()))
        return std::nullopt;
    // A control that answers 200 may carry a code for information; only an
    // explicit failure is a refusal.
    if (status == 200) {
        const QJsonValue success = object.value(QStringLiteral("success"));
        if (!success.isBool() || success.toBool())
            return std::nullopt;
    }
    const QJsonValue errorText = object.value(QStringLiteral("error"));
    // A missing or empty error text falls back to a general message.
    const QString message = errorText.isString() && !errorText.toString().isEmpty()
        ? errorText.toString()
        : QStringLiteral("This control is not available to you.");
    return Refusal{code.toString(), message};
}

HttpRequest PinRetryClient::copyWithPin(const HttpRequest &request, const QString &pin)
{
    HttpRequest copy = request;
    // The body may change length below, so a stale Content-Length must not be sent with it.
    copy.headers.removeIf([](const auto &header) { return header.first.compare("content-length", Qt::CaseInsensitive) == 0; });
    copy.maxRedirects = 5;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // A body that is not a JSON object is sent unchanged, and the PIN then travels only in the
    // header.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        QJsonObject object = document.object();
        object.insert(QStringLiteral("pin"), pin);
        copy.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    copy.setHeader("X-Tamsorel-Pin", pin.toUtf8());
    return copy;
}

} // namespace tamsorel

#include "pin_retry_client.moc"
