/*
 * Synthesises each ringtone from a table of sine tones. synthesize mixes every tone of the chosen
 * pattern into a silent buffer of the pattern's length, with each tone shaped by a linear attack,
 * hold and release envelope. wavBytes then puts a 44-byte PCM header in front of the samples. An
 * unknown id falls back to the first table entry.
 */
#include "ringtones.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace tamsorel::ringtones {
namespace {

// Times in seconds; all but `start` count from the tone's start.
struct Tone {
    double frequency;
    double start;
    double attackEnd;
    double holdEnd;
    double releaseEnd;
    double length;
    double gain;
};

struct Ringtone {
    const char *id;
    double length;
    std::span<const Tone> tones;
};

constexpr Tone kClassicBell[] = {{720, 0.0, 0.03, 0.28, 0.38, 0.42, 0.18}};
constexpr Tone kDingDong[] = {{880, 0.0, 0.02, 0.16, 0.22, 0.26, 0.18}, {659, 0.2, 0.02, 0.22, 0.32, 0.36, 0.18}};
constexpr Tone kTrill[] = {
    {1050, 0.0, 0.015, 0.06, 0.09, 0.1, 0.18},
    {1250, 0.1, 0.015, 0.06, 0.09, 0.1, 0.18},
    {1050, 0.2, 0.015, 0.06, 0.09, 0.1, 0.18},
    {1250, 0.3, 0.015, 0.06, 0.09, 0.1, 0.18},
};
constexpr Tone kSoftChime[] = {{587, 0.0, 0.05, 0.5, 0.9, 0.95, 0.14}};
// The release ends before the hold does: each tone sounds at full level for
// 0.2 s and then stops dead, which is what makes it an alarm.
constexpr Tone kAlarm[] = {{960, 0.0, 0.01, 0.2, 0.05, 0.28, 0.22}, {720, 0.3, 0.01, 0.2, 0.05, 0.28, 0.22}};

// The first entry is the fallback for unknown ids. Each pattern's length exceeds the end of its
// last tone, so every loop ends in a silent gap.
constexpr Ringtone kRingtones[] = {
    {"classic-bell", 1.2, kClassicBell}, {"ding-dong", 1.6, kDingDong}, {"trill", 0.9, kTrill},
    {"soft-chime", 1.8, kSoftChime},     {"alarm", 0.9, kAlarm},
};

const Ringtone &ringtoneFor(const QString &id)
{
    for (const Ringtone &ringtone : kRingtones) {
        if (id == QLatin1String(ringtone.id))
            return ringtone;
    }
    return kRingtones[0];
}

// Ramps up linearly to attackEnd, stays at full level through holdEnd, then falls linearly to zero
// at releaseEnd. For the classic bell at t = 0.33 s this gives (0.38 - 0.33) / (0.38 - 0.28) =
// 0.5.
double envelope(const Tone &tone, double t)
{
    if (t < tone.attackEnd)
        return t / tone.attackEnd;
    if (t <= tone.holdEnd)
        return 1;
    if (t >= tone.releaseEnd)
        return 0;
    return (tone.releaseEnd - t) / (tone.releaseEnd - tone.holdEnd);
}

qint64 sampleIndex(double seconds)
{
    return qint64(std::round(seconds * kSampleRate));
}

} // namespace

bool isSilentRingtone(const QString &id)
{
    return id == QLatin1String("none");
}

QList<qint16> synthesize(const QString &id)
{
    const Ringtone &ringtone = ringtoneFor(id);
    // The classic bell is 1.2 s, or 52920 samples, and only the first 18522 of them carry its
    // tone.
    const qint64 count = sampleIndex(ringtone.length);
    QList<qint16> samples(count, 0);
    for (const Tone &tone : ringtone.tones) {
        const qint64 end = std::min(count, sampleIndex(tone.start + tone.length));
        // Gain is scaled so that 0.18 maps to 0.6 of full scale, about 19660; the alarm's 0.22
        // gives about 24029.
        const double amplitude = tone.gain / 0.18 * 0.6 * 32767;
        for (qint64 i = sampleIndex(tone.start); i < end; ++i) {
            const double t = double(i) / kSampleRate - tone.start;
            // Overlapping tones add; the sum is rounded half away from zero.
            const double value = std::round(samples[i] + amplitude
                                                             * std::sin(2 * std::numbers::pi * tone.frequency * t)
                                                             * envelope(tone, t));
            // The clamp keeps overlapping tones inside the 16-bit range, as in the ding-dong
            // between 0.2 s and 0.26 s.
            samples[i] = qint16(std::clamp(value, -32768.0, 32767.0));
        }
    }
    return samples;
}

QByteArray wavBytes(const QList<qint16> &samples)
{
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray wav(kWavHeaderBytes + qsizetype(dataBytes), Qt::Uninitialized);
    char *out = wav.data();
    const auto put32 = [&out](quint32 value) {
        qToLittleEndian(value, out);
        out += 4;
    };
    const auto put16 = [&out](quint16 value) {
        qToLittleEndian(value, out);
        out += 2;
    };
    const auto putTag = [&out](const char *tag) {
        std::copy(tag, tag + 4, out);
        out += 4;
    };
    putTag("RIFF");
    // The RIFF size counts the file minus its first 8 bytes: the remaining 36 header bytes plus
    // the data.
    put32(36 + dataBytes);
    putTag("WAVE");
    putTag("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kSampleRate);
    // Byte rate and block align for mono 16-bit audio: 88200 bytes per second and 2 bytes per
    // frame.
    put32(kSampleRate * 2);
    put16(2);
    put16(16);
    putTag("data");
    put32(dataBytes);
    for (qint16 sample : samples)
        put16(quint16(sample));
    return wav;
}

QByteArray buildRingtoneWav(const QString &id)
{
    return wavBytes(synthesize(id));
}

} // namespace tamsorel::ringtones
