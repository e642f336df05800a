/*
 * Registers the panel's extension with a registrar over UDP and handles at most one incoming call.
 * start resolves the registrar, picks the local address, opens the SIP socket and sends REGISTER;
 * handleResponse answers digest challenges, then schedules refreshes or retries. Datagrams from
 * the registrar's addresses are parsed and routed to request handlers that create, answer and
 * clear m_call, while answerCall opens the RTP socket and sends the SDP answer. A single-shot
 * timer holds one pending action, so each schedule replaces the one before. stop sends an
 * un-REGISTER and waits for socketClosed, and every state change emits changed.
 */
#include "services/intercom/local_sip_client.h"

#include "services/intercom/sip_builders.h"
#include "services/intercom/sip_digest.h"
#include "services/platform/signal_wait.h"

#include <QDateTime>
#include <QDebug>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

#include <QCoro/QCoroSignal>

#include <memory>

namespace tamsorel {

namespace {

using namespace std::chrono_literals;

// Ended Call-IDs are kept this long so a late retransmitted INVITE is refused with 481 instead of
// ringing again.
constexpr qint64 RecentlyEndedMs = 60000;
// Each challenge is answered at once; a registrar that challenges without
// end is reported as a failure instead of being fed REGISTERs forever.
constexpr int MaxChallengesInARow = 5;
constexpr qint64 MaxDatagramSize = 65536;

bool isDottedQuad(const QString &host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        part.toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// Resolves a name on the event loop; an empty list on failure or after
// five seconds.
QCoro::Task<QList<QHostAddress>> lookUp(const QString &host)
{
    // An IP literal is returned at once, with no lookup and no latch.
    QHostAddress literal;
    if (literal.setAddress(host))
        co_return QList<QHostAddress>{literal};
    auto latch = std::make_unique<SignalLatch>(5s);
    auto addresses = std::make_shared<QList<QHostAddress>>();
    // The latch is the callback's context object, and the results go through a shared list, so the
    // callback writes nowhere freed even when it arrives late.
    QHostInfo::lookupHost(host, latch.get(), [latchPointer = latch.get(), addresses](const QHostInfo &info) {
        if (info.error() == QHostInfo::NoError)
            *addresses = info.addresses();
        latchPointer->trigger(true);
    });
    // The callback may already have triggered the latch; awaiting done then would wait for a
    // signal that has already been emitted.
    if (!latch->isDone())
        co_await qCoro(latch.get(), &SignalLatch::done);
    co_return *addresses;
}

} // namespace

QString localSipRegStateName(LocalSipRegState state)
{
    switch (state) {
    case LocalSipRegState::Disabled: return QStringLiteral("disabled");
    case LocalSipRegState::Stopped: return QStringLiteral("stopped");
    case LocalSipRegState::Registering: return QStringLiteral("registering");
    case LocalSipRegState::Registered: return QStringLiteral("registered");
    case LocalSipRegState::Timeout: return QStringLiteral("timeout");
    case LocalSipRegState::Failed: return QStringLiteral("failed");
    case LocalSipRegState::Error: return QStringLiteral("error");
    }
    return {};
}

LocalSipClient::LocalSipClient(LocalSipOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_status.message = QStringLiteral("SIP not started.");
    m_timer.setSingleShot(true);
    // The action is moved out before it runs, so an action that calls schedule installs its
    // successor instead of having it cleared afterwards.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        auto action = std::move(m_timerAction);
        m_timerAction = nullptr;
        if (action)
            action();
    });
    // The monotonic clock gives the expiry times of recently ended calls.
    m_clock.start();
}

LocalSipClient::~LocalSipClient()
{
    dispose();
}

quint16 LocalSipClient::sipPort() const
{
    return m_socket ? m_socket->localPort() : 0;
}

