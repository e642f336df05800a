/*
 * Builds the speaker or microphone control: a drawn level icon, a slider, a percentage label and a
 * mute switch. The constructor starts load, which asks the AudioVolume service for availability,
 * level and mute state, then either builds the widgets or hides the whole control. Slider moves
 * update the display at once and go through a LatestValueWriter wrapping setVolume. When that
 * writer settles, a muted control that now has a level is shown unmuted. The mute switch writes
 * through its own coroutine.
 */
#include "screens/device/audio_volume_controls.h"

#include "screens/app_theme.h"
#include "screens/device/device_switch.h"
#include "screens/popups/popup_slider.h"
#include "services/device/audio_volume.h"
#include "services/device/latest_value_writer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tamsorel {

namespace {

// Speaker (loud, soft or crossed out) or microphone (or crossed out).
class LevelIcon final : public QWidget {
public:
    LevelIcon(AudioEndpoint endpoint, QWidget *parent)
        : QWidget(parent), m_endpoint(endpoint)
    {
        // Every drawing coordinate in paintEvent assumes this fixed 28×28 box.
        setFixedSize(28, 28);
    }

    void setState(int level, bool muted)
    {
        m_level = level;
        m_muted = muted;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::dark().onSurface, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Level 0 counts as off just like mute, so both draw the cross and the speaker shows no
        // waves.
        const bool off = m_muted || m_level == 0;
        if (m_endpoint == AudioEndpoint::Input) {
            painter.drawRoundedRect(QRectF(10, 3, 8, 14), 4, 4);
            // QPainter angles are in sixteenths of a degree. Starting at 180° with a span of 180°
            // draws the lower half, the cup under the microphone.
            painter.drawArc(QRectF(6, 7, 16, 14), 180 * 16, 180 * 16);
            painter.drawLine(QPointF(14, 21), QPointF(14, 25));
        } else {
            QPainterPath body;
            body.moveTo(4, 11);
            body.lineTo(9, 11);
            body.lineTo(15, 5);
            body.lineTo(15, 23);
            body.lineTo(9, 17);
            body.lineTo(4, 17);
            body.closeSubpath();
            painter.drawPath(body);
            if (!off) {
                // The near wave spans −50° to +50° around three o'clock. Levels of 50 and above
                // add the wider outer wave.
                painter.drawArc(QRectF(12, 9, 8, 10), -50 * 16, 100 * 16);
                if (m_level > 49)
                    painter.drawArc(QRectF(11, 5, 14, 18), -50 * 16, 100 * 16);
            }
        }
        // The cross is drawn over either icon, the microphone too.
        if (off)
            painter.drawLine(QPointF(4, 4), QPointF(24, 24));
    }

private:
    AudioEndpoint m_endpoint;
    int m_level = 0;
    bool m_muted = false;
};

} // namespace

AudioVolumeControls::AudioVolumeControls(AudioEndpoint endpoint, AudioVolume &volume, QWidget *parent)
    : QWidget(parent), m_endpoint(endpoint), m_volume(volume)
{
    setObjectName(endpoint == AudioEndpoint::Output ? QStringLiteral("device-speaker-volume")
                                                    : QStringLiteral("device-microphone-level"));
    setMinimumHeight(48);
    // The writer's callback captures the service pointer and endpoint by value, so it never reads
    // this widget's members.
    AudioVolume *service = &volume;
    m_writer = new LatestValueWriter([service, endpoint](int level) { return service->setVolume(level, endpoint); }, this);
    connect(m_writer, &LatestValueWriter::settled, this, &AudioVolumeControls::onSettled);
    load();
}

AudioVolumeControls::~AudioVolumeControls() = default;

QString AudioVolumeControls::title(AudioEndpoint endpoint)
{
    return endpoint == AudioEndpoint::Output ? QStringLiteral("Speaker volume") : QStringLiteral("Microphone level");
}

QCoro::Task<> AudioVolumeControls::load()
{
    // Each co_await may resume after the widget has been deleted. The QPointer check turns that
    // into an early return, and the locals copied first let the calls avoid touching members.
    QPointer<AudioVolumeControls> self(this);
    const AudioEndpoint endpoint = m_endpoint;
    AudioVolume *volume = &m_volume;
    const bool available = co_await volume->isAvailable(endpoint);
    if (!self)
        co_return;
    // An unavailable endpoint never builds its widgets, so m_slider, m_value, m_icon and m_mute
    // stay null, which showLevel and onSettled check.
    if (!available) {
        hide();
        Q_EMIT loaded(false);
        co_return;
    }
    const std::optional<int> level = co_await volume->volume(endpoint);
    if (!self)
        co_return;
    const bool muted = co_await volume->muted(endpoint);
    if (!self)
        co_return;
    // A missing reading is shown as 0%.
    m_level = level.value_or(0);
    m_muted = muted;
    build();
    m_loaded = true;
    Q_EMIT loaded(true);
}

void AudioVolumeControls::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(4);
    auto *heading = new QLabel(title(m_endpoint), this);
    heading->setStyleSheet(QStringLiteral("font-size: 14.5px; font-weight: 600;"));
    layout->addWidget(heading);

    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new LevelIcon(m_endpoint, row);
    m_icon = icon;
    m_slider = new PopupSlider(0, 100, 5, row);
    m_slider->setObjectName(QStringLiteral("device-volume-slider"));
    m_value = new QLabel(row);
    m_value->setObjectName(QStringLiteral("device-volume-value"));
    m_value->setFixedWidth(52);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowLayout->addWidget(icon);
    rowLayout->addWidget(m_slider, 1);
    rowLayout->addWidget(m_value);
    layout->addWidget(row);

    m_mute = new DeviceSwitch(this);
    m_mute->setObjectName(QStringLiteral("device-mute"));
    m_mute->setChecked(m_muted);
    layout->addWidget(deviceRow(QStringLiteral("Mute"), m_mute, this));

    showLevel(m_level);
    connect(m_slider, &PopupSlider::moved, this, [this](double value) {
        // The slider reports a double, and lround gives the nearest whole percent, so 42.5 becomes
        // 43.
        const int level = int(std::lround(value));
        showLevel(level);
        m_writer->submit(level);
    });
    connect(m_mute, &QAbstractButton::clicked, this, [this](bool checked) {
        // Muting changes only the flag and the icon; m_level is kept, so unmuting shows the same
        // percentage again.
        m_muted = checked;
        showLevel(m_level);
        writeMuted(checked);
    });
}

void AudioVolumeControls::showLevel(int level)
{
    m_level = level;
    // While the user drags, the slider is not set, so a redisplay does not fight the thumb under
    // the finger.
    if (m_slider && !m_slider->isDragging())
        m_slider->setValue(level);
    if (m_value)
        m_value->setText(QString::number(level) + u'%');
    if (m_icon)
        static_cast<LevelIcon *>(m_icon)->setState(level, m_muted);
}

void AudioVolumeControls::onSettled()
{
    // The service unmutes a muted endpoint that is given a level.
    if (m_muted && m_level > 0) {
        // For example, if the control is muted and a slider write of 40 settles, the switch is
        // unchecked and the icon is redrawn with waves. At level 0 the mute state is left as it
        // is.
        m_muted = false;
        if (m_mute)
            m_mute->setChecked(false);
        showLevel(m_level);
    }
}

QCoro::Task<> AudioVolumeControls::writeMuted(bool muted)
{
    AudioVolume *volume = &m_volume;
    const AudioEndpoint endpoint = m_endpoint;
    co_await volume->setMuted(muted, endpoint);
}

} // namespace tamsorel
