/*
 * Adapts the sound layer's managers and players to the plain calls that gmSoundSystem3 makes
 * through its call table and its hooks. The registration function at the end fills both; from then
 * on gmSoundSystem3 decides when each call runs, by sub-system bit. Apart from the two zone
 * queries, the wrappers that need an instance look it up on every call and do nothing when there
 * is none. The zone queries have no such check and rely on being hooked up only between the zone
 * manager's start-up and shut-down.
 */
#include "sound/game/GM_SoundSubSystems.h"

#include "sound/game/GM_AmbienceManager.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"

namespace gmSoundSubSystemsImpl {

void SuspendOneShots() {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) player->Suspend();
}

void UpdateOneShots(float dt) {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) player->Update(dt);
}

// Both node classes are told, since each has its own pause call; leaving one out would let its
// sounds fall out of step with the pause state. Suspending and resuming sub-systems also come
// here, with false, to lift a pause first.
void PauseAllVoices(bool pause) {
  gmSoundNode::PauseAllSounds(pause);
  gmSoundNodeImmediate::PauseAllSounds(pause);
}

void LoadSoundLevel(const qorString& directory, bool allowReturnVariant) {
  gmSoundList::LoadSoundLevel(directory.c_str(), allowReturnVariant);
}

// Takes no frame count: a timed mute is counted down in gmSoundSystem3::Update, which comes back
// here with false when it ends.
void MuteOneShots(bool mute) {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) player->MuteSounds(mute);
}

void SuspendZones() {
  if (gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance()) zones->Suspend();
}

void ResumeZones() {
  if (gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance()) zones->Resume();
}

void UpdateZones(float dt) {
  if (gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance()) zones->Update(dt);
}

void ZonesStopUpdating(bool stop) {
  if (gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance()) zones->StopUpdating(stop);
}

// Uses the instance unchecked, so it must be reached through the hook, which is set only while the
// zone manager is started.
void ZonesCalculateEffectAndPlay(gmSoundNode& node, int zone, bool useNodePosition, const mlVector3D& position) {
  gmSoundZoneManager_PS2::Instance()->CalculateEffectAndPlay(node, zone, useNodePosition, position);
}

float ZonesOcclusionFromListener(const mlVector3D& position) {
  return gmSoundZoneManager_PS2::Instance()->OcclusionFromListener(position);
}

void SuspendLooping() {
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->Suspend();
}

void UpdateLooping(float dt) {
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->Update(dt);
}

// MuteSFX passes -1 for frames both when muting and when unmuting, because it does the timing
// itself.
void MuteLooping(bool mute, int frames) {
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->MuteSounds(mute, frames);
}

// The manager is started before the hooks are set, so neither of the unchecked zone functions can
// be reached while there is no instance.
void StartupZones() {
  gmSoundZoneManager_PS2::Startup();
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.calculateEffectAndPlay = &ZonesCalculateEffectAndPlay;
  hooks.occlusionFromListener = &ZonesOcclusionFromListener;
}

// The reverse of StartupZones: the hooks go first, then the manager they lead to. In the other
// order a call could arrive after the instance had gone.
void ShutdownZones() {
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.calculateEffectAndPlay = nullptr;
  hooks.occlusionFromListener = nullptr;
  gmSoundZoneManager_PS2::Shutdown();
}

// The sound system resumes the music for an episode being played.
constexpr int kEpisodeGameState = 1;

gmMusicManager* Music() {
  return gmMusicManager::Instance();
}

void SuspendMusic() {
  if (gmMusicManager* music = Music()) music->Suspend();
}

void ResumeMusic() {
  if (gmMusicManager* music = Music()) music->Resume(kEpisodeGameState);
}

void UpdateMusic(float dt) {
  if (gmMusicManager* music = Music()) music->Update(dt);
}

// Writes the manager's field directly and replaces any count already there. It is reached when
// effects go from unmuted to muted for a positive time: MuteSFX(true, 30) stores 30 here.
void MusicSetHoldOff(int frames) {
  if (gmMusicManager* music = Music()) music->m_holdFrames = frames;
}

// Called when a movie pause begins; MusicRestoreAfterFMV is its counterpart when that pause ends.
// Music updates are held back in between.
void MusicCloseForEEAccess() {
  if (gmMusicManager* music = Music()) music->CloseMusicForEEAccess();
}

void MusicRestoreAfterFMV() {
  if (gmMusicManager* music = Music()) music->RestoreMusicAfterFMV();
}

void MusicRestoreTemporaryVolumeChanges() {
  if (gmMusicManager* music = Music()) music->RestoreTemporaryVolumeChanges();
}

// A game pause arrives as (true, 3, -1) and its end as (false, 3, 1); the type has to be the same
// in both so that they concern the same pause.
void MusicPause(bool pause, int type, int delayFrames) {
  if (gmMusicManager* music = Music()) music->PauseMusic(pause, type, delayFrames);
}

