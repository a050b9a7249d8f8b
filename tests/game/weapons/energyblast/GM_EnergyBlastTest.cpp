// The laser bolts' family: each type's row of its table (tag, hit type, fire sounds, trail), the trail that
// follows a bolt and stops where it hits, the contact kind of its surface impacts, and a type outside the
// table, whose effect names cannot be built.
#include "collision/PL_CollisionEvent.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"
#include "game/weapons/energyblast/GM_EnergyBlastManager.h"
#include "game/weapons/energyblast/GM_EnergyBlastProjectile.h"
#include "game/weapons/energyblast/GM_EnergyBlastWeapon.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_WeaponFamily.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace energyBlastTest {

using WT = gmWeaponTypes;
using Names = std::vector<std::string>;

// Each test picks its own bolt type through Make, so SetUp builds everything except the manager.
// The sound system, the collision manager and one straight-flight tuning are shared by every type,
// and what differs between two bolts therefore comes from the type alone.
class EnergyBlast : public ::testing::Test {
 protected:
  void SetUp() override {
    // All ten names play the same "Whoosh" sample, so the tests tell sounds apart by name and
    // sound ID.
    std::vector<tsSoundDefinition> sounds;
    for (const char* name :
         {"Energy_Blast_1", "Energy_Blast_2", "Energy_Blast_3", "Turret_Fire", "Gravmaul_Laser", "Gravmaul_Laser2",
          "Galeth_MachineGun", "LightGrunt_WeaponTrail", "Turret_Fire_Trail", "HeavyGrunt_PistolTrail"})
      sounds.push_back({name, 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}});
    m_game.Start(tsSoundListFile(sounds));
    gmSoundSystem3::BeginFrame();
    // Read after the sound system starts: voices numbered below this mark do not count as heard in
    // this test.
    m_nextVoice = gmOneShotSoundPlayer::GetNextUniqueID();
    gmCollisionManager::Startup();
    m_logic = new gmWeaponLogicAttribute_StraightProjectile;
    // With no acceleration and the top speed equal to the starting speed, a bolt covers exactly 10
    // units a second: 5 units for each 0.5 s update. The limit of 100 units is ten seconds of
    // flight, so no bolt here runs out of range.
    m_logic->startingSpeed = 10.0f;
    m_logic->acceleration = 0.0f;
    m_logic->maxSpeed = 10.0f;
    m_logic->maxTravelDistance = 100.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.weaponMaterialType = 0;
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
  }
  void TearDown() override {
    // The manager goes first, while the collision manager and the sound system that its bolts use
    // are still running.
    m_manager.reset();
    gmCollisionManager::Shutdown();
    // Closes the sound frame SetUp opened. The checks cover a missing device and a frame that is
    // already closed.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // Starts a manager of the given type with one weapon and two bolts. A second call in the same
  // test destroys the previous manager, so weapon and bolt pointers taken from it must not be used
  // afterwards.
  gmEnergyBlastWeapon* Make(WT::WeaponType type) {
    m_manager = std::make_unique<gmEnergyBlastManager>(type);
    m_manager->Startup(&m_attribute, 1, 2);
    auto* weapon = static_cast<gmEnergyBlastWeapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    return weapon;
  }
  // The tests keep one bolt in flight at a time, so the first active one is the bolt just fired.
  gmEnergyBlastProjectile* Bolt() const {
    return static_cast<gmEnergyBlastProjectile*>(m_manager->GetProjectilePool()->GetFirstActiveProjectile());
  }
  // The one-shot sounds given voices since the last call, oldest first.
  Names Heard() {
    // The end of the range is fixed before the scan: a node counts if its ID lies from m_nextVoice
    // up to, but not including, next. A node holds one ID at a time, so a sound whose node has
    // been reused is no longer found; call this soon after the shot.
    const unsigned int next = gmOneShotSoundPlayer::GetNextUniqueID();
    // Keyed by voice ID because node order need not be playing order; walking the map gives the
    // sounds as they were started.
    std::map<unsigned int, std::string> fresh;
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      if (node.GetUniqueID() >= m_nextVoice && node.GetUniqueID() < next)
        fresh[node.GetUniqueID()] = gmSoundList::GetSoundIDName(node.GetSoundID());
    }
    // Moving the mark makes a second call without a new sound return an empty list, which is how
    // the tests show that nothing was played again.
    m_nextVoice = next;
    Names names;
    for (const auto& played : fresh) names.push_back(played.second);
    return names;
  }
  // The looping slot holding the voice, or null.
  static const gmLoopingSoundPlayer::loopingSoundParams* Trail(unsigned int voice) {
    return tsWeaponFamily::LoopingSlot(voice);
  }

  tsSoundGame m_game;
  tsEffects::System m_effects;
  gmWeaponAttribute m_attribute;
  // The same object as m_attribute.logicAttribute, kept under its own type so that its fields can
  // be set.
  gmWeaponLogicAttribute_StraightProjectile* m_logic = nullptr;
  // Null until a test calls Make; TearDown's reset does no harm then.
  std::unique_ptr<gmEnergyBlastManager> m_manager;
  // The weapon is given this transform's address, so it has to stay alive as long as the weapon
  // uses it.
  mlTransform m_muzzle;
  unsigned int m_nextVoice = 0;
};

