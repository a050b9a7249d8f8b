// What the melee strike tests share: the command tests' bodies (with or without a mixer) worn by thinking
// soldiers, the level's collision running (so strike spheres can turn on), the weapon system over the sample
// weapon tuning with the enemy soldiers' group built (melee type 3's blows 8, 10 and 12) and its area-damage
// system (ten melee handlers), view 0 to hear world shakes, and the one-shot sound player over a list of the
// strike sounds and a ragdoll's slide, whose voices are counted by the unique ids they take. Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/animation/AN_TestSource.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_ShakeViews.h"
#include "tests/support/TS_TempDataRoot.h"

#include <memory>
#include <vector>

namespace tsMeleeStrike {

class Fixture : public tsCommand::Fixture {
 protected:
  Fixture() {
    dbDictionaryManager::Startup(true);
    root.Write("WeaponAttribute.tmd", ts::SampleDataFile("WeaponAttribute.tmd"));
    root.Write("WeaponAttribute.tdb", ts::SampleDataFile("WeaponAttribute.tdb"));
    weapons = std::make_unique<gmWeaponSystem2>();
    weapons->CreateWeaponGroup(c_enemyGroup);
    weapons->Startup();
    gmCollisionManager::Startup();
    // (The sound layer's disc takes the files from here on.)
    sound = std::make_unique<tsSoundGame>();
    sound->Start(tsSoundListFile({{"HeavyGrunt_Stomp", 6.0f, 0.9f, 1.0f, 1.0f, 2, {"HeavyStep"}},
                                 {"MeleeSwipe", 2.0f, 0.6f, 1.0f, 1.0f, 2, {"Swipe"}},
                                 {"Impact_Thud", 5.0f, 0.8f, 1.0f, 1.0f, 2, {"Knock"}},
                                 // (The slide of a thrown robot's ragdoll.)
                                 {"HomingMissile_Trail", 5.0f, 0.8f, 1.0f, 1.0f, 2, {"Slide"}}}));
    gmSoundSystem3::BeginFrame();
  }
  ~Fixture() override {
    m_soldiers.clear();
    m_actors.clear();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
    sound.reset();
    gmCollisionManager::Shutdown();
    weapons->Shutdown();
    weapons.reset();
    dbDictionaryManager::Shutdown();
  }

  // A body worn by a thinking soldier, standing at the origin facing +x.
  tsCommand::Actor& Body(bool withMixer = true) {
    tsCommand::Actor& actor = withMixer ? Make(true) : MakeWithControllers();
    m_soldiers.push_back(std::make_unique<tsCommand::Soldier>(actor));
    return actor;
  }
  static int Node(const tsCommand::Actor& actor, const char* name) {
    return actor.GetAnimationActor()->GetNodeIndex(qorString(name));
  }
  static gmAreaDamageSystem& Areas() { return *gmAreaDamageSystem::s_instance; }
  static int HandlersInUse() {
    int used = 0;
    for (int i = 0; i < Areas().GetMeleeHandlerCount(); ++i) used += Areas().GetMeleeHandler(i)->IsInUse() ? 1 : 0;
    return used;
  }
  // A clip registered on a body; it lives until the bodies are gone, as their controllers point at it.
  int AddClip(tsCommand::Actor& actor, const char* name, float length) {
    m_clips.push_back(std::make_unique<an_test::TestSource>(name, length));
    actor.GetAnimationActor()->RegisterAnimation(m_clips.back().get());
    return actor.GetAnimationActor()->GetControllerCount() - 1;
  }
  // Voices the one-shot player has handed out so far.
  static unsigned int Voices() { return gmOneShotSoundPlayer::GetNextUniqueID(); }

  static constexpr int c_enemyGroup = 0x4;

  tsTempDataRoot root;
  ts::CollisionSceneRun scene;
  std::unique_ptr<gmWeaponSystem2> weapons;
  tsShakeViews views;
  std::unique_ptr<tsSoundGame> sound;
  std::vector<std::unique_ptr<tsCommand::Soldier>> m_soldiers;
  // Destroyed after the destructor's body has let the bodies go.
  std::vector<std::unique_ptr<an_test::TestSource>> m_clips;
};

}  // namespace tsMeleeStrike
