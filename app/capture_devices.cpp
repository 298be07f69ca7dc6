/*
 * Lists the machine's capture devices in two ways. DirectShow's system device enumerator yields
 * the video or audio input filters, each named by its property bag's "FriendlyName". The Core
 * Audio device enumerator yields the render and capture endpoints, named through
 * EndpointFriendlyName. When a COM call fails, each path returns what it has gathered so far, or
 * an empty list, and only the Core Audio path logs the failure. IsHiddenDeviceName only matches
 * names; it does not filter these lists itself.
 */
#include "app/capture_devices.h"

#include <windows.h>
#include <dshow.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include "common/endpoint_name.h"
#include "common/logger.h"

using Microsoft::WRL::ComPtr;

namespace {

// The tag passed to LogBoth for every endpoint enumeration failure below.
constexpr char kGetAudioDevices[] = "CVistrelFrame::GetAudioDevices";

// Returns an empty string when the bag cannot be bound, the read fails, or the value is not a
// non-null BSTR, so CaptureFilters drops that device.
std::wstring MonikerFriendlyName(IMoniker* moniker) {
    ComPtr<IPropertyBag> bag;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)))) return std::wstring();
    VARIANT value;
    VariantInit(&value);
    std::wstring name;
    if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal)
        name = value.bstrVal;
    // Reached on every path after the bind, so the BSTR the bag allocated is freed once the name
    // has been copied out.
    VariantClear(&value);
    return name;
}

// True only when the device reports eRender: flow starts as eCapture, and a failed QueryInterface
// or GetDataFlow stops the && early, so either failure counts as not render.
bool IsRenderEndpoint(IMMDevice* device) {
    ComPtr<IMMEndpoint> endpoint;
    EDataFlow flow = eCapture;
    return SUCCEEDED(device->QueryInterface(IID_PPV_ARGS(&endpoint))) && SUCCEEDED(endpoint->GetDataFlow(&flow)) &&
           flow == eRender;
}

HRESULT CreateEndpointEnumerator(ComPtr<IMMDeviceEnumerator>& enumerator) {
    return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator));
}

// The unsigned cast prints a negative HRESULT as eight hex digits instead of with a sign.
void LogEndpointError(HRESULT hr) {
    LogBoth(kGetAudioDevices, "Could not enumerate audio endpoints error.");
    LogBoth(kGetAudioDevices, "[err]0x%08lx ", static_cast<unsigned long>(hr));
}

}  // namespace

// The names Windows gives these devices in Chinese and in English.
bool IsHiddenDeviceName(const std::wstring& name, bool render) {
    // Matches substrings, not whole names, so a friendly name that merely contains one of these is
    // hidden; this first list applies in both directions.
    for (const wchar_t* hidden : {L"立体声混音", L"线路输入", L"Stereo Mix", L"Line In"})
        if (name.find(hidden) != std::wstring::npos) return true;
    // Headphones are hidden only among render endpoints; a capture name containing the word
    // passes.
    if (!render) return false;
    for (const wchar_t* headphones : {L"耳机", L"Headphones"})
        if (name.find(headphones) != std::wstring::npos) return true;
    return false;
}

std::vector<std::wstring> SystemCaptureDevices::CaptureFilters(bool audio) {
    std::vector<std::wstring> names;
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))))
        return names;
    ComPtr<IEnumMoniker> monikers;
    const CLSID& category = audio ? CLSID_AudioInputDeviceCategory : CLSID_VideoInputDeviceCategory;
    // S_FALSE: the category is empty.
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK || !monikers) return names;
    ComPtr<IMoniker> moniker;
    // Next returns S_FALSE at the end of the list, which ends the loop, as does any error.
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
        std::wstring name = MonikerFriendlyName(moniker.Get());
        // Nameless devices are skipped, so the list can be shorter than the category.
        if (!name.empty()) names.push_back(name);
        moniker.Reset();
    }
    return names;
}

std::vector<EndpointName> SystemCaptureDevices::Endpoints(EndpointDirection direction, bool activeOnly) {
    std::vector<EndpointName> names;
    ComPtr<IMMDeviceEnumerator> enumerator;
    HRESULT hr = CreateEndpointEnumerator(enumerator);
    if (FAILED(hr)) {
        LogEndpointError(hr);
        return names;
    }
    // kBoth maps to eAll, which lists render and capture endpoints together; each entry's render
    // flag then tells them apart.
    const EDataFlow flow = direction == EndpointDirection::kRender    ? eRender
                           : direction == EndpointDirection::kCapture ? eCapture
                                                                      : eAll;
    // With activeOnly false only DEVICE_STATE_UNPLUGGED is added; disabled and not-present
    // endpoints are never listed.
    const DWORD states = DEVICE_STATE_ACTIVE | (activeOnly ? 0 : DEVICE_STATE_UNPLUGGED);
    ComPtr<IMMDeviceCollection> collection;
    UINT count = 0;
    // The assignment inside the condition keeps the HRESULT of whichever call failed, for the log.
    if (FAILED(hr = enumerator->EnumAudioEndpoints(flow, states, &collection)) ||
        FAILED(hr = collection->GetCount(&count))) {
        LogEndpointError(hr);
        return names;
    }
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        // A single unreadable item is skipped without logging, and the loop goes on with the rest.
        if (FAILED(collection->Item(i, &device))) continue;
        LPWSTR id = nullptr;
        if (FAILED(device->GetId(&id))) continue;  // an endpoint without an id is skipped
        // The id is only checked for, not kept, so the string GetId allocated is freed at once.
        CoTaskMemFree(id);
        std::wstring name = EndpointFriendlyName(device.Get());
        // The render flag is read from the device itself rather than from the requested direction,
        // which matters for kBoth.
        if (!name.empty()) names.push_back({name, IsRenderEndpoint(device.Get())});
    }
    return names;
}

// Console role only. Any failure, including no default capture device at all, gives an empty name
// and logs nothing.
std::wstring SystemCaptureDevices::DefaultCaptureEndpoint() {
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDevice> device;
    if (FAILED(CreateEndpointEnumerator(enumerator)) ||
        FAILED(enumerator->GetDefaultAudioEndpoint(eCapture, eConsole, &device)))
        return std::wstring();
    return EndpointFriendlyName(device.Get());
}
