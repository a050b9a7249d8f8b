// The homing-missile family: the levels' weapon types and effects, the target each missile is given (the
// holder's, or for the player's launchers the creature aimed at), the launch sounds played twice and the
// trail loop that follows the missile and stops on the hit, every missile in flight retargeted at once, a
// stopped missile kept until its smoke has finished, and the impacts' life, shake and scorch.
#include "game/actors/actors/GM_ActorBase.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/homingmissile/GM_HomingMissileImpact.h"
#include "game/weapons/homingmissile/GM_HomingMissileManager.h"
#include "game/weapons/homingmissile/GM_HomingMissileProjectile.h"
#include "game/weapons/homingmissile/GM_HomingMissileWeapon.h"
#include "game/weapons/logic/GM_WeaponLogic2_HomingMissile.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_WeaponFamily.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_ShakeViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace homingMissileTest {

using HMM = gmHomingMissileManager;

// A creature alive while its body has health, aimed at where it stands.
class Living : public tsDamage::Victim {
 public:
  // The body is a member and so is built after the base class. It can be handed over only here in
  // the constructor's own block, not in the call to the base constructor.
  explicit Living(const mlVector3D& place) : tsDamage::Victim(0x400, place) {
    body.SetHealth(100.0f);
    SetActor(&body);
  }
  // The body is destroyed before the base class is, so the link is cut first; otherwise the base
  // destructor would still hold a pointer to a destroyed actor.
  ~Living() override { SetActor(nullptr); }
  // There is one target position, index 0. For another index the place is still written but the
  // result is false, so callers must go by the return value.
  bool GetTargetPosition(int index, mlVector3D& out) const override {
    out = at;
    return index == 0;
  }
  int GetTargetPositionCount() const override { return 1; }
  gmActorBase body;
};

// A test sets the shared attribute if it needs to, calls Start, fires the returned weapon and
// steps the manager by hand, so time passes only through its Update calls. The attribute is
// declared before the manager that is given its address and therefore outlives it.
class HomingMissiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The attribute is given the object; m_logic is a second pointer to it, kept so that a test
    // can change the range before it calls Start.
    m_logic = new gmWeaponLogicAttribute_HomingMissile;
    // Long enough for the flights of about a second in these tests. The range test lowers it to 5,
    // and the aiming test depends on it because its lock range is half of this, 500.
    m_logic->maxTravelDistance = 1000.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.damageAttribute = new gmWeaponDamageAttribute_Area;
    m_attribute.weaponMaterialType = 3;
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
  }
  // The weapon belongs to the manager and is gone once the manager is reset or Start is called
  // again. The muzzle is passed by address, so the weapon refers to the fixture's transform, one
  // unit above the origin.
  gmHomingMissileWeapon* Start(HMM::WeaponLevel level, int missiles = 3) {
    m_manager = std::make_unique<HMM>(level);
    m_manager->Startup(&m_attribute, 1, missiles);
    auto* weapon = static_cast<gmHomingMissileWeapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    return weapon;
  }
  // Each call collects the missiles active at that moment. The list does not follow later changes,
  // so tests call it again after an update.
  std::vector<gmHomingMissileProjectile*> Flying() const {
    return tsWeaponFamily::Active<gmHomingMissileProjectile>(*m_manager);
  }
  int LitScorches() const { return tsWeaponFamily::LitScorches(*m_surfaces); }

  tsWeaponFamily::Services m_services{{
      {"HomingMissile_Launch", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"HomingMissile_Launch_Player", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"HomingMissile_Trail", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Boom", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Boom_Near", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
  }};
  // Empty unless a test creates them. LitScorches reads m_surfaces without a check and may be
  // called only after that.
  std::unique_ptr<gmScheduledObjectArchive> m_archive;
  std::unique_ptr<gmSurfaceImpactManager> m_surfaces;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_HomingMissile* m_logic = nullptr;
  std::unique_ptr<HMM> m_manager;
  mlTransform m_muzzle;
};

