// The blasters' family on the real sound layer and collision materials: the three managed fire voices, the
// fire sound of each type, the super-heavy blaster's charge (one loop, its pitch and volume, the shot on
// release), a bullet's flight and its effect parameters, and the impact that plays a second where it hit.
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "collision/PL_CollisionEvent.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectChargeUp.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/handlers/GM_WeaponDirectChargeUpCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/machinegun/GM_MachineGunImpact.h"
#include "game/weapons/machinegun/GM_MachineGunManager.h"
#include "game/weapons/machinegun/GM_MachineGunProjectile.h"
#include "game/weapons/machinegun/GM_MachineGunWeapon.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_ShakeViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace machineGunTest {

using WT = gmWeaponTypes;

// Every test runs on a started sound system and collision manager and shares one weapon attribute.
// A test first completes the attribute and writes any effect file, then calls Make, because the
// manager takes both at its startup.
class MachineGun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game.Start(tsSoundListFile({
        {"Brisko_Gun", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactRock"}},
        {"AssaultBlaster_SuperHeavy", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactRock"}},
        {"AssaultBlaster_SuperHeavy_ChargeUp", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Link"}},
        {"Zapkin_Gun", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactRock"}},
    }));
    // The sound frame opened here stays open for the whole test, so voices are started and counted
    // within a single frame; TearDown closes it.
    gmSoundSystem3::BeginFrame();
    gmCollisionManager::Startup();
    m_logic = new gmWeaponLogicAttribute_StraightProjectile;
    // Start and top speed are equal and there is no acceleration, so a bullet covers exactly 10
    // units a second. The travel distance of 100 is far beyond what any test flies, so no bullet
    // ends by range.
    m_logic->startingSpeed = 10.0f;
    m_logic->acceleration = 0.0f;
    m_logic->maxSpeed = 10.0f;
    m_logic->maxTravelDistance = 100.0f;
    m_attribute.logicAttribute = m_logic;
    // With this material the bullets get a collision helper, which the flight test relies on.
    m_attribute.weaponMaterialType = 2;
  }
  void TearDown() override {
    // The manager goes first, while the collision manager, the sound system and the attribute it
    // was started with still exist.
    m_manager.reset();
    gmCollisionManager::Shutdown();
    // The frame is ended only if there is a device and it is still inside one, so a test that has
    // already closed the frame does no harm.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // The type's manager with one weapon and `projectiles` bullets; the weapon lent, its muzzle at `muzzle`.
  // An effect of the name on the disc: one fixture component, 2.5 s long.
  void WithEffect(const std::string& name) {
    // Has to be called before Make: the manager and its weapon look for their effects while
    // starting up, and a file written later would not be found by them.
    m_game.sound.disc.Write("effects/" + name + ".fxb", tsEffects::EffectFile(5, true, {{}}));
  }
  gmMachineGunWeapon* Make(WT::WeaponType type, int projectiles = 4) {
    // A second call in the same test replaces the manager. The new one is constructed before the
    // old one is destroyed, and weapons or bullets obtained from the old one must not be used
    // afterwards.
    m_manager = std::make_unique<gmMachineGunManager>(type);
    m_manager->Startup(&m_attribute, 1, projectiles);
    auto* weapon = static_cast<gmMachineGunWeapon*>(m_manager->ReserveWeapon());
    // The transform is a member because the weapon is given its address, and a local would be gone
    // when Make returns. It has no rotation, so shots leave along +x.
    m_muzzle.SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
    weapon->SetMuzzleByTransform(&m_muzzle);
    return weapon;
  }
  // The one-shot voices of the sound started since `since`: positional and immediate.
  static std::pair<int, int> Fresh(gmSoundID sound, unsigned int since) {
    // Ids only grow, and callers take `since` from GetNextUniqueID before firing. Nodes still
    // holding a sound from an earlier case have lower ids and are left out.
    std::pair<int, int> counts{0, 0};
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      if (node.GetSoundID() == sound && node.GetUniqueID() >= since) ++counts.first;
    }
    for (int i = 0; i < gmOneShotSoundPlayer::kImmediateNodeCount; ++i) {
      const gmSoundNodeImmediate& node = gmOneShotSoundPlayer::GetImmediateNode(i);
      if (node.GetSoundToPlay() == sound && node.GetUniqueID() >= since) ++counts.second;
    }
    return counts;
  }
  int FreeBullets() const { return m_manager->GetFreeProjecitleCount(0); }
  // Finds the looping node by its voice id, or null if no node plays it. The pointer leads into
  // the player's own node array, so a caller can keep it and watch pitch and volume change.
  static const gmSoundNodeImmediate* LoopNode(unsigned int voice) {
    for (int i = 0; i < gmLoopingSoundPlayer::kImmediateNodeCount; ++i) {
      if (gmLoopingSoundPlayer::GetImmediateNode(i).GetUniqueID() == voice)
        return &gmLoopingSoundPlayer::GetImmediateNode(i);
    }
    return nullptr;
  }

  tsSoundGame m_game;
  tsEffects::System m_effects;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_StraightProjectile* m_logic = nullptr;
  std::unique_ptr<gmMachineGunManager> m_manager;
  mlTransform m_muzzle;
};

TEST_F(MachineGun, AFourthFireSoundReplacesTheLowestHandleAndAFinishedSlotIsReusedFirst) {
  // The weapon is not needed: the test calls the manager's sound function directly, so no bullets
  // are used up.
  Make(WT::WeaponType_MachineGun1);
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  for (int i = 0; i < 3; ++i) m_manager->PlayManagedFireSound(gmSoundID_Brisko_Gun, mlVector3DZero);
  const unsigned int first[3] = {m_manager->GetFireVoice(0), m_manager->GetFireVoice(1), m_manager->GetFireVoice(2)};
  for (const unsigned int voice : first) EXPECT_TRUE(player->IsVoicePlaying(voice, true));
  // The rest of the test depends on slot 0 holding the lowest handle, so the order is asserted and
  // not just expected.
  ASSERT_LT(first[0], first[1]);
  ASSERT_LT(first[1], first[2]);

  m_manager->PlayManagedFireSound(gmSoundID_Brisko_Gun, mlVector3DZero);
  EXPECT_FALSE(player->IsVoicePlaying(first[0], true)) << "the lowest handle was stopped";
  EXPECT_GT(m_manager->GetFireVoice(0), first[2]) << "and its slot holds the new sound";
  EXPECT_EQ(m_manager->GetFireVoice(1), first[1]);
  EXPECT_EQ(m_manager->GetFireVoice(2), first[2]);
  EXPECT_EQ(tsSoundGame::Voices("Brisko_Gun"), 3);

  // The middle voice ends on its own: its slot is taken before any playing voice is stopped.
  player->StopVoice(first[2], true);
  // Were this voice still playing, the next sound would rightly replace the lowest handle and the
  // checks below would mean nothing.
  ASSERT_FALSE(player->IsVoicePlaying(first[2], true));
  // Slot 0 now holds the newest sound. The handles in order are first[1], first[2] and this one,
  // in slots 1, 2 and 0, so a choice by lowest handle alone would stop slot 1; the idle slot 2
  // must win instead.
  const unsigned int fourth = m_manager->GetFireVoice(0);
  m_manager->PlayManagedFireSound(gmSoundID_Brisko_Gun, mlVector3DZero);
  EXPECT_EQ(m_manager->GetFireVoice(0), fourth);
  EXPECT_EQ(m_manager->GetFireVoice(1), first[1]) << "the playing lower handle is kept";
  EXPECT_TRUE(player->IsVoicePlaying(first[1], true));
  EXPECT_GT(m_manager->GetFireVoice(2), fourth);
  EXPECT_EQ(tsSoundGame::Voices("Brisko_Gun"), 3);
}

TEST_F(MachineGun, EachTypeFiresItsOwnSoundAndOnlyTheBlastersAreManaged) {
  struct Case {
    WT::WeaponType type;
    gmSoundID sound;  // None: silent
    bool managed;
  };
  // The super-heavy blaster is not in the table because it fires on release and would not shoot on
  // these presses. It has its own tests below.
  const Case cases[] = {
      {WT::WeaponType_MachineGun1, gmSoundID_Brisko_Gun, true},
      {WT::WeaponType_MachineGun2, gmSoundID_Brisko_Gun, true},
      {WT::WeaponType_MachineGun1S, gmSoundID_Zapkin_Gun, false},
      {WT::WeaponType_UltimatePrimary, gmSoundID_None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gmWeaponTypes::GetWeaponStringFromType(c.type));
    gmMachineGunWeapon* weapon = Make(c.type);
    EXPECT_EQ(m_manager->GetHitType(), WT::HitType_Bullet);
    EXPECT_EQ(m_manager->GetImpactType(), gmSurfaceImpactManager::ImpactType_Default);
    // Taken before the first shot of each case, so that sounds left over from the previous type
    // are not counted.
    const unsigned int since = gmOneShotSoundPlayer::GetNextUniqueID();
    // Four shots empty the pool of four bullets, so the fifth fails. For the blasters the fourth
    // shot also finds all three voice slots taken and replaces one, which is why three and not
    // four are heard.
    for (int shot = 0; shot < 4; ++shot) ASSERT_TRUE(weapon->Fire());
    EXPECT_FALSE(weapon->Fire()) << "four bullets, all in the air";
    // All sounds are checked for each type, so a wrong extra sound fails as well as a missing one.
    for (const gmSoundID sound : {gmSoundID_Brisko_Gun, gmSoundID_Zapkin_Gun, gmSoundID_AssaultBlaster_SuperHeavy}) {
      const std::pair<int, int> heard = Fresh(sound, since);
      const bool fired = sound == c.sound;
      // Managed: three at most, without a place; the sidekick's: each where its bullet left.
      EXPECT_EQ(heard.second, fired && c.managed ? 3 : 0) << gmSoundList::GetSoundIDName(sound);
      EXPECT_EQ(heard.first, fired && !c.managed ? 4 : 0) << gmSoundList::GetSoundIDName(sound);
    }
    // A slot that was never used holds 0, so for the unmanaged types all slots must still be empty
    // after four shots.
    for (int slot = 0; slot < gmMachineGunManager::c_fireVoiceCount; ++slot)
      EXPECT_EQ(m_manager->GetFireVoice(slot) != 0, c.managed) << "slot " << slot;
    // Only the sidekick's type has positional nodes new enough to pass the filter; for the others
    // the inner check is not reached.
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      if (node.GetSoundID() == gmSoundID_Zapkin_Gun && node.GetUniqueID() >= since) {
        EXPECT_EQ(node.GetPosition().y, 2.0f) << "at the muzzle";
      }
    }
    // The bullets go back before the next round of the loop replaces the manager.
    m_manager->ReclaimAllProjectile();
  }
}

TEST_F(MachineGun, TheSuperHeavyBlasterChargesOnceAndFiresOnRelease) {
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun3);
  EXPECT_FALSE(weapon->FiresOnPress());
  // UnFire returns the number of shots it let off, so 0 here means that a release without a press
  // before it is ignored.
  EXPECT_EQ(weapon->UnFire(1.0f), 0) << "no charge begun: nothing fires";
  EXPECT_EQ(FreeBullets(), 4);

  // The second press also reports success but must not start another loop, since only one handle
  // is kept and the first loop could then not be stopped.
  EXPECT_TRUE(weapon->Fire());
  EXPECT_TRUE(weapon->Fire());
  EXPECT_TRUE(weapon->IsCharging());
  EXPECT_EQ(tsSoundGame::Voices("AssaultBlaster_SuperHeavy_ChargeUp"), 1) << "one loop for two presses";
  EXPECT_EQ(FreeBullets(), 4) << "no shot while charging";

  // The charge is set directly in place of holding the button, so its value on release is known
  // exactly.
  weapon->SetCharge(0.7f);
  weapon->Update(0.1f);
  EXPECT_EQ(weapon->UnFire(1.0f), 1);
  EXPECT_FALSE(weapon->IsCharging());
  // 0 is the handle for no sound; it must be cleared so that the next press starts a new loop.
  EXPECT_EQ(weapon->GetChargingSound(), 0u);
  EXPECT_EQ(tsSoundGame::Voices("AssaultBlaster_SuperHeavy_ChargeUp"), 0) << "the loop stops on release";
  EXPECT_EQ(FreeBullets(), 3);
  // Three of the four bullets are free, so the first active one can only be the one just fired.
  auto* bullet = static_cast<gmMachineGunProjectile*>(m_manager->GetProjectilePool()->GetFirstActiveProjectile());
  ASSERT_NE(bullet, nullptr);
  EXPECT_FLOAT_EQ(bullet->GetCharge(), 0.7f);
  EXPECT_FLOAT_EQ(bullet->GetBulletBlock().charge, 0.7f) << "the charge reaches the bullet's effect";
  EXPECT_EQ(tsSoundGame::Voices("AssaultBlaster_SuperHeavy"), 1);
  EXPECT_EQ(weapon->UnFire(1.0f), 0) << "released twice: the second fires nothing";
  EXPECT_EQ(FreeBullets(), 3);
}

