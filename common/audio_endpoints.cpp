/*
 * Lists the active audio endpoints through the Core Audio device enumerator, and sets an
 * endpoint's master volume by its id string. Each call creates its own enumerator, so calls share
 * no state. CoCreateInstance fails unless COM is initialized on the calling thread. A failed
 * listing returns the step that failed as an EndpointListStatus, and FailedEndpointCall turns that
 * status into the name of the API call for messages.
 */
#include <windows.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include "common/audio_endpoints.h"
#include "common/endpoint_name.h"

#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

HRESULT CreateEnumerator(ComPtr<IMMDeviceEnumerator>& enumerator) {
    return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator));
}

}  // namespace

const char* FailedEndpointCall(EndpointListStatus status) {
    switch (status) {
        case EndpointListStatus::kNoEnumerator: return "CoCreateInstance";
        case EndpointListStatus::kNoCollection: return "EnumAudioEndpoints";
        case EndpointListStatus::kNoCount: return "GetCount";
        case EndpointListStatus::kOk: break;
    }
    // kOk names no failed call, so it gives an empty text.
    return "";
}

EndpointListStatus CoreAudioEndpoints::ListActive(EndpointFlow flow, std::vector<AudioEndpoint>& endpoints) {
    endpoints.clear();
    ComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CreateEnumerator(enumerator))) return EndpointListStatus::kNoEnumerator;
    ComPtr<IMMDeviceCollection> collection;
    // Playback asks only for render endpoints; any other flow asks for eAll, which is render and
    // capture together.
    EDataFlow dataFlow = flow == EndpointFlow::kPlayback ? eRender : eAll;
    if (FAILED(enumerator->EnumAudioEndpoints(dataFlow, DEVICE_STATE_ACTIVE, &collection)))
        return EndpointListStatus::kNoCollection;
    UINT count = 0;
    if (FAILED(collection->GetCount(&count))) return EndpointListStatus::kNoCount;
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        // An item that cannot be fetched is left out, and the listing still returns kOk.
        if (FAILED(collection->Item(i, &device))) continue;
        endpoints.push_back({EndpointId(device.Get()), EndpointFriendlyName(device.Get())});
    }
    return EndpointListStatus::kOk;
}

bool CoreAudioVolume::SetMasterLevel(const AudioEndpoint& endpoint, float level) {
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDevice> device;
    ComPtr<IAudioEndpointVolume> volume;
    if (FAILED(CreateEnumerator(enumerator))) return false;
    // endpoint.id is the string EndpointId stored while listing, so an endpoint removed since then
    // fails here and gives false.
    if (FAILED(enumerator->GetDevice(endpoint.id.c_str(), &device))) return false;
    if (FAILED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                                reinterpret_cast<void**>(volume.GetAddressOf()))))
        return false;
    // The scalar level is the 0.0 to 1.0 range the API takes.
    return SUCCEEDED(volume->SetMasterVolumeLevelScalar(level, nullptr));
}
