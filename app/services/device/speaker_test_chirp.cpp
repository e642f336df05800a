/*
 * Generates the speaker test's chirp as 16-bit samples and wraps them into WAV bytes with the
 * ringtone helper.
 */
#include "services/device/speaker_test_chirp.h"

#include "services/intercom/ringtones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsorel {

QList<qint16> speakerTestSamples()
{
    // 0.55 s × 44100 Hz = 24255 samples.
    constexpr int kCount = 24255;
    constexpr double kRate = 44100;
    QList<qint16> samples;
    samples.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        const double t = i / kRate;
        const double frequency = t < 0.18 ? 740 : 940;
        // Rises linearly over the first 20 ms and falls from 0.53 s to zero at 0.55 s.
        const double envelope = t < 0.02 ? t / 0.02 : (t > 0.53 ? (0.55 - t) / 0.02 : 1.0);
        const double value = std::sin(2 * std::numbers::pi * frequency * t) * envelope * 0.9 * 32767;
        samples.append(qint16(std::clamp(std::lround(value), -32768L, 32767L)));
    }
    return samples;
}

QByteArray speakerTestWav()
{
    return ringtones::wavBytes(speakerTestSamples());
}

} // namespace tamsorel