QString LocalSipClient::randomToken(int count)
{
    // Produces twice as many hex characters as bytes: randomToken(8) gives 16.
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

QString LocalSipClient::newBranch()
{
    // The z9hG4bK prefix is the branch marker that RFC 3261 requires at the start of a Via branch.
    return QStringLiteral("z9hG4bK-") + randomToken();
}

QCoro::Task<> LocalSipClient::start(QString displayName, QString password, QString host, QString extension)
{
    QPointer<LocalSipClient> self(this);
    // A running registration is un-registered and closed before the new one begins.
    co_await stop();
    if (!self || m_disposed)
        co_return;
    // Each await below checks that m_run still matches, so a newer start or dispose makes this run
    // stop where it is.
    const quint64 run = ++m_run;

    // Missing credentials end in Disabled with no socket opened; the call manager shows that as an
    // unknown ring-service state.
    if (extension.isEmpty() || password.isEmpty() || host.isEmpty()) {
        setStatus(LocalSipRegState::Disabled, QStringLiteral("No SIP extension assigned to this user."), {});
        co_return;
    }
    m_extension = extension;
    m_password = password;
    m_displayName = displayName.isEmpty() ? extension : displayName;
    m_registrarHost = host;
    m_domain = host;
    m_expires = 300;
    // Every start gets a new REGISTER Call-ID and From tag, and CSeq, nonce count and challenge
    // count begin again.
    m_registerCallId = randomToken() + QStringLiteral("@tamsorel-client");
    m_fromTag = randomToken(8);
    m_cseq = 1;
    m_nonceCount = 1;
    m_challengesInARow = 0;

    QString resolvedHost = host;
    // Only the first IPv4 result is used; if there is none, the name stays as it is and
    // chooseLocalAddress falls to its interface-name rules.
    if (!isDottedQuad(host)) {
        const QList<QHostAddress> found = co_await lookUp(host);
        if (!self || run != m_run)
            co_return;
        for (const QHostAddress &address : found) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                resolvedHost = address.toString();
                break;
            }
        }
    }
    m_localAddress = sip::chooseLocalAddress(resolvedHost, m_options.listInterfaces());

    // Looked up a second time to fill the source filter; each address, IPv4 or IPv6, is kept as
    // text in m_registrarAddresses.
    const QList<QHostAddress> registrar = co_await lookUp(host);
    if (!self || run != m_run)
        co_return;
    m_registrarAddresses.clear();
    m_registrarAddress = QHostAddress();
    for (const QHostAddress &address : registrar) {
        m_registrarAddresses.insert(address.toString());
        // REGISTERs leave from an IPv4 socket.
        if (m_registrarAddress.isNull() && address.protocol() == QAbstractSocket::IPv4Protocol)
            m_registrarAddress = address;
    }

    auto *socket = new QUdpSocket(this);
    // Port 0 lets the system pick the SIP port, which sipPort reports and REGISTER and responses
    // advertise.
    if (!socket->bind(m_options.bindAddress, 0)) {
        qDebug().noquote() << "[LocalSipClient] cannot open the SIP socket:" << socket->errorString();
        delete socket;
        setStatus(LocalSipRegState::Failed, QStringLiteral("SIP registration failed: no socket"), m_extension);
        // With no registrar host, sendRegister and the retry action both do nothing.
        m_registrarHost.reset();
        co_return;
    }
    m_socket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &LocalSipClient::onSipReadable);

    setStatus(LocalSipRegState::Registering, QStringLiteral("Registering SIP %1...").arg(m_extension), m_extension);
    sendRegister();
}

