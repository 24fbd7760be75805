/*
 * Plays music and sound effects through two players, using clips indexed by name from the
 * AssetsManager catalogue. InitAudioManager creates the players and restores switches and volumes
 * from the preference store. LoadDataAsync fills the clip maps later, and until it has run
 * PlayMusic, PlayFXAudio and GetAudioClip find no clip. A player's volume is the master volume
 * times its own, so a change of master touches both players. Each setter saves its new value at
 * once.
 */
#include "framework/AudioManager.h"

#include <cmath>

#include "framework/AssetsManager.h"
#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/assets/AudioClipAsset.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"

namespace mm {
namespace {

constexpr float MinVolume = 0.0f;
constexpr float MaxVolume = 1.0f;
constexpr int LogDividerLength = 50;

}  // namespace

// --- start-up ---

void AudioManager::InitAudioManager() {
    // A second initialisation keeps the players it made the first time.
    if (!musicSource) musicSource.Reset(CreatePlayer(MusicObjName));
    if (!effectSource) effectSource.Reset(CreatePlayer(EffectObjName));

    // The field's current value is handed over as the default for a key that has not been saved
    // yet.
    isOpenAudio = ReadFlag(IsOpenAudioKey, isOpenAudio);
    isOpenMusicAudio = ReadFlag(IsOpenMusicKey, isOpenMusicAudio);
    isOpenFxAudio = ReadFlag(IsOpenFxKey, isOpenFxAudio);

    // A stored volume outside the range is corrected in memory only; the store keeps the old
    // number until a setter saves again.
    f_AudioValue = ValidVolume(GameTool::GetFloat(AudioVolumeKey, f_AudioValue), AudioVolumeKey);
    f_MusicValue = ValidVolume(GameTool::GetFloat(MusicVolumeKey, f_MusicValue), MusicVolumeKey);
    f_EffectValue = ValidVolume(GameTool::GetFloat(FxVolumeKey, f_EffectValue), FxVolumeKey);
    // Sets the players directly instead of through the setters, so restoring the volumes writes
    // nothing back to the store.
    ApplyVolumes();
}

AudioSource* AudioManager::CreatePlayer(const char* objectName) {
    GameObject* object = GameObject::Create(objectName, gameObject());
    auto* source = object->AddComponent<AudioSource>();
    // Keeps the new player silent until PlayMusic or PlayFXAudio starts it.
    source->SetPlayOnAwake(false);
    return source;
}

bool AudioManager::ReadFlag(const char* key, bool current) const {
    const std::string text = GameTool::GetString(key, GameTool::BoolText(current));
    bool value = true;
    if (!GameTool::TryParseBool(text, value)) {
        // A flag that is not a boolean text counts as on.
        GameTool::LogError("音频管理：" + std::string(key) + "的存档不是布尔值：" + text);
        return true;
    }
    return value;
}

float AudioManager::ValidVolume(float value, const char* key) {
    // Tested before the range because every comparison with NaN is false, so it would pass the
    // next check unchanged. For numbers, 1.3 becomes 1 and -0.2 becomes 0, each with a log entry.
    if (std::isnan(value)) {
        GameTool::LogError("音频管理：" + std::string(key) + "的音量无效，使用1");
        return MaxVolume;
    }
    if (value < MinVolume || value > MaxVolume) {
        GameTool::LogError("音频管理：" + std::string(key) + "的音量超出0到1");
        return value < MinVolume ? MinVolume : MaxVolume;
    }
    return value;
}

// With a master of 0.5 and a music volume of 0.8 the music player gets 0.4. A player that does not
// exist is skipped.
void AudioManager::ApplyVolumes() {
    if (AudioSource* music = musicSource.Get()) music->SetVolume(f_AudioValue * f_MusicValue);
    if (AudioSource* effect = effectSource.Get()) effect->SetVolume(f_AudioValue * f_EffectValue);
}

Routine AudioManager::LoadDataAsync() {
    GameTool::LogDivider(LogDividerLength);
    GameTool::Log("音频文件加载初始化【加载场景异步执行】");
    // Emptying the lists and maps first lets the routine run again without listing clips twice.
    musicClip.clear();
    dicMusicClip.clear();
    effectClip.clear();
    dicEffectClip.clear();
    const AssetsManager* assets = AssetsManager::Instance();
    if (!assets) {
        GameTool::LogError("音频管理：资源管理器不存在，没有可用的音源");
    } else {
        // LoadAll returns an empty list until the catalogue is loaded, so
        // AssetsManager::LoadAllAssets has to complete before this routine runs.
        for (const auto& asset : assets->LoadAll<AudioClipAsset>(ResPath::MusicAudioRes)) {
            const std::shared_ptr<AudioClip>& clip = asset->clip();
            if (!clip) continue;
            musicClip.push_back(clip);
            // The key is the clip's own name, not its catalogue path; of two music clips with one
            // name both are listed, but only the first can be played by name.
            dicMusicClip.emplace(clip->name(), clip);
            GameTool::Log(clip->name());
        }
        for (const auto& asset : assets->LoadAll<AudioClipAsset>(ResPath::EffectAudioRes)) {
            const std::shared_ptr<AudioClip>& clip = asset->clip();
            if (!clip) continue;
            effectClip.push_back(clip);
            // A name that is already present keeps its first clip.
            dicEffectClip.emplace(clip->name(), clip);
        }
    }
    GameTool::LogDivider(LogDividerLength);
    // Also set when there was no manager or no clip, so it tells that the pass has ended, not that
    // clips are available.
    isAllInit = true;
    co_await WaitFrame{};
}

// --- playback ---

void AudioManager::PlayMusic(const std::string& BGMName) {
    // Remembered even while music is off, so that switching it on starts the music the game asked for.
    requestedMusic = BGMName;
    // Returning before the lookup means that an unknown name is not logged while music is off.
    if (!isOpenAudio || !isOpenMusicAudio) return;
    const auto it = dicMusicClip.find(BGMName);
    // An unknown name leaves the player untouched, so the music already playing goes on.
    if (it == dicMusicClip.end()) {
        GameTool::LogError("播放音源出错，无此音源，文件名：" + BGMName);
        return;
    }
    AudioSource* music = musicSource.Get();
    if (!music) return;
    music->SetClip(it->second);
    music->Play();
    music->SetLoop(true);
}

void AudioManager::PlayFXAudio(const std::string& effectMusicName) {
    if (!isOpenAudio || !isOpenFxAudio) return;
    const auto it = dicEffectClip.find(effectMusicName);
    if (it == dicEffectClip.end()) {
        GameTool::LogError("播放音源出错，无此音源，文件名：" + effectMusicName);
        return;
    }
    AudioSource* effect = effectSource.Get();
    if (!effect) return;
    effect->SetClip(it->second);
    effect->Play();
}

std::shared_ptr<AudioClip> AudioManager::GetAudioClip(const std::string& clipName) const {
    // An effect wins over a music clip of the same name. The on/off switches are not consulted
    // here.
    if (const auto it = dicEffectClip.find(clipName); it != dicEffectClip.end()) return it->second;
    if (const auto it = dicMusicClip.find(clipName); it != dicMusicClip.end()) return it->second;
    GameTool::LogError("获取音源出错，无此音源，文件名：" + clipName);
    return nullptr;
}

// --- switches ---

void AudioManager::SetOpenMusic(bool open) {
    // Has to be set before the PlayMusic call below, which returns early while this flag is false.
    isOpenMusicAudio = open;
    GameTool::SetString(IsOpenMusicKey, GameTool::BoolText(open));
    AudioSource* music = musicSource.Get();
    if (!music) return;
    if (!open) {
        music->Pause();
    } else if (!music->clip()) {
        // Without a clip there is nothing to resume, so the remembered request is started from the
        // beginning; PlayMusic checks the master switch itself.
        if (!requestedMusic.empty()) PlayMusic(requestedMusic);
    } else if (isOpenAudio) {
        music->UnPause();
    }
}

void AudioManager::SetOpenFx(bool open) {
    // The flag is read when PlayFXAudio is called; an effect that is already sounding is not
    // stopped here.
    isOpenFxAudio = open;
    GameTool::SetString(IsOpenFxKey, GameTool::BoolText(open));
}

// --- volumes ---

void AudioManager::SetMusicValue(float value) {
    f_MusicValue = ValidVolume(value, MusicVolumeKey);
    if (AudioSource* music = musicSource.Get()) music->SetVolume(f_AudioValue * f_MusicValue);
    GameTool::SetFloat(MusicVolumeKey, f_MusicValue);
}

void AudioManager::SetEffectValue(float value) {
    f_EffectValue = ValidVolume(value, FxVolumeKey);
    if (AudioSource* effect = effectSource.Get()) effect->SetVolume(f_AudioValue * f_EffectValue);
    GameTool::SetFloat(FxVolumeKey, f_EffectValue);
}

void AudioManager::SetVolumeValue(float value) {
    // Assigned before the two setters run because both multiply by it. Lowering the master from 1
    // to 0.5 with music at 0.6 takes the player from 0.6 to 0.3, while the saved music volume
    // stays 0.6.
    f_AudioValue = ValidVolume(value, AudioVolumeKey);
    GameTool::SetFloat(AudioVolumeKey, f_AudioValue);
    SetMusicValue(f_MusicValue);
    SetEffectValue(f_EffectValue);
}

}  // namespace mm
