/*
 * Runs playback by keeping one Voice record per channel in step with whichever backend is current.
 * StartVoice claims a channel, computes the first mix and hands out an id made of channel and
 * serial, which the other voice calls resolve through Find. In a frame, PreUpdate advances the
 * backend and retires or restarts sounds that ran out, while LateUpdate drops voices whose source
 * is gone and sends changed mixes. Decoded samples hang on the cached clips but belong to the
 * backend, so they are released before it is replaced or destroyed.
 */
#include "host/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/audio/NullAudioBackend.h"
#include "host/audio/SdlAudioBackend.h"

namespace mm {
namespace {
namespace fs = std::filesystem;

bool SameMix(const AudioMix& a, const AudioMix& b) {
    return a.volume == b.volume && a.pan == b.pan;
}
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(DefaultChannels) {}

// backend_ is declared before voices_ and so is initialised first; the voice table takes its size
// from the backend's own count, which turns a negative request into 0.
AudioSystem::AudioSystem(int channels)
    : backend_(std::make_unique<NullAudioBackend>(channels)),
      voices_(static_cast<std::size_t>(backend_->channelCount())) {}

AudioSystem::~AudioSystem() {
    for (int ch = 0; ch < channelCount(); ++ch)
        if (voices_[static_cast<std::size_t>(ch)].busy) backend_->Stop(ch);
    // Samples belong to the backend that decoded them; let go of them before it closes.
    for (auto& [path, clip] : clips_)
        clip->SetSamples(nullptr);
    backend_.reset();
}

AudioSystem& AudioSystem::Get() {
    return Engine::Get().GetSystem<AudioSystem>(SystemOrder);
}

// --- device ---

bool AudioSystem::OpenDevice() {
    if (hasDevice()) return true;
    auto device = std::make_unique<SdlAudioBackend>();
    std::string error;
    if (!device->Open(channelCount(), error)) {
        Log::Warning("audio: no sound device (" + error + "); playing silently");
        return false;
    }
    SwitchBackend(std::move(device));
    return true;
}

void AudioSystem::CloseDevice() {
    if (!hasDevice()) return;
    SwitchBackend(std::make_unique<NullAudioBackend>(channelCount()));
}

// Order matters: channels stop and samples are released while the old backend still exists, then
// the clips are loaded again before any voice is replayed. Voices keep their serials, so ids
// handed out earlier still resolve afterwards.
void AudioSystem::SwitchBackend(std::unique_ptr<AudioBackend> next) {
    for (int ch = 0; ch < channelCount(); ++ch)
        if (voices_[static_cast<std::size_t>(ch)].busy) backend_->Stop(ch);
    for (auto& [path, clip] : clips_)
        clip->SetSamples(nullptr);
    backend_ = std::move(next);
    for (auto& [path, clip] : clips_) {
        std::string error;
        // A clip that fails here stays in the cache; its voices are freed below if the new backend
        // refuses to play it.
        if (!backend_->LoadSamples(*clip, error))
            Log::Error("audio: cannot load clip " + clip->path() + ": " + error);
    }
    // A device may offer fewer channels than asked for; sounds beyond them end.
    voices_.resize(static_cast<std::size_t>(backend_->channelCount()));
    for (int ch = 0; ch < channelCount(); ++ch) {
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (!v.busy) continue;
        // Play takes no start offset, so the sound begins again and its clock must too.
        v.elapsed = 0.0;
        if (!backend_->Play(ch, *v.clip, v.loop, v.mix.volume, v.mix.pan)) {
            Free(ch);
            continue;
        }
        // Play leaves the channel running, so a paused voice has to be paused again after it.
        if (v.paused) backend_->Pause(ch);
    }
}

// --- clips ---

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    if (path.empty()) {
        Log::Error("audio: cannot load a clip without a path");
        return nullptr;
    }
    // The key is normalised as text only: "sfx/../sfx/hit.wav" and "sfx/hit.wav" share one clip,
    // but a relative and an absolute path to the same file do not.
    const std::string key = fs::path(path).lexically_normal().string();
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec)) {
        Log::Error("audio: clip file not found: " + path);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(fs::path(path).stem().string(), path, 0.0);
    std::string error;
    // Only a clip that loaded reaches the cache, so a failed path is tried afresh on the next
    // call.
    if (!backend_->LoadSamples(*clip, error)) {
        Log::Error("audio: cannot load clip " + path + ": " + error);
        return nullptr;
    }
    clips_.emplace(key, clip);
    return clip;
}