void LocalSipClient::sendRegister(const QString &authorization, std::optional<int> expires)
{
    // Nothing is sent before start has opened the socket, or after closeSocket or dispose.
    if (!m_socket || !m_registrarHost)
        return;
    sip::RegisterFields fields;
    fields.requestUri = QStringLiteral("sip:") + m_domain;
    fields.localAddress = m_localAddress;
    fields.sipPort = m_socket->localPort();
    fields.branch = newBranch();
    fields.extension = m_extension;
    fields.domain = m_domain;
    fields.displayName = m_displayName;
    fields.fromTag = m_fromTag;
    fields.callId = m_registerCallId;
    fields.cseq = m_cseq;
    fields.expires = expires.value_or(m_expires);
    fields.authorization = authorization;
    // Keeps the expiry and request URI so a challenge is answered with the same values, and so the
    // answer timeout can tell that a reply is still awaited.
    m_pendingRegister = PendingRegister{fields.expires, fields.requestUri};
    sendText(sip::buildRegister(fields), m_registrarAddress, m_options.registrarPort);

    // This timeout is replaced by whatever is scheduled next, so it fires only when no later
    // action has taken the timer.
    schedule(m_options.timings.answerTimeout, [this] {
        if (!m_pendingRegister)
            return;
        // Reached when the un-REGISTER itself went unanswered, which happens after a challenge
        // re-sent it and so replaced stop's grace timer.
        if (m_stopping) {
            // Nobody answers the un-REGISTER: the stop still completes.
            closeSocket();
            return;
        }
        setStatus(LocalSipRegState::Timeout, QStringLiteral("No SIP response from %1.").arg(*m_registrarHost),
                  m_extension);
        scheduleRetry(m_options.timings.retryAfterTimeout);
    });
}

void LocalSipClient::scheduleRetry(std::chrono::milliseconds delay)
{
    schedule(delay, [this] {
        if (!m_registrarHost || !m_socket)
            return;
        // A retry is a new transaction: CSeq moves on and the challenge count starts over.
        ++m_cseq;
        m_challengesInARow = 0;
        setStatus(LocalSipRegState::Registering, QStringLiteral("Retrying SIP %1...").arg(m_extension), m_extension);
        sendRegister();
    });
}

void LocalSipClient::onSipReadable()
{
    // One datagram per readable event, as the loop hands them to us; a
    // socket can hold several by the time we look.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(MaxDatagramSize);
        if (!datagram.isValid())
            break;
        // IPv4-mapped sources become plain IPv4 text so they match the text the registrar's
        // addresses were stored as.
        QHostAddress source = datagram.senderAddress();
        bool isV4 = false;
        const quint32 v4 = source.toIPv4Address(&isV4);
        if (isV4)
            source = QHostAddress(v4);
        // Anything from another address, an INVITE included, is dropped, so calls reach the panel
        // only through the registrar.
        if (!m_registrarAddresses.contains(source.toString()))
            continue;
        try {
            handleDatagram(datagram.data(), source, quint16(datagram.senderPort()));
        } catch (...) {
            // A datagram we cannot handle is dropped; the next one may be fine.
        }
    }
}

void LocalSipClient::handleDatagram(const QByteArray &data, const QHostAddress &source, quint16 sourcePort)
{
    QString text = QString::fromUtf8(data);
    // NUL characters are stripped, and whatever is then blank counts as a keep-alive.
    text.remove(QChar(u'\0'));
    if (text.trimmed().isEmpty())
        return; // a keep-alive
    const sip::ParsedMessage request = sip::parseSipMessage(text);
    // A parsed method means a request; anything else is read as a response.
    if (!request.method.isEmpty())
        handleRequest(request, source, sourcePort);
    else
        handleResponse(text);
}

