#pragma once

#include "models/intercom_capture.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace tamsorel::demo {

// The demo's missed-call captures of its front door, newest first, taken a
// while before `takenBefore`; none when `deviceIds` names devices but not
// that door. The same time gives the same captures, so a poll finds nothing
// new.
QList<IntercomCapture> intercomCaptures(const QDateTime &takenBefore, const QStringList &deviceIds);

} // namespace tamsorel::demo