// Runs seven types through one fire and reclaim cycle each, comparing the one-shots in playing
// order and the looping trail by name, count and priority.
TEST_F(EnergyBlast, EachBoltPlaysItsTypesFireSoundsAndTrail) {
  struct Case {
    WT::WeaponType type;
    // Order matters: the Gravmaul laser must start "Gravmaul_Laser" before "Gravmaul_Laser2". An
    // empty list demands silence.
    Names fired;
    const char* trail;  // null: none
  };
  const Case cases[] = {
      {WT::WeaponType_LaserLG, {"Energy_Blast_2"}, "LightGrunt_WeaponTrail"},
      {WT::WeaponType_LaserMG, {"Energy_Blast_1"}, "LightGrunt_WeaponTrail"},
      {WT::WeaponType_LaserTurret, {"Turret_Fire"}, "Turret_Fire_Trail"},
      {WT::WeaponType_GravmaulLaser, {"Gravmaul_Laser", "Gravmaul_Laser2"}, nullptr},
      {WT::WeaponType_SkyrendLaser, {"Energy_Blast_2", "Energy_Blast_3"}, nullptr},
      {WT::WeaponType_HulloxLaser, {}, nullptr},
      {WT::WeaponType_MachineGunJetBike, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gmWeaponTypes::GetWeaponStringFromType(c.type));
    gmEnergyBlastWeapon* weapon = Make(c.type);
    EXPECT_EQ(m_manager->GetWeaponLevel(), c.type);
    ASSERT_TRUE(weapon->Fire());
    EXPECT_EQ(Heard(), c.fired);
    gmEnergyBlastProjectile* bolt = Bolt();
    ASSERT_NE(bolt, nullptr);
    // Voice 0 stands for no trail, so this one line checks both the types with a trail and those
    // without.
    EXPECT_EQ(bolt->GetTrailVoice() != 0, c.trail != nullptr);
    if (c.trail != nullptr) {
      // The first two types share "LightGrunt_WeaponTrail", so a trail left over from the first
      // pass would make this count 2 in the second.
      EXPECT_EQ(tsSoundGame::Voices(c.trail), 1);
      const gmLoopingSoundPlayer::loopingSoundParams* trail = Trail(bolt->GetTrailVoice());
      ASSERT_NE(trail, nullptr);
      EXPECT_EQ(trail->node->GetPriority(), c.type == WT::WeaponType_LaserTurret ? 5 : 6);
    }
    m_manager->ReclaimAllProjectile();
    // The bolt can still be read here because reclaiming puts it back in the manager's pool
    // without destroying it.
    EXPECT_EQ(bolt->GetTrailVoice(), 0u) << "a reset bolt's trail ends";
    if (c.trail != nullptr) EXPECT_EQ(tsSoundGame::Voices(c.trail), 0);
  }
}

