#pragma once
// Names one sound started by the audio system: the channel it plays on and the start's serial number, so
// that a channel reused by a later sound no longer answers to the old name.

#include <cstdint>

namespace mm {

struct AudioVoiceId {
    int channel = -1;
    std::uint64_t serial = 0;

    bool valid() const { return channel >= 0; }
};

}  // namespace mm