// --- listener ---

AudioListener* AudioSystem::listener() const {
    // Searched from the back, where the newest listener sits; handles whose listener is gone are
    // passed over.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->Get()) return l;
    return nullptr;
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (!listener) return;
    // Removing first prevents duplicates and moves a listener that is added again to the newest
    // place. It also purges dead handles, so they don't count towards the warning below.
    RemoveListener(listener);
    listeners_.emplace_back(listener);
    if (listeners_.size() > 1)
        Log::Warning("audio: " + std::to_string(listeners_.size()) +
                     " audio listeners are enabled; the newest one (" + listener->name() + ") hears");
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase_if(listeners_,
                  [listener](const Handle<AudioListener>& h) { return !h || h.Get() == listener; });
}

// --- channels ---

int AudioSystem::busyChannelCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.busy; }));
}

AudioSystem::VoiceState AudioSystem::voice(int channel) const {
    if (channel < 0 || channel >= channelCount()) return {};
    const Voice& v = voices_[static_cast<std::size_t>(channel)];
    if (!v.busy) return {};
    return VoiceState{v.busy, v.paused, v.loop, v.oneShot, v.clip, v.source.Get(), v.elapsed, v.mix};
}

AudioSystem::VoiceState AudioSystem::voice(AudioVoiceId id) const {
    return Find(id) ? voice(id.channel) : VoiceState{};
}

// Resolves an id to its voice, or null when the channel is out of range, idle or taken over by a
// later sound. Channel 3 reused with serial 9 no longer answers to an id holding serial 4.
AudioSystem::Voice* AudioSystem::Find(AudioVoiceId id) {
    if (id.channel < 0 || id.channel >= channelCount()) return nullptr;
    Voice& v = voices_[static_cast<std::size_t>(id.channel)];
    return v.busy && v.serial == id.serial ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(AudioVoiceId id) const {
    return const_cast<AudioSystem*>(this)->Find(id);
}

// Returns the lowest free channel, else steals one, judging age by serial. With a loop at serial 5
// and one-time sounds at 8 and 11, the sound at 8 goes although the loop is older. The result is
// -1 only when there are no channels at all.
int AudioSystem::AllocateChannel() {
    int oldestOnce = -1;
    int oldestAny = -1;
    for (int ch = 0; ch < channelCount(); ++ch) {
        const Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (!v.busy) return ch;
        if (oldestAny < 0 || v.serial < voices_[static_cast<std::size_t>(oldestAny)].serial) oldestAny = ch;
        if (!v.loop && (oldestOnce < 0 || v.serial < voices_[static_cast<std::size_t>(oldestOnce)].serial))
            oldestOnce = ch;
    }
    // All taken: a sound that ends by itself goes before music and ambience loops.
    const int stolen = oldestOnce >= 0 ? oldestOnce : oldestAny;
    if (stolen >= 0) {
        backend_->Stop(stolen);
        Free(stolen);
    }
    return stolen;
}

// Clears the record only; a sound that is still playing must be stopped on the backend first.
void AudioSystem::Free(int channel) {
    voices_[static_cast<std::size_t>(channel)] = Voice{};
}

AudioMix AudioSystem::MixFor(const Voice& voice) const {
    const AudioSource* source = voice.source.Get();
    if (!source) return {};
    AudioMix mix = source->ComputeMix(listener());
    // The scale may exceed 1, but the result may not: 0.4 at scale 2 gives 0.8, while 0.7 gives 1.
    mix.volume = std::clamp(mix.volume * voice.volumeScale, 0.0f, 1.0f);
    return mix;
}

// --- voices ---

AudioVoiceId AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop,
                                     float volumeScale, bool oneShot) {
    if (!clip) return {};
    const int ch = AllocateChannel();
    if (ch < 0) return {};
    Voice v;
    v.busy = true;
    v.loop = loop;
    v.oneShot = oneShot;
    // Serials only grow, which makes them both the identity checked by Find and the age compared
    // when stealing.
    v.serial = nextSerial_++;
    v.source.Reset(&source);
    v.clip = clip;
    v.volumeScale = std::max(volumeScale, 0.0f);
    // MixFor reads the source and volumeScale set above; without a source it would return silence.
    v.mix = MixFor(v);
    if (!backend_->Play(ch, *clip, loop, v.mix.volume, v.mix.pan)) {
        Log::Error("audio: cannot play clip " + clip->name() + " on " + backend_->name());
        return {};
    }
    // The record is stored only after the backend accepted the sound, so a refusal leaves the
    // channel free.
    voices_[static_cast<std::size_t>(ch)] = std::move(v);
    // Without raising this bound the frame passes could skip the new voice.
    busyEnd_ = std::max(busyEnd_, static_cast<std::size_t>(ch) + 1);
    return {ch, voices_[static_cast<std::size_t>(ch)].serial};
}

