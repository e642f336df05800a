#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tamsorel {

// The panel's synthesised tones, for intercom rings and remote alerts:
// 44.1 kHz mono 16-bit, each a short pattern that the player loops.
namespace ringtones {

inline constexpr int kSampleRate = 44100;
inline constexpr int kWavHeaderBytes = 44;

// "none" rings silently.
bool isSilentRingtone(const QString &id);
// The samples of a ringtone; an id not in the table gets "classic-bell".
QList<qint16> synthesize(const QString &id);
// The same as a WAV file (RIFF header, PCM data).
QByteArray buildRingtoneWav(const QString &id);
QByteArray wavBytes(const QList<qint16> &samples);

} // namespace ringtones
} // namespace tamsorel
