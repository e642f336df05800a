#pragma once

#include "services/intercom/local_sip_call.h"
#include "services/intercom/sip_message.h"

#include <QString>

// The texts the panel's user agent sends, one function per kind, so each can
// be checked line by line without a socket.
namespace tamsorel::sip {

struct RegisterFields {
    QString requestUri;
    QString localAddress;
    int sipPort = 0;
    QString branch;
    QString extension;
    QString domain;
    QString displayName;
    QString fromTag;
    QString callId;
    int cseq = 1;
    int expires = 300;
    QString authorization;
};

QString buildRegister(const RegisterFields &fields);

// A response inside a call's dialog: our To-tag, sent to the caller.
QString buildDialogResponse(const LocalSipCall &call, const QString &extension, int code, const QString &reason,
                            const QString &body = {});

// A response outside any dialog, echoing the request; `freshTag` is added to
// a To that has no tag yet.
QString buildSimpleResponse(const ParsedMessage &request, const QString &extension, const QString &localAddress,
                            int sipPort, int code, const QString &reason, const QString &freshTag);

// The request URI a BYE for `call` goes to.
QString byeRequestUri(const LocalSipCall &call);
// A BYE ending `call` (whose localCseq already counts this request).
QString buildBye(const LocalSipCall &call, const QString &extension, const QString &branch);

} // namespace tamsorel::sip