void LocalSipClient::handleResponse(const QString &text)
{
    const sip::ParsedHeaders response = sip::parseSipHeaders(text);
    // Responses to other methods, such as this client's BYE or provisional answers, are ignored; a
    // response whose CSeq names no method is treated as a REGISTER response.
    const QString method = sip::headerMethod(response.headers.value(QStringLiteral("cseq")));
    if (!method.isEmpty() && method != QLatin1String("REGISTER"))
        return;
    const int code = response.statusCode;

    if (code == 401 || code == 407) {
        QString challenge = response.headers.value(QStringLiteral("www-authenticate"));
        if (challenge.isEmpty())
            challenge = response.headers.value(QStringLiteral("proxy-authenticate"));
        // A challenge without a nonce sets Error but leaves the answer timer and the pending
        // REGISTER in place, so the timeout still moves to Timeout and a retry.
        if (sip::parseDigestChallenge(challenge).value(QStringLiteral("nonce")).isEmpty()) {
            setStatus(LocalSipRegState::Error, QStringLiteral("SIP auth challenge missing nonce."), {});
            return;
        }
        // Five challenges in a row are answered; the sixth ends the attempt as Failed and waits
        // retryAfterFailure before trying again.
        if (++m_challengesInARow > MaxChallengesInARow) {
            cancelTimer();
            m_pendingRegister.reset();
            m_challengesInARow = 0;
            setStatus(LocalSipRegState::Failed,
                      (QStringLiteral("SIP registration failed: %1 ").arg(code) + response.reason).trimmed(),
                      m_extension);
            scheduleRetry(m_options.timings.retryAfterFailure);
            return;
        }
        // Falls back to the configured expiry and URI when a challenge arrives with no REGISTER
        // outstanding.
        const PendingRegister pending = m_pendingRegister.value_or(
            PendingRegister{m_expires, QStringLiteral("sip:") + m_domain});
        sip::DigestInput input;
        input.challenge = challenge;
        input.user = m_extension;
        input.password = m_password;
        input.method = QStringLiteral("REGISTER");
        input.uri = pending.requestUri;
        input.cnonce = randomToken(8);
        input.nonceCount = m_nonceCount;
        const QString authorization = sip::formatDigestAuthorization(input);
        // Example: the first REGISTER goes out with CSeq 1; its challenge is answered with nonce
        // count 1 and CSeq 2, and the next challenge uses count 2 and CSeq 3.
        ++m_nonceCount;
        ++m_cseq;
        sendRegister(authorization, pending.expires);
        return;
    }

    // Any non-challenge response ends the outstanding REGISTER: its values are copied, and then
    // the timeout and the challenge count are cleared.
    const std::optional<PendingRegister> pending = m_pendingRegister;
    cancelTimer();
    m_pendingRegister.reset();
    m_challengesInARow = 0;

    // Every code outside 200–299 counts as a failure and leads to a retry after retryAfterFailure.
    if (code < 200 || code > 299) {
        setStatus(LocalSipRegState::Failed,
                  (QStringLiteral("SIP registration failed: %1 ").arg(code) + response.reason).trimmed(),
                  m_extension);
        scheduleRetry(m_options.timings.retryAfterFailure);
        return;
    }
    // Success on a stop, or on any REGISTER that asked for expiry 0, closes the socket, and
    // socketClosed then ends stop's wait.
    if (m_stopping || (pending && pending->expires == 0)) {
        closeSocket();
        return;
    }
    setStatus(LocalSipRegState::Registered, QStringLiteral("SIP %1 registered.").arg(m_extension), m_extension);
    ++m_cseq;
    // The refresh delay comes from the response headers, and CSeq is raised first so the refresh
    // is a new transaction.
    schedule(std::chrono::seconds(sip::registrationRefreshSeconds(response.headers)), [this] { sendRegister(); });
}

void LocalSipClient::handleRequest(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort)
{
    const QString &method = request.method;
    const QString callId = request.headers.value(QStringLiteral("call-id"));
    if (method == QLatin1String("INVITE")) {
        handleInvite(request, source, sourcePort);
    } else if (method == QLatin1String("ACK")) {
        // An ACK matters only for the current call; it confirms the 200 OK and marks the call
        // Connected.
        if (m_call && m_call->callId == callId) {
            m_call->state = LocalCallState::Connected;
            Q_EMIT changed();
        }
    } else if (method == QLatin1String("CANCEL")) {
        handleCancel(request, source, sourcePort);
    } else if (method == QLatin1String("BYE")) {
        // A BYE is answered 200 whatever its Call-ID, but only a BYE for the current call ends it.
        sendSimpleResponse(request, source, sourcePort, 200, QStringLiteral("OK"));
        if (m_call && m_call->callId == callId)
            clearCall();
    } else if (method == QLatin1String("OPTIONS")) {
        sendSimpleResponse(request, source, sourcePort, 200, QStringLiteral("OK"));
    } else {
        // Any other method, such as INFO or MESSAGE, gets 405.
        sendSimpleResponse(request, source, sourcePort, 405, QStringLiteral("Method Not Allowed"));
    }
}

