// Plays a sine into the test environment's PulseAudio null sink "nullout"
// with paplay (a Linux program, started from Wine), from a WAV file the test
// writes beside itself: sound that "virtual-audio-capturer" must find. And the
// sound server's control program, to change its default sink as a user changes
// the playback device.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace device_testing {

class SinkTone {
public:
    // Stereo 16-bit at 44.1 kHz, both channels alike.
    SinkTone(double frequency, int peak, double seconds);
    // Stops the tone, so that the sink is quiet again for whoever comes next.
    ~SinkTone();
    SinkTone(const SinkTone&) = delete;
    SinkTone& operator=(const SinkTone&) = delete;
    // false outside Wine or when paplay could not be started.
    bool Playing() const { return playing_; }

private:
    std::wstring wav_path_, pid_path_;
    std::string pid_;        // paplay's, on the host
    ULONGLONG ends_at_ = 0;  // GetTickCount64
    bool playing_ = false;
};

// Runs a shell script on the host (Linux); true when it exits with 0.
bool RunHostShell(const std::string& script);
// A new null sink `name` becomes the sound server's default sink and everything
// playing moves there: what Windows does when a headset is plugged in.
bool SwitchToNewSink(const std::string& name);

}  // namespace device_testing
