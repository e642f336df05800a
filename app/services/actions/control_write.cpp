/*
 * Sends a KNX group write through the gateway client and turns any failure into a ControlFailure.
 * writeKnxAccepted turns a refused write into an exception. attemptKnxWrite catches every
 * exception and calls currentControlFailure, which rethrows the active exception to sort it by
 * type.
 */
#include "services/actions/control_write.h"

#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/http_client.h"

#include <exception>

namespace tamsorel {

QCoro::Task<> writeKnxAccepted(GatewayClient &client, QString dpt, QString groupAddress, QJsonValue value)
{
    const bool accepted = co_await client.writeKnx(dpt, groupAddress, value);
    if (!accepted)
        throw GatewayException(kWriteNotAccepted);
}

QCoro::Task<std::optional<ControlFailure>> attemptKnxWrite(GatewayClient &client, QString dpt, QString groupAddress,
                                                           QJsonValue value)
{
    try {
        co_await writeKnxAccepted(client, dpt, groupAddress, value);
    } catch (...) {
        co_return currentControlFailure();
    }
    co_return std::nullopt;
}

// This must be called only while an exception is being handled, because a bare throw with no
// active exception calls std::terminate. The handlers are tried in order, so an auth error is
// matched first and is the only case flagged true.
ControlFailure currentControlFailure()
{
    try {
        throw;
    } catch (const GatewayAuthException &error) {
        return ControlFailure{error.message(), true};
    } catch (const GatewayException &error) {
        return ControlFailure{error.message(), false};
    } catch (const TimeoutError &error) {
        return ControlFailure{error.text(), false};
    } catch (const HttpTransportError &error) {
        return ControlFailure{error.text(), false};
    } catch (const std::exception &error) {
        return ControlFailure{QString::fromUtf8(error.what()), false};
    } catch (...) {
        return ControlFailure{QStringLiteral("The command failed."), false};
    }
}

} // namespace tamsorel