TEST_F(MachineGun, AReleaseWithNoBulletFreeFailsAfterEndingTheCharge) {
  // With a single bullet, the first release leaves the pool empty while that bullet is still in
  // the air.
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun3, 1);
  ASSERT_TRUE(weapon->Fire());
  ASSERT_EQ(weapon->UnFire(1.0f), 1);
  // Beginning a charge does not take a bullet, so the press succeeds and the shortage shows only
  // on release. The loop must end all the same, or it would play on with no shot to end it.
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(weapon->UnFire(1.0f), 0);
  EXPECT_FALSE(weapon->IsCharging());
  EXPECT_EQ(tsSoundGame::Voices("AssaultBlaster_SuperHeavy_ChargeUp"), 0);
}

TEST_F(MachineGun, TheChargingLoopRisesWithTheChargeWithinItsLimits) {
  struct Case {
    float charge, pitch, volume;
  };
  // Pitch is 2.5 times the charge, kept within 0.25 and 4; volume is 1.4 times the charge, kept
  // within 0.2 and 0.8. At 0.05 the products are 0.125 and 0.07, so both lower limits apply; at
  // 2.0 they are 5 and 2.8, so both upper ones do.
  const Case cases[] = {
      {0.05f, 0.25f, 0.2f}, {0.25f, 0.625f, 0.35f}, {0.5f, 1.25f, 0.7f}, {1.6f, 4.0f, 0.8f}, {2.0f, 4.0f, 0.8f}};
  // The loop follows the charge only when this effect exists, so without the file every row would
  // fail.
  WithEffect("AssaultBlaster3MuzzleChargeUp");
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun3);
  ASSERT_NE(m_manager->GetChargeUpEffect(), nullptr);
  ASSERT_NE(weapon->GetChargeUpInstance(), nullptr);
  ASSERT_TRUE(weapon->Fire());
  // Looked up once and used for all rows, which also shows that the same loop is adjusted and not
  // restarted for each charge.
  const gmSoundNodeImmediate* loop = LoopNode(weapon->GetChargingSound());
  ASSERT_NE(loop, nullptr);
  for (const Case& c : cases) {
    weapon->SetCharge(c.charge);
    // The new charge reaches the loop and the effect's block in the weapon's update, so the values
    // are read after it.
    weapon->Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(loop->GetPitchBend(), c.pitch) << c.charge;
    EXPECT_FLOAT_EQ(loop->GetVolume(), c.volume) << c.charge;
    EXPECT_FLOAT_EQ(weapon->GetChargeUpBlock().charge, c.charge);
  }
  EXPECT_EQ(weapon->GetChargeUpBlock().position.Get().z, 3.0f) << "the charge-up follows the muzzle";
  EXPECT_TRUE(weapon->GetChargeUpInstance()->IsStarted());
  ASSERT_EQ(weapon->UnFire(1.0f), 1);
  EXPECT_FALSE(weapon->GetChargeUpInstance()->IsStarted()) << "released: the charge-up ends";
  EXPECT_TRUE(weapon->GetMuzzleInstance()->IsStarted()) << "and the muzzle flashes";
}

