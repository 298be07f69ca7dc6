// What the machine plays, as the audio engine hands it out: the loopback of
// the default playback endpoint or, where the audio system has no loopback
// (Wine's), the capture endpoint that monitors it.
#pragma once

#include "devices/sound/pcm_convert.h"

#include <mmdeviceapi.h>

#include <memory>
#include <string>
#include <vector>

struct CapturedPacket {
    const BYTE* data;
    UINT32 frames;
    DWORD flags;          // AUDCLNT_BUFFERFLAGS_*
    UINT64 qpc_position;  // performance counter at the first frame, 100 ns units
};

// One endpoint's stream of what plays. Every call but DefaultChanged comes from
// one thread at a time (the device's stream thread once it streams).
class CPlayedSound {
public:
    // Opens the loopback of the default playback endpoint, else the capture
    // endpoint that monitors it; null when the machine offers neither.
    static std::unique_ptr<CPlayedSound> Open();
    virtual ~CPlayedSound() = default;

    virtual const MixFormat& Format() const = 0;
    virtual const std::wstring& Description() const = 0;
    // A loopback delivers packets only while something plays, so a quiet
    // endpoint means silence. A capture endpoint (a monitor) delivers all the
    // time; a pause in its packets is lateness, not silence.
    virtual bool Loopback() const = 0;

    virtual HRESULT Start() = 0;
    // After Start: blocks until a packet waits (true) or `timeout_ms` passed.
    virtual bool WaitForPacket(DWORD timeout_ms) = 0;
    // S_OK with a packet that must be given back with ReleasePacket; S_FALSE
    // when none is waiting; an error when the endpoint is gone
    // (AUDCLNT_E_DEVICE_INVALIDATED when it was unplugged or disabled).
    virtual HRESULT NextPacket(CapturedPacket& packet) = 0;
    virtual void ReleasePacket(UINT32 frames) = 0;
    // true once the default playback endpoint is another than the one this
    // stream follows: what plays has moved there.
    virtual bool DefaultChanged() = 0;
};

// Where the audio system has no loopback: of the capture endpoints `names`
// (the default one at `default_index`, -1 when none), the one that carries what
// the playback endpoint `playback_name` plays. "Monitor of <playback_name>" when
// there is one; else the default capture endpoint when all the others are
// monitors (the sound server then takes the monitor of its default sink as its
// default source, and moves the stream along when the default sink changes);
// else the first monitor. -1 when there is none.
int ChooseMonitorEndpoint(const std::vector<std::wstring>& names, int default_index, const std::wstring& playback_name);