// The Doppler flag is read from the type's table row, while the sound nodes show that the first
// fire sound really started, once and at the muzzle.
TEST_F(EnergyBlast, TheTurretsFireSoundHasNoDopplerButTheOthersHave) {
  for (const auto& [type, doppler] : {std::pair{WT::WeaponType_LaserTurret, false}, {WT::WeaponType_LaserLG, true}}) {
    gmEnergyBlastWeapon* weapon = Make(type);
    ASSERT_TRUE(weapon->Fire());
    const gmEnergyBlastManager::TypeData* row = gmEnergyBlastManager::FindTypeData(type);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->fireDoppler, doppler);
    int found = 0;
    // Scans the nodes directly because Heard returns names only, and the position is needed here.
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      // The ID check leaves out nodes that still hold a sound from before this shot, even one with
      // the same sound ID.
      if (node.GetSoundID() == row->fireSounds[0] && node.GetUniqueID() >= m_nextVoice) {
        EXPECT_EQ(node.GetPosition().z, 1.0f) << "at the muzzle";
        ++found;
      }
    }
    EXPECT_EQ(found, 1);
    // Called for its side effect: it moves the mark past this shot, so the next pass counts its
    // own voices only.
    Heard();
    m_manager->ReclaimAllProjectile();
  }
}

// Follows one looping voice from the muzzle to the hit. The voice ID is taken once after firing,
// so finding it again each frame shows that the trail is moved and not restarted.
TEST_F(EnergyBlast, ATurretBoltsTrailFollowsItAndStopsWhenItHits) {
  gmEnergyBlastWeapon* weapon = Make(WT::WeaponType_LaserTurret);
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(Heard(), Names{"Turret_Fire"}) << "once";
  gmEnergyBlastProjectile* bolt = Bolt();
  ASSERT_NE(bolt, nullptr);
  const unsigned int voice = bolt->GetTrailVoice();
  for (int frame = 1; frame <= 3; ++frame) {
    m_manager->Update(0.5f);
    const gmLoopingSoundPlayer::loopingSoundParams* trail = Trail(voice);
    ASSERT_NE(trail, nullptr);
    // At 10 units a second, updates of 0.5 s put the trail at x = 5, 10 and 15.
    EXPECT_NEAR(trail->node->GetPosition().x, 5.0f * frame, 1e-4f) << "frame " << frame;
  }
  // The position the bolt is drawn at is read after this call, and it must agree with the trail at
  // x = 15.
  m_manager->UpdateEffects();
  EXPECT_NEAR(bolt->GetBulletBlock().position.Get().x, 15.0f, 1e-4f);
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(15.0f, 0.0f, 1.0f), mlVectorZ, mlVectorX, 1, nullptr, 0, 0};
  // The hit is reported by hand at the bolt's own position, so no collision step is needed.
  bolt->ObjectImpactOccur(event);
  EXPECT_EQ(bolt->GetTrailVoice(), 0u);
  // Looking up the old voice covers the looping slot itself: clearing the bolt's voice number
  // alone would not pass.
  EXPECT_EQ(Trail(voice), nullptr);
  EXPECT_EQ(tsSoundGame::Voices("Turret_Fire_Trail"), 0);
  EXPECT_EQ(Heard(), Names{}) << "and the hit plays no fire sound again";
}

