#pragma once

#include "services/device/pactl_audio_volume_backend.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QLabel;

namespace tamsorel {

class AudioVolume;
class DeviceSwitch;
class LatestValueWriter;
class PopupSlider;

// The level and mute switch of the speaker or the microphone. Until the
// first reading it holds an empty space; an endpoint the sound server cannot
// read hides the control altogether. Slider moves are shown at once and
// written one at a time, the newest value last.
class AudioVolumeControls final : public QWidget {
    Q_OBJECT
public:
    AudioVolumeControls(AudioEndpoint endpoint, AudioVolume &volume, QWidget *parent = nullptr);
    ~AudioVolumeControls() override;

    static QString title(AudioEndpoint endpoint);

    int shownLevel() const { return m_level; }
    bool shownMuted() const { return m_muted; }
    bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    void loaded(bool available);

private:
    QCoro::Task<> load();
    void build();
    void showLevel(int level);
    void onSettled();
    QCoro::Task<> writeMuted(bool muted);

    AudioEndpoint m_endpoint;
    AudioVolume &m_volume;
    LatestValueWriter *m_writer = nullptr;
    QWidget *m_icon = nullptr;
    PopupSlider *m_slider = nullptr;
    QLabel *m_value = nullptr;
    DeviceSwitch *m_mute = nullptr;
    int m_level = 0;
    bool m_muted = false;
    bool m_loaded = false;
};

} // namespace tamsorel
