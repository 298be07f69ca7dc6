// The name Windows shows for an audio endpoint, and its id.
#pragma once

#include <mmdeviceapi.h>

#include <string>

// Empty when the endpoint has none.
std::wstring EndpointFriendlyName(IMMDevice* device);
// The endpoint's id string (IMMDevice::GetId); empty when it gives none.
std::wstring EndpointId(IMMDevice* device);