TEST_F(MachineGun, WithoutItsChargeUpEffectTheLoopKeepsItsFirstPitch) {
  // The charge-up's pitch, volume and shake go with its effect: a disc without it charges silently steady.
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun3);
  EXPECT_EQ(weapon->GetChargeUpInstance(), nullptr);
  ASSERT_TRUE(weapon->Fire());
  const gmSoundNodeImmediate* loop = LoopNode(weapon->GetChargingSound());
  ASSERT_NE(loop, nullptr);
  // Remembered before the charge changes. With the effect present, a charge of 1.0 would have
  // moved the pitch to 2.5.
  const float pitch = loop->GetPitchBend();
  weapon->SetCharge(1.0f);
  weapon->Update(1.0f / 30.0f);
  EXPECT_EQ(loop->GetPitchBend(), pitch);
  EXPECT_EQ(weapon->UnFire(1.0f), 1) << "it still fires on release";
}

TEST_F(MachineGun, TheChargeShakesTheWorldOnlyAboveAQuarter) {
  WithEffect("AssaultBlaster3MuzzleChargeUp");
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun3);
  ASSERT_TRUE(weapon->Fire());
  {
    // The block ends these views before the second set is made, so the two halves are counted
    // separately. 0.25 is the threshold itself and must still give nothing.
    tsShakeViews views;
    weapon->SetCharge(0.25f);
    weapon->Update(1.0f / 30.0f);
    EXPECT_EQ(tsShakeViews::Records(), 0) << "0.25: no shake";
  }
  tsShakeViews views;
  // The charge is 0.5 above the quarter, which gives 0.8 * 0.5 = 0.4 for y and 1.6 * 0.5 = 0.8 for
  // z.
  weapon->SetCharge(0.75f);
  weapon->Update(1.0f / 30.0f);
  ASSERT_EQ(tsShakeViews::Records(), 1);
  const gmShakeScript::ShakeRecord& record = gmShakeScript::GetViewShakeScript(0)->GetRecord(0);
  EXPECT_FLOAT_EQ(record.amplitude.y, 0.4f) << "0.8 of the charge above a quarter";
  EXPECT_FLOAT_EQ(record.amplitude.z, 0.8f) << "1.6 of it";
  ASSERT_EQ(weapon->UnFire(1.0f), 1);
  // One more update after the release must leave the record as it was; a weapon still shaking
  // would have changed it.
  weapon->Update(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(gmShakeScript::GetViewShakeScript(0)->GetRecord(0).amplitude.z, 0.8f) << "released: no more";
}

