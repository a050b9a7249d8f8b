/*
 * Puts a level's sound on top of the started sound system: the dictionary, the level's sub-systems
 * and its database. Start must come before Load, because it writes the "sound.tmd" that the
 * database includes and activates the sub-systems whose instances Load uses. The listener and the
 * frames can then be moved on freely.
 */
#include "tests/sound/TS_SoundLevel.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Transform.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"

tsSoundLevel::tsSoundLevel() {
  dbDictionaryManager::Startup(true);
}

// The level's sub-systems stop while the dictionary manager still exists. The `game` member is
// destroyed after this body, so the sound system itself shuts down last.
tsSoundLevel::~tsSoundLevel() {
  if (gmSoundSystem3::Instance()) {
    gmSoundSystem3::BeginFrame();
    gmSoundSystem3::DeactivateSubSystems(gmSoundSubSystem_Level);
    gmSoundSystem3::EndFrame();
  }
  dbDictionaryManager::Shutdown();
}

void tsSoundLevel::Start(const std::string& soundList, bool library) {
  game.sound.disc.Write("sound.tmd", tsSoundDictionary(false));
  game.Start(soundList, library);
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::ActivateSubSystems(gmSoundSubSystem_Level);
  gmSoundSystem3::EndFrame();
}

void tsSoundLevel::Load(const std::vector<tsSoundZoneData>& zones, const std::vector<tsSoundPlaceData>& places) {
  game.sound.disc.Write(std::string(kDirectory) + "soundinf.tdb", tsSoundLevelDatabase(zones, places, false));
  gmSoundSystem3::BeginFrame();
  gmSoundLevelInfo::Instance()->LoadSoundLevelInfo(kDirectory);
  // The zones and looping sounds are initialised after the level information has been loaded, in
  // the same frame bracket.
  gmSoundZoneManager_PS2::Instance()->Initialise();
  gmLoopingSoundPlayer::Instance()->Initialise();
  gmSoundSystem3::EndFrame();
}

void tsSoundLevel::PlaceListener(const tsVector& position) {
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->PositionMicrophone(
      mlTransform(mlQuaternionIdentity, mlVector3D(position[0], position[1], position[2]), 1.0f), 0);
  gmSoundSystem3::EndFrame();
}

void tsSoundLevel::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) game.Frame(dt);
}
