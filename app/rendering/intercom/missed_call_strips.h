#pragma once

#include <QStringList>

class QWidget;

namespace tamsorel {

struct CanvasServices;

// The strip of missed-call captures that a page with an intercom object
// shows in its corner, for the given intercom gateways; null while this
// build has no strip to show.
QWidget *createMissedCallStrip(const QStringList &gatewayIds, const CanvasServices &services);

} // namespace tamsorel