TEST_F(MachineGun, ABulletFliesFromTheMuzzleAndItsEffectFollows) {
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun1);
  ASSERT_TRUE(weapon->Fire());
  auto* bullet = static_cast<gmMachineGunProjectile*>(m_manager->GetProjectilePool()->GetFirstActiveProjectile());
  ASSERT_NE(bullet, nullptr);
  ASSERT_NE(bullet->GetCollisionHelper(), nullptr) << "the player's weapon material";
  // The manager's update moves the bullet, and only UpdateEffects is then followed by a read of
  // its block. Half a second at 10 a second is 5 units, from the muzzle's x of 1 to 6.
  m_manager->Update(0.5f);
  m_manager->UpdateEffects();
  const gmMachineGunProjectile::BulletBlock& block = bullet->GetBulletBlock();
  EXPECT_NEAR(block.position.Get().x, 6.0f, 1e-4f) << "5 along +x from the muzzle";
  EXPECT_EQ(block.position.Get().y, 2.0f);
  EXPECT_EQ(block.forward.Get().x, 1.0f);
  EXPECT_EQ(block.back.Get().x, -1.0f);
  // The muzzle flash has its own block, read here after the weapon's own update and not the
  // manager's.
  weapon->Update(0.1f);
  EXPECT_EQ(weapon->GetMuzzleBlock().position.Get().z, 3.0f);
  EXPECT_EQ(weapon->GetMuzzleBlock().forward.Get().x, 1.0f);
}

