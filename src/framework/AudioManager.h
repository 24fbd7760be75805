#pragma once
// The game's music and sound effects: one music player and one effect player on the singleton host, every
// clip of the catalogue indexed by name during the ordered loading, a master volume with separate music
// and effect volumes, and three on/off flags, all kept in the preference store.
//
//   AudioManager::Instance()->PlayFXAudio("扫描商品价格");
//   source->SetClip(AudioManager::Instance()->GetAudioClip("脚步声"));

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ComponentSingleton.h"
#include "framework/ILoadDataOnLoadingScene.h"
#include "host/Object.h"

namespace mm {

class AudioClip;
class AudioSource;

class AudioManager final : public ComponentSingleton<AudioManager>, public ILoadDataOnLoadingScene {
public:
    // --- preference-store keys ---
    static constexpr const char* AudioVolumeKey = "AUDIO_VOLUME";
    static constexpr const char* MusicVolumeKey = "MUSIC_VOLUME";
    static constexpr const char* FxVolumeKey = "FX_VOLUME";
    static constexpr const char* IsOpenAudioKey = "IS_OPEN_AUDIO";
    static constexpr const char* IsOpenMusicKey = "IS_OPEN_MUSIC";
    static constexpr const char* IsOpenFxKey = "IS_OPEN_FX";
    // Names of the two player objects under the singleton host.
    static constexpr const char* MusicObjName = "AudioSource_MusicObj";
    static constexpr const char* EffectObjName = "AudioSource_EffectObj";

    // --- start-up ---
    // Creates the two players and reads the flags and volumes (the boot, once the canvas exists).
    void InitAudioManager();
    // Indexes every clip under "Audio/Music/" and "Audio/Effect/" of the catalogue (the ordered loading).
    Routine LoadDataAsync() override;
    std::string GetScriptsName() const override { return "AudioManager"; }

    // --- playback ---
    // Starts the named music clip, looping (from its beginning when it already plays).
    void PlayMusic(const std::string& BGMName);
    // Plays the named effect on the effect player, cutting off the one that still plays.
    void PlayFXAudio(const std::string& effectMusicName);
    // The named effect clip, else the named music clip; nullptr (logged) when neither exists.
    std::shared_ptr<AudioClip> GetAudioClip(const std::string& clipName) const;

    // --- volumes (0 to 1, saved) ---
    // The master volume; re-applies both players' volumes.
    void SetVolumeValue(float value);
    void SetMusicValue(float value);
    void SetEffectValue(float value);

    // --- state ---
    // The music and effect switches, saved at once as "True"/"False" (IS_OPEN_MUSIC, IS_OPEN_FX). Music
    // switched off pauses and goes on where it was when switched on again; effects switched off stay silent.
    void SetOpenMusic(bool open);
    void SetOpenFx(bool open);
    float AudioValue() const { return f_AudioValue; }
    float MusicValue() const { return f_MusicValue; }
    float EffectValue() const { return f_EffectValue; }
    bool IsOpenAudio() const { return isOpenAudio; }
    bool IsOpenMusicAudio() const { return isOpenMusicAudio; }
    bool IsOpenFxAudio() const { return isOpenFxAudio; }
    // The players (nullptr before InitAudioManager).
    AudioSource* MusicSource() const { return musicSource.Get(); }
    AudioSource* EffectSource() const { return effectSource.Get(); }
    const std::vector<std::shared_ptr<AudioClip>>& MusicClips() const { return musicClip; }
    const std::vector<std::shared_ptr<AudioClip>>& EffectClips() const { return effectClip; }

private:
    // A volume read from the store or given by a caller, limited to 0..1 (a value that is no number is 1).
    static float ValidVolume(float value, const char* key);
    bool ReadFlag(const char* key, bool current) const;
    AudioSource* CreatePlayer(const char* objectName);
    void ApplyVolumes();

    Handle<AudioSource> musicSource;
    Handle<AudioSource> effectSource;
    std::vector<std::shared_ptr<AudioClip>> musicClip;
    std::map<std::string, std::shared_ptr<AudioClip>> dicMusicClip;
    std::vector<std::shared_ptr<AudioClip>> effectClip;
    std::map<std::string, std::shared_ptr<AudioClip>> dicEffectClip;
    bool isOpenAudio = true;
    // The music the game last asked for.
    std::string requestedMusic;
    bool isOpenMusicAudio = true;
    bool isOpenFxAudio = true;
    float f_AudioValue = 1.0f;
    float f_MusicValue = 1.0f;
    float f_EffectValue = 1.0f;
};

}  // namespace mm
