// What a recording is handed when it is armed: a snapshot of the settings, its mode
// and area, and the sources it reads. The recorder hands it down to the capture
// sources and the writer, so that nothing under engine/ reads the settings or the
// main window's globals while a recording is opened or runs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "common/record_globals.h"
#include "common/setting_data.h"
#include "engine/source_set.h"

struct RecordSetup {
    SettingRecord settings;       // as they were when the recording was armed
    int32_t mode = kSelModeNone;  // a UserSelMode: sound only writes an MP3
    RECT area{};                  // the area recorded, in desktop pixels
    SourceSet sources;            // screen, system sound, microphone
    // The devices' names in UTF-8, as FFmpeg and the device lists hold them; only
    // those of the sources read are opened.
    std::string screenDevice, systemSoundDevice, microphoneDevice;
};
