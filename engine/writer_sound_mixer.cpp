// Mixing system sound and microphone into one track.
#include "engine/writer_sound_mixer.h"

#include <cstring>

// Adds the two sources' 16-bit samples at every `step` bytes into out. A sum past the 16-bit range
// is clamped and lowers the gain, which then climbs back towards 1.
void mix_audio_s16(const uint8_t* const sources[2], uint8_t* out, int step, int bytes) {
    double gain = 1.0;
    for (int at = 0; at + 2 <= bytes; at += step) {
        int16_t a, b;
        memcpy(&a, sources[0] + at, 2);
        memcpy(&b, sources[1] + at, 2);
        const int32_t sum = static_cast<int32_t>(a) + b;
        int32_t v = static_cast<int32_t>(sum * gain);
        // For example, 30000 + 10000 gives 40000, so the gain becomes about 0.82 and this sample
        // is clamped.
        if (v > 32767) {
            gain = 32767.0 / v;
            v = 32767;
        } else if (v < -32768) {
            gain = -32768.0 / v;
            v = -32768;
        }
        // Each sample closes a 32nd of the gain's distance to 1.
        if (gain < 1.0) gain += (1.0 - gain) / 32;
        const int16_t sample = static_cast<int16_t>(v);
        memcpy(out + at, &sample, 2);
    }
}
