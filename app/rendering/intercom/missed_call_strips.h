#pragma once

#include <QStringList>

class QWidget;

namespace tamsorel {

struct CanvasServices;

// The strip of missed-call captures that a page with an intercom object
// shows in its corner, for the given intercom gateways; null where there is
// no gateway to read the captures from.
QWidget *createMissedCallStrip(const QStringList &gatewayIds, const CanvasServices &services);

} // namespace tamsorel