// Managers are only constructed here, without Startup, because hit type and impact kind are known
// from the type alone. That also lets WeaponType_MachineGun1, which has no row, be asked: it falls
// back to HitType_Default.
TEST_F(EnergyBlast, TheTableGivesTheHitTypeAndEveryBoltRaisesContactImpacts) {
  struct Case {
    WT::WeaponType type;
    WT::HitType hit;
  };
  const Case cases[] = {{WT::WeaponType_LaserLG, WT::HitType_Bullet},
                        {WT::WeaponType_LaserTankHeavy, WT::HitType_Blast},
                        {WT::WeaponType_HulloxLaser, WT::HitType_Bullet},
                        {WT::WeaponType_MachineGun1, WT::HitType_Default}};
  for (const Case& c : cases) {
    const gmEnergyBlastManager manager(c.type);
    EXPECT_EQ(manager.GetHitType(), c.hit) << gmWeaponTypes::GetWeaponStringFromType(c.type);
    EXPECT_EQ(manager.GetImpactType(), gmSurfaceImpactManager::ImpactType_Contact);
  }
}

// No effect file is written to the disc here, so the manager finds no impact effect and makes no
// pool.
TEST_F(EnergyBlast, WithoutAnImpactEffectThereIsNoImpactPoolAndAHitShowsNone) {
  gmEnergyBlastWeapon* weapon = Make(WT::WeaponType_LaserMG);
  EXPECT_EQ(m_manager->GetImpactEffect(), nullptr) << "no effect archive";
  EXPECT_EQ(m_manager->GetImpactPool(), nullptr);
  ASSERT_TRUE(weapon->Fire());
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(1.0f, 0.0f, 1.0f), mlVectorZ, mlVectorX, 1, nullptr, 0, 0};
  // The hit has to get through with a null impact pool; reaching the next line is half of the
  // test.
  Bolt()->WorldImpactOccur(event);
  EXPECT_EQ(m_manager->GetImpactPool(), nullptr);
}

TEST_F(EnergyBlast, AHitFlashesTheImpactEffectForExactlyItsLength) {
  // The disc's impact flash of the light grunt's bolt: one component, 2.5 s.
  m_game.sound.disc.Write("effects/LaserLGImpact.fxb", tsEffects::EffectFile(5, true, {{}}));
  // Made after the file is written, because the manager looks for its impact effect while starting
  // up.
  gmEnergyBlastWeapon* weapon = Make(WT::WeaponType_LaserLG);
  ASSERT_NE(m_manager->GetImpactPool(), nullptr) << "one impact a bolt";
  ASSERT_TRUE(weapon->Fire());
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(6.0f, 1.0f, 0.5f), mlVectorZ, mlVectorX, 1, nullptr, 0, 0};
  Bolt()->ObjectImpactOccur(event);
  auto* impact = static_cast<gmEnergyBlastImpact*>(m_manager->GetImpactPool()->GetFirstActiveImpact());
  ASSERT_NE(impact, nullptr);
  EXPECT_EQ(impact->GetTimeLeft(), 2.5f);
  EXPECT_EQ(impact->GetImpactBlock().position.Get().x, 6.0f);
  // The bolt goes back to its pool while the flash is still running, which shows that the flash
  // lives on without it.
  m_manager->ReclaimAllProjectile();
  // 1.25 + 1.0 leaves 0.25 s of the 2.5 s, and the last update uses up exactly that. These values
  // are exact in binary, so the test can stand right on the boundary.
  m_manager->Update(1.25f);
  m_manager->Update(1.0f);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), impact) << "2.25 s";
  m_manager->Update(0.25f);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr) << "2.5 s: freed";
}

