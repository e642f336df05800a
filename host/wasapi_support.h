/*
 * Opens a shared-mode, event-driven stream on the default console device and describes its mix
 * format for the call audio conversion. WasapiStream owns every object open() acquires. open()
 * stops at the first failed step and leaves the later members null, and the destructor frees only
 * what was set.
 */
#pragma once

// Windows Core Audio (WASAPI) helpers shared by the capture and playback
// threads of the call audio.
#include "audio_conversion.h"

#include <audioclient.h>
#include <ksmedia.h>
#include <mmdeviceapi.h>
#include <windows.h>

namespace tamsorel::callaudio {

// Shared mode, event driven, 20 ms buffer.
constexpr DWORD WasapiStreamFlags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK;
// REFERENCE_TIME counts 100 ns units: 200000 × 100 ns = 20 ms.
constexpr REFERENCE_TIME WasapiBufferDuration = 200000;

inline DeviceFormat deviceFormatOf(const WAVEFORMATEX *mix)
{
    DeviceFormat format;
    format.sampleRate = mix->nSamplesPerSec;
    format.channels = mix->nChannels;
    format.bitsPerSample = mix->wBitsPerSample;
    format.blockAlign = mix->nBlockAlign;
    // A float mix is marked either by its format tag or, in the extensible form, by its sub-format
    // GUID, so both are checked.
    format.isFloat = mix->wFormatTag == WAVE_FORMAT_IEEE_FLOAT
        || (mix->wFormatTag == WAVE_FORMAT_EXTENSIBLE
            && reinterpret_cast<const WAVEFORMATEXTENSIBLE *>(mix)->SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT);
    return format;
}

// Everything one shared-mode stream holds, released in reverse order.
struct WasapiStream {
    bool comInitialised = false;
    IMMDeviceEnumerator *enumerator = nullptr;
    IMMDevice *device = nullptr;
    IAudioClient *client = nullptr;
    WAVEFORMATEX *mix = nullptr;
    HANDLE event = nullptr;

    // Opens the default console device of `flow` on the calling thread.
    bool open(EDataFlow flow)
    {
        // CoInitializeEx returns S_FALSE when COM is already initialised on the thread. That also
        // counts as success here and is balanced by CoUninitialize.
        comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        return SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                          __uuidof(IMMDeviceEnumerator), reinterpret_cast<void **>(&enumerator)))
            && SUCCEEDED(enumerator->GetDefaultAudioEndpoint(flow, eConsole, &device))
            && SUCCEEDED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void **>(&client)))
            && SUCCEEDED(client->GetMixFormat(&mix))
            && SUCCEEDED(client->Initialize(AUDCLNT_SHAREMODE_SHARED, WasapiStreamFlags, WasapiBufferDuration, 0, mix, nullptr))
            && (event = CreateEventW(nullptr, FALSE, FALSE, nullptr)) != nullptr
            && SUCCEEDED(client->SetEventHandle(event));
    }

    ~WasapiStream()
    {
        if (event)
            CloseHandle(event);
        if (mix)
            CoTaskMemFree(mix);
        if (client)
            client->Release();
        if (device)
            device->Release();
        if (enumerator)
            enumerator->Release();
        if (comInitialised)
            CoUninitialize();
    }
};

} // namespace tamsorel::callaudio
