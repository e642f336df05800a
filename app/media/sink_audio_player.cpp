#include "sink_audio_player.h"

#include "media/wav_format.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDebug>
#include <QMediaDevices>

namespace tamsorel {
namespace {

// A panel without a speaker would otherwise fill the log with every alert.
void logSilenceOnce(const QString &reason)
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    qDebug().noquote() << QStringLiteral("[audio] ") + reason + QStringLiteral("; sounds stay silent.");
}

} // namespace

SinkAudioPlayer::SinkAudioPlayer(std::optional<QAudioDevice> device, QObject *parent)
    : AudioPlayer(parent), m_device(device ? *device : QMediaDevices::defaultAudioOutput())
{
}

SinkAudioPlayer::~SinkAudioPlayer()
{
    release();
}

AudioPlayerFactory SinkAudioPlayer::factory()
{
    return [] { return std::make_unique<SinkAudioPlayer>(); };
}

void SinkAudioPlayer::playWav(const QByteArray &wav)
{
    release();
    if (m_device.isNull()) {
        logSilenceOnce(QStringLiteral("No sound output device"));
        return;
    }
    const std::optional<WavContent> content = WavContent::parse(wav);
    if (!content) {
        qDebug().noquote() << QStringLiteral("[audio] Not a 16-bit PCM WAV sound; it is not played.");
        return;
    }
    QAudioFormat format;
    format.setSampleRate(content->sampleRate);
    format.setChannelCount(content->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!m_device.isFormatSupported(format)) {
        logSilenceOnce(QStringLiteral("The sound device \"%1\" cannot play %2 Hz 16-bit sound")
                           .arg(m_device.description())
                           .arg(content->sampleRate));
        return;
    }
    // The buffer keeps its own copy, so a sink that goes later never reads
    // the next sound's bytes.
    m_buffer = new QBuffer(this);
    m_buffer->setData(wav.mid(content->dataOffset, content->dataBytes));
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(m_device, format, this);
    connect(m_sink, &QAudioSink::stateChanged, this, &SinkAudioPlayer::onStateChanged);
    // Pull mode: the sink reads the buffer from its own side; start() returns at once.
    m_sink->start(m_buffer);
}

void SinkAudioPlayer::stop()
{
    release();
}

void SinkAudioPlayer::onStateChanged(QAudio::State state)
{
    if (!m_sink || state == QAudio::ActiveState)
        return;
    const QAudio::Error error = m_sink->error();
    const bool ranToItsEnd = state == QAudio::IdleState && m_buffer && m_buffer->atEnd();
    if (state == QAudio::IdleState && !ranToItsEnd)
        return; // a short underrun: the sink asks again
    release();
    if (ranToItsEnd) {
        Q_EMIT completed();
    } else if (error != QAudio::NoError) {
        logSilenceOnce(QStringLiteral("The sound device failed (error %1)").arg(int(error)));
    }
}

// The sink may be inside its own signal here: it goes later, disconnected.
void SinkAudioPlayer::release()
{
    if (m_sink) {
        disconnect(m_sink, nullptr, this, nullptr);
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }
    if (m_buffer) {
        m_buffer->close();
        m_buffer->deleteLater();
        m_buffer = nullptr;
    }
}

} // namespace tamsorel
