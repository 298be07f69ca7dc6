// A recording's setup as the main window makes it when a recording is armed: the
// saved settings, the mode, the area and the sources, with the devices' names.
#pragma once

#include <string>

#include "engine/record_setup.h"

inline RecordSetup ArmedSetup(int32_t mode, const RECT& area, SourceSet sources, const std::string& screen = "",
                              const std::string& systemSound = "", const std::string& microphone = "") {
    RecordSetup setup;
    setup.settings = CSettingData::GetInstance()->GetSettings();
    setup.mode = mode;
    setup.area = area;
    setup.sources = sources;
    setup.screenDevice = screen;
    setup.systemSoundDevice = systemSound;
    setup.microphoneDevice = microphone;
    return setup;
}
