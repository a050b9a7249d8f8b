#include "sound/game/GM_SoundSubSystems.h"

#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"

namespace gmSoundSubSystemsImpl {

void SuspendOneShots() {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) player->Suspend();
}

void UpdateOneShots(float dt) {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) player->Update(dt);
}

void PauseAllVoices(bool pause) {
  gmSoundNode::PauseAllSounds(pause);
  gmSoundNodeImmediate::PauseAllSounds(pause);
}

void LoadSoundLevel(const qorString& directory, bool allowReturnVariant) {
  gmSoundList::LoadSoundLevel(directory.c_str(), allowReturnVariant);
}

void MuteOneShots(bool mute) {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) player->MuteSounds(mute);
}

}  // namespace gmSoundSubSystemsImpl

void gmSoundSubSystems_Register() {
  using namespace gmSoundSubSystemsImpl;
  gmSoundSubSystemCalls list;
  list.startup = &gmSoundList::SetAllSoundProperties;
  list.shutdown = &gmSoundList::DestroyAllSoundProperties;
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_SoundProperties, list);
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
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.pauseAllVoices = &PauseAllVoices;
  hooks.loadSoundLevel = &LoadSoundLevel;
  hooks.loadBatch = &gmSoundList::LoadBatch;
  hooks.oneShotMuteSounds = &MuteOneShots;
}