// Takes one strike through to the victim's damage record, then checks that the bolt has ended its
// trail and left play.
TEST_F(EnergyBlast, ASoldiersBoltThatStrikesTheRobotTakesItsRecordsDamageAndEndsItsTrail) {
  gmGameTime time;
  time.SetTickDuration(1.0f / 30.0f);
  time.Tick();
  auto* damage = new gmWeaponDamageAttribute_Direct;
  damage->damageValue = 5.0f;
  // Set before Make, so the damage record is in place when the manager starts up with the
  // attribute.
  m_attribute.damageAttribute = damage;
  tsDamage::Victim soldier(0x400, mlVector3D(0.0f, 0.0f, 0.0f));
  tsDamage::Victim robot(0x2, mlVector3D(8.0f, 0.0f, 0.0f));
  gmEnergyBlastWeapon* weapon = Make(WT::WeaponType_LaserMG);
  weapon->SetWeaponOwner(&soldier);
  ASSERT_TRUE(weapon->Fire());
  gmEnergyBlastProjectile* bolt = Bolt();
  ASSERT_NE(bolt->GetTrailVoice(), 0u);
  // Strikes the robot directly at x = 8; the bolt is not flown there by updates.
  tsDamage::StrikeObject(*bolt, gmCollisionMaterial::s_cmPlayerVSWorld, &robot, mlVector3D(8.0f, 0.0f, 1.0f));
  ASSERT_EQ(robot.hits.size(), 1u);
  EXPECT_EQ(robot.hits[0].amount, 5.0f);
  EXPECT_EQ(robot.hits[0].weaponType, WT::WeaponType_LaserMG);
  // The attacker is the owner given to SetWeaponOwner, not the weapon or the bolt.
  EXPECT_EQ(robot.hits[0].attacker, &soldier);
  EXPECT_EQ(bolt->GetTrailVoice(), 0u);
  EXPECT_EQ(tsSoundGame::Voices("LightGrunt_WeaponTrail"), 0);
  // Two is the full count Make asked for, so the bolt was returned by the hit itself, without a
  // call to ReclaimAllProjectile.
  EXPECT_EQ(m_manager->GetFreeProjecitleCount(0), 2) << "back in its pool";
}

// A trail that cannot get a slot must cost the bolt nothing else: it is still fired, and its
// one-shot is still heard.
TEST_F(EnergyBlast, WithEveryLoopingSlotTakenABoltFliesWithoutItsTrailAndTheGameGoesOn) {
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  std::vector<unsigned int> taken;
  // Fills every slot with a sound that is not the tested trail, so that counting
  // "LightGrunt_WeaponTrail" voices gives 0 unless the bolt started one.
  for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i)
    taken.push_back(loops->PlayVoice(gmSoundID_HeavyGrunt_PistolTrail, mlVector3DZero, false, 5, false, false));
  gmEnergyBlastWeapon* weapon = Make(WT::WeaponType_LaserLG);
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(Bolt()->GetTrailVoice(), 0u);
  EXPECT_EQ(tsSoundGame::Voices("LightGrunt_WeaponTrail"), 0);
  EXPECT_EQ(Heard(), Names{"Energy_Blast_2"}) << "its fire sound still plays";
  m_manager->ReclaimAllProjectile();
  // One freed slot is enough: the same weapon's next bolt gets its trail.
  loops->StopVoice(taken.back(), false);
  ASSERT_TRUE(weapon->Fire());
  EXPECT_NE(Bolt()->GetTrailVoice(), 0u) << "a slot free again: the trail";
  m_manager->ReclaimAllProjectile();
  // These voices belong to no bolt, so reclaiming bolts would leave them playing; the test stops
  // them itself.
  for (const unsigned int voice : taken) loops->StopVoice(voice, false);
}

using EnergyBlastDeath = EnergyBlast;

TEST_F(EnergyBlastDeath, ATypeOutsideTheTableHasNoTagAndStopsTheProgram) {
  EXPECT_STREQ(gmEnergyBlastManager::GetTag(WT::WeaponType_LaserTurret), "TURR");
  EXPECT_STREQ(gmEnergyBlastManager::GetTag(WT::WeaponType_GltWristLaser), "GLTWrist");
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run; it checks
  // for exit code 1 and for the message on standard error.
  EXPECT_EXIT(gmEnergyBlastManager::GetTag(WT::WeaponType_MachineGun1), ::testing::ExitedWithCode(1),
              "weapon type 3 has no energy blast tag");
  // Here the program stops inside Make, in the child, so this process's m_manager stays null.
  EXPECT_EXIT(Make(WT::WeaponType_RocketLauncher1), ::testing::ExitedWithCode(1),
              "weapon type 6 has no energy blast tag");
}

}  // namespace energyBlastTest
