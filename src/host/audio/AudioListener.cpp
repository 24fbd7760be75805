/*
 * Joins the audio system's listeners while enabled; leaving is skipped when the engine or the
 * system does not exist.
 */
#include "host/audio/AudioListener.h"

#include "host/Engine.h"
#include "host/audio/AudioSystem.h"

namespace mm {

void AudioListener::OnEnable() {
    AudioSystem::Get().AddListener(this);
}

void AudioListener::OnDisable() {
    if (!Engine::Exists()) return;
    if (AudioSystem* audio = Engine::Get().FindSystem<AudioSystem>()) audio->RemoveListener(this);
}

}  // namespace mm
