#include "host/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "host/Log.h"
#include "host/audio/AudioClip.h"

namespace mm {
namespace {

constexpr int DeviceFrequency = 44100;
constexpr int DeviceChannels = 2;
// About 23 ms of latency at 44.1 kHz: short enough for taps and clicks, long enough not to starve.
constexpr int DeviceChunkFrames = 1024;
constexpr int FullPanning = 255;

// Only one mixer device exists per process.
bool g_deviceOpen = false;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    return static_cast<Mix_Chunk*>(clip.samples().get());
}

}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    Close();
}

bool SdlAudioBackend::Open(int channels, std::string& error) {
    if (open_) return true;
    if (g_deviceOpen) {
        error = "a sound device is already open";
        return false;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystemStarted_ = true;
    }
    if (Mix_OpenAudio(DeviceFrequency, MIX_DEFAULT_FORMAT, DeviceChannels, DeviceChunkFrames) != 0) {
        error = Mix_GetError();
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("audio: Ogg Vorbis decoding is not available: ") + Mix_GetError());
    Uint16 format = 0;
    int deviceChannels = 0;
    Mix_QuerySpec(&frequency_, &format, &deviceChannels);
    bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * deviceChannels;
    const int allocated = Mix_AllocateChannels(channels);
    mix_.assign(static_cast<std::size_t>(allocated > 0 ? allocated : 0), Applied{});
    open_ = true;
    g_deviceOpen = true;
    Log::Info("audio: sound device open, " + std::to_string(frequency_) + " Hz, " +
              std::to_string(deviceChannels) + " output channels, " + std::to_string(allocated) +
              " mixer channels");
    return true;
}

void SdlAudioBackend::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    open_ = false;
    g_deviceOpen = false;
    mix_.clear();
}

bool SdlAudioBackend::LoadSamples(AudioClip& clip, std::string& error) {
    if (!open_) {
        error = "the sound device is not open";
        return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path().c_str());
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    // Mix_FreeChunk is safe after the device closed: it only touches channels while the mixer is open.
    clip.SetSamples(std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); }));
    const double bytesPerSecond = static_cast<double>(bytesPerFrame_) * frequency_;
    clip.SetDuration(bytesPerSecond > 0.0 ? chunk->alen / bytesPerSecond : 0.0);
    return true;
}

void SdlAudioBackend::Apply(int channel, float volume, float pan) {
    Applied& a = mix_[static_cast<std::size_t>(channel)];
    const int v = MixerVolume(volume);
    if (v != a.volume) {
        Mix_Volume(channel, v);
        a.volume = v;
    }
    // Balance: the far side fades out, the near side stays whole, the centre is at full level on both.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const int left = static_cast<int>(std::lround(FullPanning * (p > 0.0f ? 1.0f - p : 1.0f)));
    const int right = static_cast<int>(std::lround(FullPanning * (p < 0.0f ? 1.0f + p : 1.0f)));
    if (left != a.left || right != a.right) {
        Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
        a.left = left;
        a.right = right;
    }
}

bool SdlAudioBackend::Play(int channel, const AudioClip& clip, bool loop, float volume, float pan) {
    if (!Valid(channel) || !ChunkOf(clip)) return false;
    Applied& a = mix_[static_cast<std::size_t>(channel)];
    Mix_Volume(channel, MixerVolume(volume));
    a.volume = MixerVolume(volume);
    if (Mix_PlayChannel(channel, ChunkOf(clip), loop ? -1 : 0) < 0) {
        Log::Error(std::string("audio: mixer refused to play ") + clip.name() + ": " + Mix_GetError());
        return false;
    }
    // Starting a sound drops the channel's effects, panning included; set it again.
    a.left = a.right = -1;
    Apply(channel, volume, pan);
    a.startedThisFrame = true;
    return true;
}

void SdlAudioBackend::Advance(double /*dt*/) {
    for (Applied& a : mix_)
        a.startedThisFrame = false;
}

void SdlAudioBackend::Stop(int channel) {
    if (Valid(channel)) Mix_HaltChannel(channel);
}

void SdlAudioBackend::Pause(int channel) {
    if (Valid(channel)) Mix_Pause(channel);
}

void SdlAudioBackend::Resume(int channel) {
    if (Valid(channel)) Mix_Resume(channel);
}

void SdlAudioBackend::SetMix(int channel, float volume, float pan) {
    if (Valid(channel)) Apply(channel, volume, pan);
}

void SdlAudioBackend::SetLoop(int channel, bool loop, double remainingSeconds) {
    if (!Valid(channel)) return;
    // The mixer cannot change a playing sound's loop count: a sound that stops looping is cut where its
    // current pass ends; one that starts looping runs out once and is restarted by the audio system, a frame
    // late (a gap of silence). A sound started in this frame (play, then loop: the music) has hardly been
    // heard yet, so it is started again as a loop, which the mixer repeats without a seam.
    Applied& a = mix_[static_cast<std::size_t>(channel)];
    if (loop && a.startedThisFrame) {
        Mix_Chunk* chunk = Mix_GetChunk(channel);
        if (chunk && Mix_Playing(channel) && Mix_PlayChannel(channel, chunk, -1) >= 0) {
            if (a.left >= 0 && a.right >= 0)
                Mix_SetPanning(channel, static_cast<Uint8>(a.left), static_cast<Uint8>(a.right));
            return;
        }
    }
    if (loop) {
        Mix_ExpireChannel(channel, -1);
    } else {
        Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(remainingSeconds * 1000.0))));
    }
}

bool SdlAudioBackend::IsBusy(int channel) const {
    return Valid(channel) && Mix_Playing(channel) != 0;
}

}  // namespace mm
