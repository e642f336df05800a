#pragma once

#include "models/network_event.h"
#include "models/network_status.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// How the client judges the answers of the gateway's command and status
// endpoints. Each endpoint family has its own rule for which statuses count as
// success, which mean a lost session, and which text the user reads; keeping
// the rules here as plain functions lets every operation state its family in
// one line and lets the rules be tested without a network.
//
// Every failure is a GatewayException whose message is shown to the user as
// it is; GatewayAuthException means the session is gone.
namespace tamsorel {

// Generic commands (Modbus, CAN, integrations, network I/O, gates, UI
// commands, event actions, Zigbee switches) and the event action list.
// Done for a status below 400 with "success" true. A 401 is a lost session;
// a 403 is an ordinary refusal here (PIN refusals never get this far). Other
// failures carry the answer's "error", else `operationText` with the status:
// "Gate command failed" gives "Gate command failed (403).".
void judgeGenericCommand(int status, const QJsonObject &answer, const QString &operationText);

// Equipment commands (UPS, genset, AC units, Zigbee lights). Done only for
// exactly 200 with "success" true. 401 and 403 are a lost session; other
// failures carry the answer's "error", else `fixedText` ("UPS command failed.").
void judgeEquipmentCommand(int status, const QJsonObject &answer, const QString &fixedText);

// Irrigation commands. Done for a 2xx status with "success" true, returning
// the answer. 401 and 403 are a lost session under the answer's "error" (else
// the usual session text); other failures carry "error", else `fixedText`.
QJsonObject judgeIrrigationCommand(int status, const QJsonObject &answer, const QString &fixedText);

// A media token request: judged like the irrigation commands, except that
// success also needs a text "token" and that a failure's text may also come
// from "detail". Returns the whole answer.
QJsonObject judgeMediaToken(int status, const QJsonObject &answer, const QString &fixedText);

// Equipment status reads. Returns for 200, when the answer is to be decoded;
// 401 and 403 are a lost session; any other status fails with
// `operationText` and the status: "Failed to load UPS status (500).".
void judgeStatusRead(int status, const QString &operationText);

// judgeStatusRead, then the answer decoded as Record (UpsStatus, ...).
template <typename Record>
Record decodeStatusRead(int status, const QJsonObject &answer, const QString &operationText)
{
    judgeStatusRead(status, operationText);
    return Record::fromJson(answer);
}

// Raw reads whose callers look at the answer themselves: 401 and 403 are a
// lost session, anything else returns the answer as it is.
QJsonObject judgeRawRead(int status, const QJsonObject &answer);

// The network monitor's status: 401 and 403 are a lost session; a 404 means
// the monitor is not installed, which is shown as a switched-off monitor
// rather than as an error; any other answer is decoded.
NetworkStatus judgeNetworkStatus(int status, const QJsonObject &answer);

// The network monitor's failure log, newest first: 401 and 403 are a lost
// session, a 404 (no monitor) is an empty log, anything else is the answer's
// "events", each decoded.
QList<NetworkEvent> judgeNetworkEvents(int status, const QJsonObject &answer);

// The objects among the answer's "actions", each a copy; anything else in
// the list, or a missing list, is left out.
QList<QJsonObject> eventActionEntries(const QJsonObject &answer);

// The device status an equipment command answers with: the answer's "status",
// or {} when the gateway sent none. Raises AnswerFormatError when "status" is
// not an object.
QJsonObject equipmentCommandStatus(const QJsonObject &answer);

} // namespace tamsorel
