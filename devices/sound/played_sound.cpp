/*
 * Opens a WASAPI shared-mode stream of what the machine plays. CPlayedSound::Open first tries a
 * loopback stream on the default render endpoint for the console role. If that fails, or there is
 * no default, it lists the active capture endpoints and lets ChooseMonitorEndpoint pick one.
 * CEndpointSound holds the initialized audio client and its capture service, plus a CDefaultWatch
 * registered with the enumerator that follows the default render endpoint's id. Callers open, call
 * Start, then poll with WaitForPacket and take packets with NextPacket, giving each back through
 * ReleasePacket.
 */
#include "devices/sound/played_sound.h"

#include "common/endpoint_name.h"
#include "devices/sound/default_watch.h"

#include <audioclient.h>
#include <wrl/client.h>

#include <new>

using Microsoft::WRL::ComPtr;

namespace {

const wchar_t kMonitorPrefix[] = L"Monitor of ";
// Expressed in 100 ns units, the unit that IAudioClient::Initialize takes for its buffer duration.
const REFERENCE_TIME kEngineBuffer = 10000000;  // 1 s: room for a stalled reader
const DWORD kPacketPollMs = 5;

// A name shorter than the prefix simply compares unequal.
bool IsMonitor(const std::wstring& name) { return name.compare(0, wcslen(kMonitorPrefix), kMonitorPrefix) == 0; }

// The capture endpoint that monitors `playback_name`, by ChooseMonitorEndpoint.
ComPtr<IMMDevice> FindMonitorEndpoint(IMMDeviceEnumerator* devices, const std::wstring& playback_name) {
    ComPtr<IMMDeviceCollection> list;
    UINT count = 0;
    // If the endpoints cannot be listed, there is no monitor to choose.
    if (FAILED(devices->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, &list)) || FAILED(list->GetCount(&count)))
        return nullptr;
    ComPtr<IMMDevice> default_capture;
    std::wstring default_id;
    if (SUCCEEDED(devices->GetDefaultAudioEndpoint(eCapture, eConsole, &default_capture)))
        default_id = EndpointId(default_capture.Get());
    std::vector<ComPtr<IMMDevice>> endpoints;
    std::vector<std::wstring> names;
    int default_index = -1;
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        if (FAILED(list->Item(i, &device))) continue;
        // Items that fail to load are skipped, so default_index counts positions in names, which
        // stay aligned with endpoints.
        if (!default_id.empty() && EndpointId(device.Get()) == default_id) default_index = int(names.size());
        names.push_back(EndpointFriendlyName(device.Get()));
        endpoints.push_back(device);
    }
    int chosen = ChooseMonitorEndpoint(names, default_index, playback_name);
    // chosen indexes endpoints, which was filled in step with names.
    return chosen < 0 ? nullptr : endpoints[size_t(chosen)];
}

// One WASAPI capture stream in shared mode, in the endpoint's own mix format.
class CEndpointSound final : public CPlayedSound {
public:
    static std::unique_ptr<CPlayedSound> Open(IMMDeviceEnumerator* devices, IMMDevice* device, bool loopback,
                                              const std::wstring& description, const std::wstring& playback_id);
    ~CEndpointSound() override;

    const MixFormat& Format() const override { return format_; }
    const std::wstring& Description() const override { return description_; }
    bool Loopback() const override { return loopback_; }
    HRESULT Start() override;
    bool WaitForPacket(DWORD timeout_ms) override;
    HRESULT NextPacket(CapturedPacket& packet) override;
    void ReleasePacket(UINT32 frames) override { capture_->ReleaseBuffer(frames); }
    bool DefaultChanged() override { return watch_ && watch_->Changed(); }

private:
    // Built only through Open, which finishes the setup.
    CEndpointSound() = default;
    bool Initialize(IMMDevice* device);

    ComPtr<IAudioClient> client_;
    ComPtr<IAudioCaptureClient> capture_;
    ComPtr<IMMDeviceEnumerator> devices_;  // holds the watch's registration
    ComPtr<CDefaultWatch> watch_;
    MixFormat format_;
    std::wstring description_;
    bool loopback_ = false;
    bool started_ = false;
};

std::unique_ptr<CPlayedSound> CEndpointSound::Open(IMMDeviceEnumerator* devices, IMMDevice* device, bool loopback,
                                                   const std::wstring& description, const std::wstring& playback_id) {
    std::unique_ptr<CEndpointSound> sound(new (std::nothrow) CEndpointSound);
    if (!sound) return nullptr;
    sound->loopback_ = loopback;
    // A stream that cannot be initialized is discarded here, and the caller gets null.
    if (!sound->Initialize(device)) return nullptr;
    sound->description_ = description;
    // What plays follows the default playback endpoint: when that changes, so
    // must this stream.
    sound->watch_ = CDefaultWatch::Create(eRender, playback_id);
    // devices_ is kept only when registration succeeded, so the destructor unregisters only what
    // was registered. A failed watch leaves DefaultChanged false.
    if (sound->watch_ && SUCCEEDED(devices->RegisterEndpointNotificationCallback(sound->watch_.Get())))
        sound->devices_ = devices;
    return sound;
}

