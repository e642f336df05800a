#pragma once

#include "http_client.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tamsorel {

// Sits between the whole application and the network: when the gateway
// refuses a POST because a PIN is missing or wrong, it asks the user and
// repeats the request with the PIN; any other refusal is shown and raised as
// GatewayAccessException. Callers never see a PIN refusal as an answer.
class PinRetryClient final : public HttpClient {
public:
    // Asks for the PIN with the given prompt; nothing when cancelled or when
    // there is no screen to ask on.
    using PinPrompt = std::function<QCoro::Task<std::optional<QString>>(const QString &prompt)>;
    // Shows a refusal as a notice on the current screen, if there is one.
    using RefusalNotice = std::function<void(const QString &message)>;

    PinRetryClient(std::unique_ptr<HttpClient> inner, PinPrompt askForPin, RefusalNotice showRefusal);
    ~PinRetryClient() override;

    QCoro::Task<std::unique_ptr<HttpResponse>> send(HttpRequest request) override;
    void close() override;

    static constexpr int kMaxPinAttempts = 3;

private:
    struct Refusal {
        QString code;
        QString message;
    };

    static std::optional<Refusal> parseRefusal(int status, const QByteArray &body);
    static HttpRequest copyWithPin(const HttpRequest &request, const QString &pin);
    // One PIN dialog on screen at a time, across all clients.
    QCoro::Task<std::optional<QString>> showPinDialog(const QString &prompt);
    [[noreturn]] void refuse(const QString &message);

    std::unique_ptr<HttpClient> m_inner;
    PinPrompt m_askForPin;
    RefusalNotice m_showRefusal;
    // Lets a running send() notice that its client was destroyed meanwhile.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace tamsorel