TEST_F(MachineGun, AHitStartsAnImpactThatLivesOneSecond) {
  // A single bullet also gives a pool with a single impact, which the second hit below needs in
  // order to find none free.
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun3, 1);
  ASSERT_TRUE(weapon->Fire());
  // Set after the press and before the release, because the bullet takes over the charge at the
  // moment it is fired.
  weapon->SetCharge(0.4f);
  ASSERT_EQ(weapon->UnFire(1.0f), 1);
  auto* bullet = static_cast<gmMachineGunProjectile*>(m_manager->GetProjectilePool()->GetFirstActiveProjectile());
  ASSERT_NE(bullet, nullptr);
  // The event is built by hand and given straight to the bullet, so no collision scene is needed.
  // The hit is at x = 4 on a surface whose normal is +y.
  gmSurfaceImpactManager::ImpactEvent event{
      mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), mlVectorX, 1, nullptr, 0, 0};
  bullet->WorldImpactOccur(event);
  auto* impact = static_cast<gmMachineGunImpact*>(m_manager->GetImpactPool()->GetFirstActiveImpact());
  ASSERT_NE(impact, nullptr);
  const gmMachineGunImpact::ImpactBlock& block = impact->GetImpactBlock();
  EXPECT_EQ(block.position.Get().x, 4.0f);
  EXPECT_FLOAT_EQ(block.charge, 0.4f) << "the bullet's charge";
  // Turned so that its Z axis is the surface normal.
  const mlVector3D z = block.orientation.Get().TransformVector(mlVectorZ);
  EXPECT_NEAR(z.y, 1.0f, 1e-5f);

  // The second hit comes while the only impact is in use. It must be dropped quietly, without
  // restarting or replacing the running one.
  bullet->ObjectImpactOccur(event);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstFreeImpact(), nullptr) << "the one impact is busy: none more";

  // The bullet is taken back first, so that the updates below only age the impact.
  m_manager->ReclaimAllProjectile();
  m_manager->Update(0.5f);
  // 0.5 and 0.49 make 0.99, just short of the second; the last 0.01 completes it. The limit itself
  // already frees the impact.
  m_manager->Update(0.49f);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), impact) << "0.99 s: still playing";
  m_manager->Update(0.01f);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr) << "1.0 s: freed";
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstFreeImpact(), impact);
}