// Used by the core reset. It does not clear the music's started bit, so gmSoundSystem3 goes on
// updating the music afterwards.
void MusicUninitialise() {
  if (gmMusicManager* music = Music()) music->Uninitialise();
}

void SuspendAmbience() {
  if (gmAmbienceManager* manager = gmAmbienceManager::Instance()) manager->Suspend();
}

void ResumeAmbience() {
  if (gmAmbienceManager* manager = gmAmbienceManager::Instance()) manager->Resume();
}

void UpdateAmbience(float dt) {
  if (gmAmbienceManager* manager = gmAmbienceManager::Instance()) manager->Update(dt);
}

void AmbienceSetMasterTarget(float target) {
  if (gmAmbienceManager* manager = gmAmbienceManager::Instance()) manager->SetMasterVolume(target);
}

}  // namespace gmSoundSubSystemsImpl

// Must run before sub-systems are activated: ActivateSubSystems marks a bit as started even when
// it has no start-up call, so one registered later would be passed over. The order of the blocks
// is free, as the table is indexed by bit.
void gmSoundSubSystems_Register() {
  using namespace gmSoundSubSystemsImpl;
  // SetSubSystemCalls copies the struct into its table, so these locals need not outlive the
  // function. Calls left unset are skipped, because gmSoundSystem3 tests each one before use.
  gmSoundSubSystemCalls list;
  list.startup = &gmSoundList::SetAllSoundProperties;
  list.shutdown = &gmSoundList::DestroyAllSoundProperties;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_SoundProperties, list);
  // No resume call is given here or for the looping player; their bits are not in gmSoundSystem3's
  // resume order either, so one would never be made.
  gmSoundSubSystemCalls oneShots;
  oneShots.startup = &gmOneShotSoundPlayer::Startup;
  oneShots.shutdown = &gmOneShotSoundPlayer::Shutdown;
  oneShots.suspend = &SuspendOneShots;
  oneShots.update = &UpdateOneShots;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_OneShotPlayer, oneShots);
  gmSoundSubSystemCalls engineData;
  engineData.startup = &gmEngineSoundDatabase::Startup;
  engineData.shutdown = &gmEngineSoundDatabase::Shutdown;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_EngineSoundData, engineData);
  gmSoundSubSystemCalls ambience;
  ambience.startup = &gmAmbienceManager::Startup;
  ambience.shutdown = &gmAmbienceManager::Shutdown;
  ambience.suspend = &SuspendAmbience;
  ambience.resume = &ResumeAmbience;
  ambience.update = &UpdateAmbience;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_Ambience, ambience);
  gmSoundSubSystemCalls zones;
  zones.startup = &StartupZones;
  zones.shutdown = &ShutdownZones;
  zones.suspend = &SuspendZones;
  zones.resume = &ResumeZones;
  zones.update = &UpdateZones;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_SoundZones, zones);
  gmSoundSubSystemCalls looping;
  looping.startup = &gmLoopingSoundPlayer::Startup;
  looping.shutdown = &gmLoopingSoundPlayer::Shutdown;
  looping.suspend = &SuspendLooping;
  looping.update = &UpdateLooping;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_LoopingPlayer, looping);
  gmSoundSubSystemCalls music;
  music.startup = &gmMusicManager::Startup;
  music.shutdown = &gmMusicManager::Shutdown;
  music.suspend = &SuspendMusic;
  music.resume = &ResumeMusic;
  music.update = &UpdateMusic;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_Music, music);
  gmSoundSubSystemCalls levelInfo;
  levelInfo.startup = &gmSoundLevelInfo::Startup;
  levelInfo.shutdown = &gmSoundLevelInfo::Shutdown;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_LevelInfo, levelInfo);
  // The two zone queries are left out on purpose: StartupZones sets them once their manager
  // exists.
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.pauseAllVoices = &PauseAllVoices;
  hooks.loadSoundLevel = &LoadSoundLevel;
  hooks.loadBatch = &gmSoundList::LoadBatch;
  hooks.oneShotMuteSounds = &MuteOneShots;
  hooks.zonesStopUpdating = &ZonesStopUpdating;
  hooks.loopingMuteSounds = &MuteLooping;
  hooks.musicSetHoldOff = &MusicSetHoldOff;
  hooks.musicCloseForEEAccess = &MusicCloseForEEAccess;
  hooks.musicRestoreAfterFMV = &MusicRestoreAfterFMV;
  hooks.musicRestoreTemporaryVolumeChanges = &MusicRestoreTemporaryVolumeChanges;
  hooks.musicPause = &MusicPause;
  hooks.musicUninitialise = &MusicUninitialise;
  hooks.ambienceSetMasterTarget = &AmbienceSetMasterTarget;
}
