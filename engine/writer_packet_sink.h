// The one door an encoded packet goes through into the output file.
#pragma once

#include "engine/ffmpeg_api.h"

class CPacketSink {
public:
    virtual ~CPacketSink() = default;
    // The packet (its stream_index and times set) into the file; false when it was not
    // written. Any encoding thread.
    virtual bool WritePacket(AVPacket* pkt) = 0;
};