void AudioSystem::StopVoice(AudioVoiceId id) {
    if (!Find(id)) return;
    backend_->Stop(id.channel);
    Free(id.channel);
}

void AudioSystem::PauseVoice(AudioVoiceId id, bool paused) {
    Voice* v = Find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused) {
        backend_->Pause(id.channel);
    } else {
        backend_->Resume(id.channel);
    }
}

void AudioSystem::SetVoiceLoop(AudioVoiceId id, bool loop) {
    Voice* v = Find(id);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    // The backend gets the seconds left in the current pass, so a loop being switched off can end
    // there: a 3 s clip at 1.25 s has 1.75 s left.
    backend_->SetLoop(id.channel, loop, std::max(0.0, v->clip->duration() - v->elapsed));
}

bool AudioSystem::IsVoiceActive(AudioVoiceId id) const {
    return Find(id) != nullptr;
}

bool AudioSystem::IsVoicePaused(AudioVoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

// --- frame ---

void AudioSystem::PreUpdate() {
    const double dt = Engine::Get().unscaledDeltaTime();
    // The backend moves first so that IsBusy below already reflects this frame's time.
    backend_->Advance(dt);
    const int inUse = static_cast<int>(VoicesInUse());
    for (int ch = 0; ch < inUse; ++ch) {
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (!v.busy || v.paused) continue;
        const double duration = v.clip->duration();
        v.elapsed += dt;
        if (!backend_->IsBusy(ch)) {
            if (!v.loop) {
                Free(ch);
                continue;
            }
            // Looping was switched on after the sound started; the device ran out once, go round again.
            v.elapsed = 0.0;
            if (!backend_->Play(ch, *v.clip, true, v.mix.volume, v.mix.pan)) Free(ch);
            continue;
        }
        // Keeps the reported time within the clip: a 2 s loop at 4.5 s wraps to 0.5, a one-time
        // sound holds at its end. The duration check keeps fmod from dividing by zero.
        if (v.elapsed >= duration)
            v.elapsed = v.loop && duration > 0.0 ? std::fmod(v.elapsed, duration) : duration;
    }
}

void AudioSystem::LateUpdate() {
    const int inUse = static_cast<int>(VoicesInUse());
    for (int ch = 0; ch < inUse; ++ch) {
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (!v.busy) continue;
        if (!v.source) {
            backend_->Stop(ch);
            Free(ch);
            continue;
        }
        const AudioMix mix = MixFor(v);
        // An unchanged mix is not sent again, which spares the backend a call for sounds that
        // stand still.
        if (SameMix(mix, v.mix)) continue;
        v.mix = mix;
        backend_->SetMix(ch, mix.volume, mix.pan);
    }
    // Trims free channels off the end only: with 0 and 3 busy the bound stays 4, and once 3 is
    // free it drops to 1. The clamp comes first because a backend switch may have shrunk voices_.
    busyEnd_ = VoicesInUse();
    while (busyEnd_ > 0 && !voices_[busyEnd_ - 1].busy)
        --busyEnd_;
}

}  // namespace mm