bool CEndpointSound::Initialize(IMMDevice* device) {
    if (FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr,
                                reinterpret_cast<void**>(client_.GetAddressOf()))))
        return false;
    WAVEFORMATEX* mix = nullptr;
    if (FAILED(client_->GetMixFormat(&mix))) return false;
    format_ = DescribeMixFormat(*mix);
    DWORD flags = loopback_ ? AUDCLNT_STREAMFLAGS_LOOPBACK : 0;
    // An unsupported mix format skips Initialize and becomes a failure, and mix is freed on every
    // path after GetMixFormat. Shared mode takes a periodicity of 0.
    HRESULT hr = format_.kind == SampleKind::Unsupported
                     ? AUDCLNT_E_UNSUPPORTED_FORMAT
                     : client_->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, kEngineBuffer, 0, mix, nullptr);
    CoTaskMemFree(mix);
    // Where loopback is missing (Wine), this is the step that says so.
    if (SUCCEEDED(hr)) hr = client_->GetService(IID_PPV_ARGS(&capture_));
    return SUCCEEDED(hr);
}

CEndpointSound::~CEndpointSound() {
    // Unregistering comes before any member is released, so the notification thread stops calling
    // the watch before watch_ drops its reference.
    if (devices_) devices_->UnregisterEndpointNotificationCallback(watch_.Get());
    if (started_) client_->Stop();
}

HRESULT CEndpointSound::Start() {
    // Start may be called again. started_ turns true only on success, so the destructor stops only
    // a started client.
    if (started_) return S_OK;
    HRESULT hr = client_->Start();
    started_ = SUCCEEDED(hr);
    return hr;
}

bool CEndpointSound::WaitForPacket(DWORD timeout_ms) {
    // No event handle is set up for the stream, so readiness is polled every kPacketPollMs. A
    // timeout of 0 checks once.
    const ULONGLONG until = GetTickCount64() + timeout_ms;
    for (;;) {
        UINT32 waiting = 0;
        if (FAILED(capture_->GetNextPacketSize(&waiting))) return false;
        if (waiting > 0) return true;
        if (GetTickCount64() >= until) return false;
        Sleep(kPacketPollMs);
    }
}

HRESULT CEndpointSound::NextPacket(CapturedPacket& packet) {
    UINT32 waiting = 0;
    HRESULT hr = capture_->GetNextPacketSize(&waiting);
    if (FAILED(hr)) return hr;
    // An empty queue answers S_FALSE without touching GetBuffer, so there is nothing to release.
    if (waiting == 0) return S_FALSE;
    BYTE* data = nullptr;
    hr = capture_->GetBuffer(&data, &packet.frames, &packet.flags, nullptr, &packet.qpc_position);
    if (FAILED(hr)) return hr;
    // AUDCLNT_S_BUFFER_EMPTY is a success code, so FAILED misses it and it needs its own check.
    if (hr == AUDCLNT_S_BUFFER_EMPTY) return S_FALSE;
    packet.data = data;
    return S_OK;
}

}  // namespace

int ChooseMonitorEndpoint(const std::vector<std::wstring>& names, int default_index,
                          const std::wstring& playback_name) {
    // For names {"Mic", "Monitor of Speakers"}, default_index 0 and playback "Headphones", nothing
    // matches exactly and first_monitor is 1. The only other name is a monitor, so others =
    // other_monitors = 1, and "Mic" is chosen.
    int first_monitor = -1, others = 0, other_monitors = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // An exact match wins at once, even over the default. An empty playback_name looks for a
        // bare "Monitor of ".
        if (names[i] == kMonitorPrefix + playback_name) return int(i);
        if (IsMonitor(names[i]) && first_monitor < 0) first_monitor = int(i);
        if (int(i) == default_index) continue;
        ++others;
        if (IsMonitor(names[i])) ++other_monitors;
    }
    // With default_index -1, or a default that is itself a monitor, the first monitor is taken (-1
    // when there is none).
    bool default_is_a_monitor = default_index >= 0 && other_monitors > 0 && other_monitors == others &&
                                !IsMonitor(names[size_t(default_index)]);
    return default_is_a_monitor ? default_index : first_monitor;
}

std::unique_ptr<CPlayedSound> CPlayedSound::Open() {
    ComPtr<IMMDeviceEnumerator> devices;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))))
        return nullptr;
    ComPtr<IMMDevice> playback;
    std::wstring playback_name, playback_id;
    // Without a default render endpoint, playback_name and playback_id stay empty and only the
    // monitor search is left.
    if (SUCCEEDED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &playback))) {
        playback_name = EndpointFriendlyName(playback.Get());
        playback_id = EndpointId(playback.Get());
        if (auto sound =
                CEndpointSound::Open(devices.Get(), playback.Get(), true, L"loopback of " + playback_name, playback_id))
            return sound;
    }
    ComPtr<IMMDevice> monitor = FindMonitorEndpoint(devices.Get(), playback_name);
    if (!monitor) return nullptr;
    // The monitor stream still watches the render endpoint's id, since what it carries follows
    // that endpoint.
    return CEndpointSound::Open(devices.Get(), monitor.Get(), false, EndpointFriendlyName(monitor.Get()), playback_id);
}
