/*
 * Simulates playback on plain channel records, with time as the only thing that moves. LoadSamples
 * gives a clip its duration, Play copies that into the channel, and Advance counts towards it
 * until IsBusy turns false. Channel numbers out of range are ignored or answered with a default,
 * never indexed.
 */
#include "host/audio/NullAudioBackend.h"

#include <cmath>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioFileInfo.h"

namespace mm {

NullAudioBackend::NullAudioBackend(int channels)
    : channels_(static_cast<std::size_t>(channels > 0 ? channels : 0)) {}

bool NullAudioBackend::LoadSamples(AudioClip& clip, std::string& error) {
    const auto info = AudioFileInfo::Read(clip.path(), error);
    if (!info) return false;
    clip.SetSamples(nullptr);
    clip.SetDuration(info->duration);
    return true;
}

NullAudioBackend::Channel* NullAudioBackend::At(int index) {
    if (index < 0 || index >= channelCount()) return nullptr;
    return &channels_[static_cast<std::size_t>(index)];
}

const NullAudioBackend::Channel& NullAudioBackend::channel(int index) const {
    static const Channel none;
    if (index < 0 || index >= channelCount()) return none;
    return channels_[static_cast<std::size_t>(index)];
}

bool NullAudioBackend::Play(int channel, const AudioClip& clip, bool loop, float volume, float pan) {
    Channel* c = At(channel);
    if (!c) return false;
    // The whole record is replaced below, so the start count is carried over by hand.
    const int starts = c->starts + 1;
    *c = Channel{true, false, loop, clip.name(), clip.duration(), 0.0, volume, pan, starts};
    return true;
}

void NullAudioBackend::Stop(int channel) {
    if (Channel* c = At(channel)) {
        // Only the flags are cleared; clip name, position and mix stay readable after a stop.
        c->busy = false;
        c->paused = false;
    }
}

void NullAudioBackend::Pause(int channel) {
    if (Channel* c = At(channel); c && c->busy) c->paused = true;
}

void NullAudioBackend::Resume(int channel) {
    if (Channel* c = At(channel)) c->paused = false;
}

void NullAudioBackend::SetMix(int channel, float volume, float pan) {
    if (Channel* c = At(channel)) {
        c->volume = volume;
        c->pan = pan;
    }
}

// The remaining time is not needed, because Advance looks at the loop flag when the position
// reaches the clip's end.
void NullAudioBackend::SetLoop(int channel, bool loop, double /*remainingSeconds*/) {
    if (Channel* c = At(channel)) c->loop = loop;
}

bool NullAudioBackend::IsBusy(int channel) const {
    return channel >= 0 && channel < channelCount() && channels_[static_cast<std::size_t>(channel)].busy;
}

void NullAudioBackend::Advance(double dt) {
    if (dt <= 0.0) return;
    for (Channel& c : channels_) {
        if (!c.busy || c.paused) continue;
        c.position += dt;
        if (c.position < c.duration) continue;
        // A 2 s loop reaching 2.5 s continues at 0.5, keeping the overshoot. A looping clip of
        // zero length takes neither branch and stays busy, since fmod by zero would give NaN.
        if (c.loop && c.duration > 0.0) {
            c.position = std::fmod(c.position, c.duration);
        } else if (!c.loop) {
            c.busy = false;
        }
    }
}

}  // namespace mm