TEST_F(HomingMissiles, EachLevelHasItsWeaponTypeAndEffectsAndLevelTwoKeepsTheSecondType) {
  const struct {
    HMM::WeaponLevel level;
    gmWeaponTypes::WeaponType type;
    const char* projectile;
  } cases[] = {
      {HMM::Level_0, gmWeaponTypes::WeaponType_HomingMissile1, "HomingMissile1Projectile"},
      {HMM::Level_1, gmWeaponTypes::WeaponType_HomingMissile2, "HomingMissile2Projectile"},
      {HMM::Level_2, gmWeaponTypes::WeaponType_HomingMissile2, "MissileGLTHMBullet"},
  };
  for (const auto& c : cases) {
    // The manager is not started: type, level, hit type and impact duration are already known from
    // its construction.
    HMM manager(c.level);
    EXPECT_EQ(manager.GetWeaponType(), c.type);
    EXPECT_EQ(manager.GetWeaponLevel(), c.level);
    EXPECT_EQ(manager.GetHitType(), gmWeaponTypes::HitType_Bullet);
    EXPECT_STREQ(HMM::GetEffectNames(c.level)[1], c.projectile);
    EXPECT_EQ(manager.GetImpactDuration(), 1.5f) << "no impact effect configuration";
  }
  // The levels run from 0 to 2, so 3 is the first value past the end and gives null instead of
  // reading beyond the table.
  EXPECT_EQ(HMM::GetEffectNames(3), nullptr);
}

TEST_F(HomingMissiles, AMissileHomesOnTheHoldersTargetAndPlaysItsLaunchTwiceWithOneTrailLoop) {
  const struct {
    HMM::WeaponLevel level;
    const char* launch;
    const char* other;
  } cases[] = {{HMM::Level_0, "HomingMissile_Launch_Player", "HomingMissile_Launch"},
               {HMM::Level_2, "HomingMissile_Launch", "HomingMissile_Launch_Player"}};
  for (const auto& c : cases) {
    gmHomingMissileWeapon* weapon = Start(c.level);
    Living prey(mlVector3D(20.0f, 0.0f, 1.0f));
    tsDamage::Victim owner(0x400);
    weapon->SetWeaponOwner(&owner);
    weapon->SetTarget(&prey);
    // Voices from the previous round may still be sounding, so the launch sounds are compared with
    // the count before the shot. The trail is expected to be exactly 1, which in the second round
    // also shows that the first round's loop ended with its manager.
    const int launches = tsSoundGame::Voices(c.launch);
    const int others = tsSoundGame::Voices(c.other);
    ASSERT_TRUE(weapon->Fire());
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0]->GetHomingLogic()->GetTarget(), &prey) << "an owner that aims at nothing";
    EXPECT_EQ(tsSoundGame::Voices(c.launch), launches + 2) << "twice, louder";
    EXPECT_EQ(tsSoundGame::Voices(c.other), others);
    EXPECT_EQ(tsSoundGame::Voices("HomingMissile_Trail"), 1);
    EXPECT_TRUE(weapon->GetFireInstance()->IsStarted());
    // The weapon and its missile still point to prey and owner, which are locals of this round, so
    // the manager has to go before they do.
    m_manager.reset();
  }
}