void LocalSipClient::handleCancel(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort)
{
    const QString callId = request.headers.value(QStringLiteral("call-id"));
    // A CANCEL for no call, or for another call, gets 481.
    if (!m_call || m_call->callId != callId) {
        sendSimpleResponse(request, source, sourcePort, 481, QStringLiteral("Call/Transaction Does Not Exist"));
        return;
    }
    sendSimpleResponse(request, source, sourcePort, 200, QStringLiteral("OK"));
    // The cancelled INVITE gets its final 487 through the dialog, after the 200 sent for the
    // CANCEL itself.
    sendDialogResponse(*m_call, 487, QStringLiteral("Request Terminated"));
    clearCall();
}

void LocalSipClient::handleInvite(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort)
{
    QString callId = request.headers.value(QStringLiteral("call-id"));
    // An INVITE without a Call-ID gets a random one, so it can still be matched and remembered
    // after it ends.
    if (callId.isEmpty())
        callId = randomToken();

    // A retransmitted INVITE is answered again: 180 while ringing, otherwise the same 200 OK with
    // the same SDP once an answer exists.
    if (m_call && m_call->callId == callId) {
        if (m_call->state == LocalCallState::Ringing)
            sendDialogResponse(*m_call, 180, QStringLiteral("Ringing"));
        else if (m_call->answerSdp)
            sendDialogResponse(*m_call, 200, QStringLiteral("OK"), *m_call->answerSdp);
        return;
    }
    pruneRecentlyEnded();
    // A call ended within the last 60 seconds is not rung again.
    if (m_recentlyEndedCalls.contains(callId)) {
        sendSimpleResponse(request, source, sourcePort, 481, QStringLiteral("Call/Transaction Does Not Exist"));
        return;
    }
    LocalSipCall call = callFromInvite(request, source, sourcePort);
    call.callId = callId;
    if (!m_call) {
        // Listeners run during the emit and may hang up or dispose the client, so the call is
        // checked again before 100 and 180 are sent.
        m_call = call;
        Q_EMIT changed();
        if (!m_call || m_call->callId != callId)
            return; // a listener already ended it
        sendDialogResponse(*m_call, 100, QStringLiteral("Trying"));
        sendDialogResponse(*m_call, 180, QStringLiteral("Ringing"));
        return;
    }
    // A second caller while a call exists gets 486, built from its own headers; m_call is left
    // alone.
    sendDialogResponse(call, 486, QStringLiteral("Busy Here"));
}

LocalSipCall LocalSipClient::callFromInvite(const sip::ParsedMessage &request, const QHostAddress &source,
                                            quint16 sourcePort)
{
    const sip::HeaderMap &h = request.headers;
    LocalSipCall call;
    const QString from = h.value(QStringLiteral("from"));
    const sip::SipIdentity identity = sip::parseSipIdentity(from);
    // The label is the display name, else the user part, else "Intercom".
    call.displayName = !identity.displayName.isEmpty() ? identity.displayName
        : !identity.user.isEmpty()                    ? identity.user
                                                      : QStringLiteral("Intercom");
    call.remoteUser = identity.user;
    call.localExtension = m_extension;
    call.via = h.value(QStringLiteral("via"));
    call.from = from;
    call.to = h.value(QStringLiteral("to"));
    // A missing To is built from the panel's own extension and domain.
    if (call.to.isEmpty())
        call.to = QStringLiteral("<sip:") + m_extension + u'@' + m_domain + u'>';
    call.cseq = h.value(QStringLiteral("cseq"));
    call.localTag = randomToken(8);
    const QString contact = h.value(QStringLiteral("contact"));
    // The Contact URI is kept as the address for a later BYE.
    call.remoteContact = contact.isEmpty() ? QString() : sip::contactUri(contact);
    call.remoteAddress = source.toString();
    call.remotePort = sourcePort;
    call.localAddress = m_localAddress;
    call.localPort = sipPort();
    call.offerSdp = request.body;
    return call;
}

