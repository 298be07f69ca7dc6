#include "devices/sound/default_watch.h"

#include <new>

Microsoft::WRL::ComPtr<CDefaultWatch> CDefaultWatch::Create(EDataFlow flow, const std::wstring& followed_id) {
    Microsoft::WRL::ComPtr<CDefaultWatch> watch;
    watch.Attach(new (std::nothrow) CDefaultWatch(flow, followed_id));
    return watch;
}

HRESULT CDefaultWatch::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IMMNotificationClient))) {
        *object = static_cast<IMMNotificationClient*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDefaultWatch::AddRef() { return ++refs_; }

ULONG CDefaultWatch::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// Called once for each role whose default changed; a null id means that no
// endpoint is left to take the role.
HRESULT CDefaultWatch::OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR id) {
    if (flow == flow_ && role == eConsole && (!id || followed_id_ != id)) changed_ = true;
    return S_OK;
}
