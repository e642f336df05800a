#include "error_message.h"

#include "models/answer_reading.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/http_client.h"

namespace tamsorel {

QString errorMessage(const std::exception &error)
{
    if (const auto *gateway = dynamic_cast<const GatewayException *>(&error))
        return gateway->message();
    if (const auto *answer = dynamic_cast<const AnswerFormatError *>(&error))
        return answer->message();
    // Every other error of ours (time-outs, transport errors) keeps its text
    // as UTF-8 in what().
    return QString::fromUtf8(error.what());
}

QString userErrorMessage(const std::exception &error)
{
    if (dynamic_cast<const HttpTransportError *>(&error))
        return kGatewayUnreachableText;
    return errorMessage(error);
}

} // namespace tamsorel