QCoro::Task<> LocalSipClient::answerCall()
{
    if (!m_call || m_call->state != LocalCallState::Ringing)
        co_return;
    // Any earlier RTP socket is closed before a new one is bound.
    closeRtpSocket();
    auto *rtp = new QUdpSocket(this);
    if (!rtp->bind(m_options.bindAddress, 0)) {
        const QString reason = rtp->errorString();
        delete rtp;
        // On failure nothing is sent and the call stays Ringing, so the caller keeps ringing.
        throw std::runtime_error(("Could not open the call's audio socket: " + reason).toStdString());
    }
    m_rtpSocket = rtp;
    LocalSipCall &call = *m_call;
    call.rtpPort = rtp->localPort();
    // The caller's audio target comes from its SDP offer; the answer names the panel's local
    // address and the new RTP port.
    call.audioTarget = sip::parseSdpAudioTarget(call.offerSdp);
    call.answerSdp = sip::buildAnswerSdp(call.localAddress, call.rtpPort, QDateTime::currentMSecsSinceEpoch());
    sendDialogResponse(call, 200, QStringLiteral("OK"), *call.answerSdp);
    call.state = LocalCallState::Answered;
    Q_EMIT changed();
}

void LocalSipClient::hangupCall()
{
    if (!m_call)
        return;
    // A call that is still ringing is declined with 486; an answered or connected one is ended
    // with BYE.
    if (m_call->state == LocalCallState::Ringing)
        sendDialogResponse(*m_call, 486, QStringLiteral("Busy Here"));
    else
        sendBye(*m_call);
    clearCall();
}

void LocalSipClient::sendBye(LocalSipCall &call)
{
    // The dialog's own CSeq rises before the BYE is built, so each BYE is a new request.
    ++call.localCseq;
    const QString uri = sip::byeRequestUri(call);
    // The BYE goes to the remote Contact, falling back to the INVITE's source address and port.
    const sip::SipTarget target = sip::parseSipTarget(uri, call.remoteAddress, call.remotePort);
    QHostAddress address;
    // A contact that names a host rather than an address is reached where
    // the INVITE came from.
    if (!address.setAddress(target.host))
        address.setAddress(call.remoteAddress);
    sendText(sip::buildBye(call, m_extension, newBranch()), address, quint16(target.port));
}

void LocalSipClient::sendDialogResponse(const LocalSipCall &call, int code, const QString &reason, const QString &body)
{
    // Dialog responses go back to the address and port the INVITE came from, not to the host named
    // in Via.
    sendText(sip::buildDialogResponse(call, m_extension, code, reason, body), QHostAddress(call.remoteAddress),
             quint16(call.remotePort));
}

void LocalSipClient::sendSimpleResponse(const sip::ParsedMessage &request, const QHostAddress &source,
                                        quint16 sourcePort, int code, const QString &reason)
{
    sendText(sip::buildSimpleResponse(request, m_extension, m_localAddress, sipPort(), code, reason, randomToken(8)),
             source, sourcePort);
}

void LocalSipClient::sendText(const QString &text, const QHostAddress &address, quint16 port)
{
    // Sending stops silently with no socket, a null address or port 0.
    if (!m_socket || address.isNull() || port == 0)
        return;
    m_socket->writeDatagram(text.toUtf8(), address, port);
}

void LocalSipClient::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    // One timer serves registration, refresh, retry and stop, so scheduling one action always
    // drops the one before.
    m_timer.stop();
    m_timerAction = std::move(action);
    m_timer.start(delay);
}

void LocalSipClient::cancelTimer()
{
    m_timer.stop();
    m_timerAction = nullptr;
}

