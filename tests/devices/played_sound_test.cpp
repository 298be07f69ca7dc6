// Which capture endpoint carries what plays where the audio system has no
// loopback (Wine with PulseAudio): the names Wine gives the sound server's
// sources, and what the server does with its default source.
#include "devices/sound/played_sound.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayedSound, TheMonitorOfWhatPlaysIsChosen) {
    const struct {
        const char* what;
        std::vector<std::wstring> names;
        int default_index;
        std::wstring playback;
        int chosen;
    } cases[] = {
        {"the playback endpoint's own monitor", {L"Microphone", L"Monitor of Speakers"}, 0, L"Speakers", 1},
        {"one chosen by name among several",
         {L"PulseAudio", L"Monitor of NullOut", L"Monitor of NullTwo"},
         0,
         L"NullTwo",
         2},
        {"the server's default source, when every other source is a monitor: it is the default sink's",
         {L"PulseAudio", L"Monitor of NullOut", L"Monitor of NullTwo"},
         0,
         L"PulseAudio",
         0},
        {"not a default source that may be a microphone",
         {L"PulseAudio", L"Built-in Microphone", L"Monitor of Speakers"},
         0,
         L"PulseAudio",
         2},
        {"no monitor at all (an ALSA device)", {L"default"}, 0, L"default", -1},
        {"no default playback endpoint", {L"Monitor of NullOut"}, -1, L"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMonitorEndpoint(c.names, c.default_index, c.playback), c.chosen) << c.what;
}

}  // namespace