// The player's launchers take the creature the robot aims at over the weapon's target; the enemies' level
// ignores the aim. The robot stands at the origin aiming along +x from its eye; the aimed creature lies
// within the aim cone to the left, the weapon's target outside it to the right, so the two flights part.
TEST_F(HomingMissiles, ThePlayersMissileFliesAtTheAimedCreatureAndTheEnemiesLevelKeepsItsTarget) {
  gxSceneNode scene;
  gmMorphonCreature robot(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
  Living aimed(mlVector3D(100.0f, 25.0f, 1.0f));    // cosine 0.97 with the aim
  Living given(mlVector3D(100.0f, -75.0f, 1.0f));   // cosine 0.8: outside the cone
  Living faraway(mlVector3D(600.0f, 30.0f, 1.0f));  // in the cone beyond the lock range of 0.5 x 1000
  struct Case {
    const char* name;
    HMM::WeaponLevel level;
    std::vector<gmCreatureBase*> seen;  // what the robot's target list holds
    const gmCreatureBase* expected;
    float side;  // the sign of y the missile turns to
  };
  const Case cases[] = {
      {"level 0 takes the aimed creature", HMM::Level_0, {&aimed, &given}, &aimed, 1.0f},
      {"level 1 takes the aimed creature", HMM::Level_1, {&given, &aimed}, &aimed, 1.0f},
      {"level 2 ignores the aim", HMM::Level_2, {&aimed, &given}, &given, -1.0f},
      {"nothing in the cone keeps the weapon's target", HMM::Level_0, {&given}, &given, -1.0f},
      {"an aimed creature beyond the lock range is not taken", HMM::Level_0, {&faraway, &given}, &given, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmMorphonTargetList::Viewer viewer;
    viewer.player = &robot;
    viewer.targetPoint = mlVector3D(0.0f, 0.0f, 1.0f);
    // The list is filled by hand with a range of 1000, so the creature about 601 away does get in.
    // It is the lock range of 500 that rules it out, not its absence from the list. The second row
    // swaps the order to show that position in the list does not decide.
    robot.GetTargetList().UpdateTargets(1000.0f, viewer, c.seen);
    gmHomingMissileWeapon* weapon = Start(c.level);
    weapon->SetWeaponOwner(&robot);
    // The weapon is given the same target in each row, so a missile that homes on the aimed
    // creature can have got it only from the robot's aim.
    weapon->SetTarget(&given);
    ASSERT_TRUE(weapon->Fire());
    ASSERT_EQ(Flying().size(), 1u);
    gmHomingMissileProjectile* missile = Flying()[0];
    EXPECT_EQ(missile->GetHomingLogic()->GetTarget(), c.expected);
    // Twenty steps of 0.05 make one second. By then the missile must have moved more than 1
    // sideways: to positive y for the creature at 25, to negative y for the one at -75.
    for (int frame = 0; frame < 20; ++frame) m_manager->Update(0.05f);
    ASSERT_EQ(Flying().size(), 1u);
    const mlVector3D at = missile->GetLogic()->GetPosition();
    EXPECT_GT(c.side * at.y, 1.0f) << "it turns towards its own target, away from the other";
    m_manager.reset();
  }
}

TEST_F(HomingMissiles, RetargetingEveryMissileInFlightToNoneMakesThemFlyStraight) {
  gmHomingMissileWeapon* weapon = Start(HMM::Level_2);
  // Far ahead and to the left.
  Living prey(mlVector3D(1000.0f, 300.0f, 1.0f));
  weapon->SetTarget(&prey);
  ASSERT_TRUE(weapon->Fire());
  ASSERT_TRUE(weapon->Fire());
  // Both missiles were fired at the prey, and the call changes them in flight. Clearing the target
  // comes before the first update, so there has been no turn yet and y must stay at 0.
  m_manager->SetAllActiveProjectileTarget(nullptr);
  for (gmHomingMissileProjectile* missile : Flying()) EXPECT_EQ(missile->GetHomingLogic()->GetTarget(), nullptr);
  for (int frame = 0; frame < 20; ++frame) m_manager->Update(0.05f);
  for (gmHomingMissileProjectile* missile : Flying()) {
    EXPECT_NEAR(missile->GetLogic()->GetPosition().y, 0.0f, 1e-4f) << "straight on, not towards the prey";
    EXPECT_GT(missile->GetLogic()->GetPosition().x, 10.0f);
  }
  // A missile that lost its target can be given one again. A quarter of a second is enough for y
  // to become positive, which is all that is asked.
  m_manager->SetAllActiveProjectileTarget(&prey);
  for (int frame = 0; frame < 5; ++frame) m_manager->Update(0.05f);
  for (gmHomingMissileProjectile* missile : Flying()) EXPECT_GT(missile->GetLogic()->GetPosition().y, 0.0f);
  HMM idle(HMM::Level_0);
  idle.SetAllActiveProjectileTarget(&prey);  // no pool: nothing
}

// The hit is reported by a direct call, with no collision behind it, and the smoke's state is set
// by hand. Each step from the hit to the freeing of the missile can so be checked at a known time.
TEST_F(HomingMissiles, AStoppedMissileStaysActiveUntilItsSmokeHasFinishedAndItsHitStopsTheTrail) {
  m_archive = std::make_unique<gmScheduledObjectArchive>();
  m_surfaces = std::make_unique<gmSurfaceImpactManager>();
  tsShakeViews views;
  gmHomingMissileWeapon* weapon = Start(HMM::Level_1, 2);
  ASSERT_TRUE(weapon->Fire());
  gmHomingMissileProjectile* missile = Flying().at(0);
  gmDataDrivenEffectInstance* smoke = missile->GetTrailInstance();
  // An effect that is ending has not finished yet. While it is in this state the missile may not
  // be given back to the pool.
  smoke->m_state = gmDataDrivenEffectInstance::State_Ending;
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(5.0f, 0.0f, 0.0f), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  missile->ObjectImpactOccur(event);
  EXPECT_EQ(tsSoundGame::Voices("HomingMissile_Trail"), 0) << "the hit stops the trail loop";
  EXPECT_EQ(missile->GetTrailVoice(), 0u);
  EXPECT_EQ(tsSoundGame::Voices("Boom"), 1);
  EXPECT_EQ(tsSoundGame::Voices("Boom_Near"), 1);
  EXPECT_EQ(LitScorches(), 1);
  const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake->GetRecordCount(), 1);
  auto* impact = static_cast<gmHomingMissileImpact*>(m_manager->GetImpactPool()->GetFirstActiveImpact());
  ASSERT_NE(impact, nullptr);
  EXPECT_EQ(impact->GetLifeLeft(), 1.5f);

  // Reporting the impact does not stop the flight in this test, so the logic is switched off
  // separately. The missile then waits for its smoke alone.
  missile->GetLogic()->SetActive(false);
  for (int frame = 0; frame < 10; ++frame) m_manager->Update(0.1f);
  EXPECT_EQ(Flying().size(), 1u) << "the smoke still fades";
  // The pool was started with two missiles. The one waiting for its smoke still takes its place,
  // so one is free.
  EXPECT_EQ(m_manager->GetFreeProjecitleCount(0), 1);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), impact) << "1.0 s of its 1.5";
  // This brings the time since the hit to 1.0 + 0.5 = 1.5 seconds, the impact's whole life, so it
  // ends while the missile is still held.
  m_manager->Update(0.5f);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr);
  smoke->m_state = gmDataDrivenEffectInstance::State_Stopped;
  // The state is looked at during an update, so the missile is released by this step and not by
  // the change of state itself.
  m_manager->Update(0.1f);
  EXPECT_TRUE(Flying().empty());
}

// The range of 5 must be set before Start and is used up within the second that follows. The trail
// loop has to stop here too, although there is no hit to stop it.
TEST_F(HomingMissiles, AMissileEndingByRangeMakesNoSoundOrImpact) {
  m_logic->maxTravelDistance = 5.0f;
  gmHomingMissileWeapon* weapon = Start(HMM::Level_2);
  ASSERT_TRUE(weapon->Fire());
  for (int frame = 0; frame < 10; ++frame) m_manager->Update(0.1f);
  EXPECT_TRUE(Flying().empty()) << "no smoke effect: freed once stopped";
  EXPECT_EQ(tsSoundGame::Voices("Boom"), 0);
  EXPECT_EQ(tsSoundGame::Voices("HomingMissile_Trail"), 0);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr);
}

}  // namespace homingMissileTest