void LocalSipClient::setStatus(LocalSipRegState state, const QString &message, const QString &extension)
{
    // Only state changes are logged, while changed is emitted on every call, message updates
    // included.
    if (state != m_status.state) {
        qDebug().noquote() << QStringLiteral("[LocalSipClient] %1 state: LocalSipRegState.%2 -> LocalSipRegState.%3 (%4)")
                                  .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                       localSipRegStateName(m_status.state), localSipRegStateName(state), message);
    }
    m_status = LocalSipStatus{state == LocalSipRegState::Registered, state, message, extension};
    Q_EMIT changed();
}

void LocalSipClient::pruneRecentlyEnded()
{
    const qint64 now = m_clock.elapsed();
    for (auto it = m_recentlyEndedCalls.begin(); it != m_recentlyEndedCalls.end();) {
        // Each value is an expiry time on m_clock; example: a call ended at 5000 ms is forgotten
        // once the clock passes 65000 ms.
        if (it.value() < now)
            it = m_recentlyEndedCalls.erase(it);
        else
            ++it;
    }
}

void LocalSipClient::clearCall()
{
    if (m_call) {
        pruneRecentlyEnded();
        // The Call-ID is remembered before the call is dropped, so a retransmission of its INVITE
        // gets 481.
        m_recentlyEndedCalls.insert(m_call->callId, m_clock.elapsed() + RecentlyEndedMs);
    }
    m_call.reset();
    // changed is emitted before the RTP socket closes, so listeners see the call gone while the
    // socket still exists.
    Q_EMIT changed();
    closeRtpSocket();
}

void LocalSipClient::closeRtpSocket()
{
    if (m_rtpSocket) {
        m_rtpSocket->close();
        // Deleted later because this may run inside a socket signal handler.
        m_rtpSocket->deleteLater();
    }
    m_rtpSocket = nullptr;
}

QCoro::Task<> LocalSipClient::stop()
{
    cancelTimer();
    // Without a live registration nothing needs un-registering, so the socket closes at once and
    // socketClosed fires before the wait could begin.
    if (!m_socket || !m_registrarHost || m_status.state != LocalSipRegState::Registered) {
        closeSocket();
        co_return;
    }
    m_stopping = true;
    // Expiry 0 asks the registrar to drop the registration; a 2xx answer closes the socket through
    // handleResponse.
    sendRegister({}, 0);
    // This replaces the answer timeout that sendRegister scheduled, so stopGrace bounds the wait
    // unless a challenge re-sends the un-REGISTER.
    schedule(m_options.timings.stopGrace, [this] { closeSocket(); });
    // Ends early when the client goes away meanwhile.
    co_await waitForSignal(this, &LocalSipClient::socketClosed);
}

void LocalSipClient::closeSocket()
{
    cancelTimer();
    if (m_socket) {
        m_socket->close();
        m_socket->deleteLater();
    }
    m_socket = nullptr;
    // Clearing the registrar host makes later retries and refreshes do nothing.
    m_registrarHost.reset();
    m_pendingRegister.reset();
    // The call is dropped without its own changed signal; the status change just below emits one.
    m_call.reset();
    closeRtpSocket();
    m_stopping = false;
    setStatus(LocalSipRegState::Stopped, QStringLiteral("SIP stopped."), {});
    Q_EMIT socketClosed();
}

void LocalSipClient::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // Raising m_run makes any start still waiting on a lookup give up after its await.
    ++m_run;
    cancelTimer();
    // Every changed listener is disconnected, so nothing is called back while the client is torn
    // down.
    disconnect(this, &LocalSipClient::changed, nullptr, nullptr);
    // Later, not now: a listener may dispose the client from inside the
    // socket's own readyRead.
    if (m_socket) {
        m_socket->close();
        m_socket->deleteLater();
    }
    m_socket = nullptr;
    closeRtpSocket();
    m_call.reset();
    m_registrarHost.reset();
    m_stopping = false;
    // socketClosed is still emitted so that a stop waiting for it can finish.
    Q_EMIT socketClosed();
}

} // namespace tamsorel
