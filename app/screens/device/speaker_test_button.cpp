/*
 * A row with a "Test" button that plays the speaker test WAV through an audio player made on first
 * use. play disables the button and tries to play. Any failure is reported through the failed
 * signal. It then waits 600 ms on a timer and re-enables the button, whether or not playing
 * worked.
 */
#include "screens/device/speaker_test_button.h"

#include "screens/app_theme.h"
#include "services/device/speaker_test_chirp.h"

#include <QCoro/QCoroTimer>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <stdexcept>

namespace tamsorel {

SpeakerTestButton::SpeakerTestButton(AudioPlayerFactory createPlayer, QWidget *parent)
    : QWidget(parent), m_createPlayer(std::move(createPlayer))
{
    setObjectName(QStringLiteral("device-speaker-test"));
    const AppTheme theme = AppTheme::dark();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *icon = new QLabel(QStringLiteral("\U0001F50A"), this);
    layout->addWidget(icon);
    layout->addWidget(new QLabel(QStringLiteral("Speaker test"), this), 1);
    m_button = new QPushButton(QStringLiteral("Test"), this);
    m_button->setObjectName(QStringLiteral("device-speaker-test-button"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-radius: 16px;"
                                           " padding: 6px 18px; background: transparent; }"
                                           "QPushButton:disabled { color: %2; }")
                                .arg(theme.primary.name(), theme.outline.name()));
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { play(); });
}

SpeakerTestButton::~SpeakerTestButton() = default;

QCoro::Task<> SpeakerTestButton::play()
{
    // The widget may be destroyed during the wait below, so the guard is checked after resuming
    // and before m_button is touched.
    QPointer<SpeakerTestButton> self(this);
    m_button->setEnabled(false);
    m_button->setText(QStringLiteral("Playing..."));
    try {
        // The player is made once and reused by later tests. A missing factory, or one that
        // returns null, ends in the exception below.
        if (!m_player && m_createPlayer)
            m_player = m_createPlayer();
        if (!m_player)
            throw std::runtime_error("no audio player");
        m_player->playWav(speakerTestWav());
    } catch (const std::exception &error) {
        // A failure does not skip the rest: the button still waits and comes back.
        Q_EMIT failed(QStringLiteral("Speaker test failed: ") + QString::fromUtf8(error.what()));
    }
    // The chirp lasts 0.55 s; the button rests a little longer.
    QTimer rest;
    // The timer is local to the coroutine frame, so it stays alive across the co_await.
    rest.setSingleShot(true);
    rest.start(std::chrono::milliseconds(600));
    co_await rest;
    if (!self)
        co_return;
    m_button->setEnabled(true);
    m_button->setText(QStringLiteral("Test"));
}

} // namespace tamsorel
