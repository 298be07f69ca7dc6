// Notices that the default playback endpoint changed: Windows calls an
// IMMNotificationClient on a thread of its own, which only raises a flag here
// for the device's stream thread to take.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <atomic>
#include <string>

class CDefaultWatch final : public IMMNotificationClient {
public:
    // Watches the default endpoint of `flow` for the console role, which is
    // `followed_id` now (empty: none).
    static Microsoft::WRL::ComPtr<CDefaultWatch> Create(EDataFlow flow, const std::wstring& followed_id);

    // Stream thread: true once the default is another endpoint than the followed one.
    bool Changed() const { return changed_; }

    // IUnknown; any thread.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IMMNotificationClient: the audio system's notification thread. Nothing
    // here may block or call back into the audio system.
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR id) override;
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

private:
    CDefaultWatch(EDataFlow flow, const std::wstring& followed_id) : flow_(flow), followed_id_(followed_id) {}
    ~CDefaultWatch() = default;

    std::atomic<ULONG> refs_{1};
    std::atomic<bool> changed_{false};
    const EDataFlow flow_;
    const std::wstring followed_id_;
};
