#pragma once

#include <QByteArray>
#include <QList>

namespace tamsorel {

// The speaker test's two-tone chirp: 0.55 s at 44.1 kHz, 740 Hz then 940 Hz
// from 0.18 s, faded in and out over 20 ms.
QList<qint16> speakerTestSamples();
QByteArray speakerTestWav();

} // namespace tamsorel