TEST_F(MachineGun, ABulletThatStrikesASoldierDamagesItStartsItsImpactAndGoesBack) {
  gmGameTime time;
  time.SetTickDuration(1.0f / 30.0f);
  time.Tick();
  // Put into the attribute before Make, so the bullets are set up with this damage.
  auto* damage = new gmWeaponDamageAttribute_Direct;
  damage->damageValue = 10.0f;
  m_attribute.damageAttribute = damage;
  // The owner stands at the muzzle and the soldier 5 units in front of it along the line of fire.
  tsDamage::Victim robot(0x2, mlVector3D(1.0f, 2.0f, 3.0f));
  tsDamage::Victim soldier(0x400, mlVector3D(6.0f, 2.0f, 3.0f));
  gmMachineGunWeapon* weapon = Make(WT::WeaponType_MachineGun1, 2);
  weapon->SetWeaponOwner(&robot);
  ASSERT_TRUE(weapon->Fire());
  auto* bullet = static_cast<gmMachineGunProjectile*>(m_manager->GetProjectilePool()->GetFirstActiveProjectile());
  ASSERT_NE(bullet, nullptr);
  // Plain direct damage must not bring in the charge-up handler, the counterpart of the last test.
  EXPECT_EQ(dynamic_cast<gmWeaponDirectChargeUpCollisionHandler*>(bullet->GetCollisionHandler()), nullptr);
  // The strike is delivered directly, with no update to fly the bullet there, so the point of
  // impact is known exactly.
  tsDamage::StrikeObject(*bullet, gmCollisionMaterial::s_cmEnemy, &soldier, mlVector3D(6.0f, 2.0f, 3.0f));
  ASSERT_EQ(soldier.hits.size(), 1u);
  EXPECT_EQ(soldier.hits[0].amount, 10.0f);
  EXPECT_EQ(soldier.hits[0].weaponType, WT::WeaponType_MachineGun1);
  // Two were made and one fired, so 2 means that the hit itself returned the bullet, without
  // waiting for an update.
  EXPECT_EQ(FreeBullets(), 2) << "back in the pool";
  EXPECT_FALSE(bullet->GetBulletInstance()->IsStarted()) << "its effect ended";
  auto* impact = static_cast<gmMachineGunImpact*>(m_manager->GetImpactPool()->GetFirstActiveImpact());
  ASSERT_NE(impact, nullptr) << "the family's impact where it struck";
  EXPECT_EQ(impact->GetImpactBlock().position.Get().x, 6.0f);
  // No time has passed since the hit, so the full second is left.
  EXPECT_EQ(impact->GetTimeLeft(), 1.0f);
}

TEST_F(MachineGun, TheSuperHeavyBlastersBulletsCarryTheChargeUpHandler) {
  // The kind of damage attribute is what differs from the soldier test's handler check, and it
  // must be in place before Make.
  m_attribute.damageAttribute = new gmWeaponDamageAttribute_DirectChargeUp;
  Make(WT::WeaponType_MachineGun3, 3);
  // No bullet is given back inside the loop, so each reservation yields a different one and the
  // whole pool of three is covered.
  for (int i = 0; i < 3; ++i) {
    gmWeaponProjectileBase2* bullet = m_manager->ReserveProjectile();
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(dynamic_cast<gmWeaponDirectChargeUpCollisionHandler*>(bullet->GetCollisionHandler()), nullptr) << i;
  }
}

}  // namespace machineGunTest
