// The cluster-rocket family: a salvo is all or nothing, plays one launch sound and spreads its rockets by the
// salvo table (one rocket flies straight, more than six are six); a rocket that has hit stays active until its
// motion has ended and its trail has faded; each impact booms once and lights one scorch.
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModel.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/impacts/GM_SurfaceImpactScorch.h"
#include "game/weapons/logic/GM_WeaponLogic2_TwistRocket.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherImpact.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherManager.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherProjectile.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherWeapon.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_ShakeViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace rocketLauncherTest {

using WT = gmWeaponTypes;
constexpr float kPi = std::numbers::pi_v<float>;

class RocketLauncher : public ::testing::Test {
 protected:
  // The attribute is filled in before the manager starts up with it, and effects, sound and
  // collision are up before the manager that builds on them.
  void SetUp() override {
    m_effects.StartupPhase1();
    m_game.Start(tsSoundListFile({
        {"Rocket_Player", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
        {"Boom", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
    }));
    gmSoundSystem3::BeginFrame();
    gmCollisionManager::Startup();
    m_logic = new gmWeaponLogicAttribute_TwistRocket;
    // Speed 10 over a distance of 12 gives a flight of about 1.2 s, which the tests rely on when
    // they count frames of 0.1 s.
    m_logic->startingSpeed = 10.0f;
    m_logic->maxTravelDistance = 12.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.weaponMaterialType = 3;
    m_manager = std::make_unique<gmRocketLauncherManager>(gmRocketLauncherManager::Level_0);
    // Three rockets in the pool, one fewer than the default salvo of four, so the untouched weapon
    // cannot fire and a salvo of three just fits.
    m_manager->Startup(&m_attribute, 1, 3);
    m_weapon = static_cast<gmRocketLauncherWeapon*>(m_manager->ReserveWeapon());
    m_muzzle.SetTranslation(mlVector3D(2.0f, 0.0f, 1.0f));
    m_weapon->SetMuzzleByTransform(&m_muzzle);
  }
  // The manager goes first, while the collision and effect systems its rockets use are still up.
  // The surfaces go before the archive, the reverse of the order in which a test creates them;
  // where a test made neither, the resets do nothing.
  void TearDown() override {
    m_manager.reset();
    m_surfaces.reset();
    m_archive.reset();
    gmCollisionManager::Shutdown();
    m_effects.Shutdown();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  int FreeRockets() const { return m_manager->GetFreeProjecitleCount(0); }
  // A copy of the active list, so a test can go on using it while rockets are hit. The order of
  // the list is not the order of firing, and each pointer is of use only while its rocket has not
  // been given back.
  std::vector<gmRocketLauncherProjectile*> Flying() const {
    std::vector<gmRocketLauncherProjectile*> rockets;
    for (gmWeaponProjectileBase2* p = m_manager->GetProjectilePool()->GetFirstActiveProjectile(); p != nullptr;
         p = m_manager->GetProjectilePool()->GetNextProjectile(p))
      rockets.push_back(static_cast<gmRocketLauncherProjectile*>(p));
    return rockets;
  }
  // Needs m_surfaces, which is null until a test creates it.
  int LitScorches() const {
    int lit = 0;
    for (int i = 0; i < gmSurfaceImpactManager::c_scorchCount; ++i)
      lit += m_surfaces->GetScorch(i).GetSprite()->IsEnabled() ? 1 : 0;
    return lit;
  }

  tsSoundGame m_game;
  gmDataDrivenEffectSystem m_effects;
  std::unique_ptr<gmScheduledObjectArchive> m_archive;
  std::unique_ptr<gmSurfaceImpactManager> m_surfaces;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_TwistRocket* m_logic = nullptr;
  std::unique_ptr<gmRocketLauncherManager> m_manager;
  gmRocketLauncherWeapon* m_weapon = nullptr;
  mlTransform m_muzzle;
};

TEST_F(RocketLauncher, ASalvoTooBigForTheFreeRocketsIsNotFiredAndReturnsWhatItTook) {
  EXPECT_EQ(m_weapon->GetRocketsPerShot(), 4);
  // Four are wanted and three are free, so the shot is refused, and all three must be free again
  // afterwards with none left flying and no sound started.
  EXPECT_FALSE(m_weapon->Fire());
  EXPECT_EQ(FreeRockets(), 3);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(tsSoundGame::Voices("Rocket_Player"), 0) << "nothing launched";
  m_weapon->SetRocketsPerShot(3);
  EXPECT_TRUE(m_weapon->Fire());
  EXPECT_EQ(FreeRockets(), 0);
}

TEST_F(RocketLauncher, NoRocketsPerShotFiresNothingAndStillAnswersTrue) {
  m_weapon->SetRocketsPerShot(0);
  // An empty salvo counts as fired: true here means that nothing was refused, not that a rocket
  // was launched.
  EXPECT_TRUE(m_weapon->Fire());
  EXPECT_EQ(FreeRockets(), 3);
  // A negative count is held at 0 when it is set, so Fire never sees it.
  m_weapon->SetRocketsPerShot(-2);
  EXPECT_EQ(m_weapon->GetRocketsPerShot(), 0);
}

TEST_F(RocketLauncher, ATwoRocketSalvoPlaysOneLaunchSoundAndCirclesOneLineHalfATurnApart) {
  m_weapon->SetRocketsPerShot(2);
  ASSERT_TRUE(m_weapon->Fire());
  EXPECT_EQ(tsSoundGame::Voices("Rocket_Player"), 1);
  std::vector<float> phases;
  for (gmRocketLauncherProjectile* rocket : Flying()) {
    const gmWeaponLogic2_TwistRocket* logic = rocket->GetTwistLogic();
    ASSERT_NE(logic, nullptr);
    phases.push_back(logic->GetPhase());
    // The second phase is the first with its sign turned, for each rocket of the salvo.
    EXPECT_FLOAT_EQ(logic->GetSecondPhase(), -logic->GetPhase());
    EXPECT_EQ(logic->GetSpinRate(), 8.0f);
    EXPECT_EQ(logic->GetRadius(), 0.21f);
    EXPECT_FALSE(logic->IsSingleRocket());
    EXPECT_EQ(logic->GetSpiralCentre().x, 2.0f) << "both about the muzzle's line";
    EXPECT_EQ(rocket->GetLastPosition().x, 2.0f);
  }
  // The pool's list gives the rockets in no promised order, so the phases are sorted before they
  // are compared.
  std::sort(phases.begin(), phases.end());
  ASSERT_EQ(phases.size(), 2u);
  // A full turn is shared evenly between the rockets: for two the step is 2 pi / 2 = pi, which
  // gives pi and 2 pi.
  EXPECT_FLOAT_EQ(phases[0], kPi);
  EXPECT_FLOAT_EQ(phases[1], 2.0f * kPi);
  // Two of the three rockets are in flight, so a second pair cannot be had. The refusal must not
  // play the launch sound either, which is why the count stays at 1.
  ASSERT_TRUE(m_weapon->Fire() == false) << "one rocket left: no second salvo";
  EXPECT_EQ(tsSoundGame::Voices("Rocket_Player"), 1);
}

TEST_F(RocketLauncher, ASingleRocketFliesStraightAndMoreThanSixAreSix) {
  m_weapon->SetRocketsPerShot(1);
  ASSERT_TRUE(m_weapon->Fire());
  gmRocketLauncherProjectile* rocket = Flying().at(0);
  const gmWeaponLogic2_TwistRocket* logic = rocket->GetTwistLogic();
  // With a single rocket there is nothing to circle, so radius and spin are both 0 instead of the
  // 0.21 and 8 of a pair.
  EXPECT_TRUE(logic->IsSingleRocket());
  EXPECT_EQ(logic->GetRadius(), 0.0f);
  EXPECT_EQ(logic->GetSpinRate(), 0.0f);
  // Three frames of 0.1 s cover about 3 of the 12 units, so the rocket is still flying while its
  // logic is read. The y and z to hold are the muzzle's 0 and 1.
  for (int frame = 0; frame < 3; ++frame) {
    m_manager->Update(0.1f);
    EXPECT_NEAR(logic->GetPosition().y, 0.0f, 1e-5f) << "on the line, no twist";
    EXPECT_NEAR(logic->GetPosition().z, 1.0f, 1e-5f);
  }
  EXPECT_GT(logic->GetPosition().x, 2.0f);

  // The limit is applied when the count is set, so the getter already answers 6.
  m_weapon->SetRocketsPerShot(7);
  EXPECT_EQ(m_weapon->GetRocketsPerShot(), 6);
}

TEST_F(RocketLauncher, AHitRocketStaysActiveUntilItsMotionHasEndedAndItsTrailHasFaded) {
  m_weapon->SetRocketsPerShot(1);
  ASSERT_TRUE(m_weapon->Fire());
  gmRocketLauncherProjectile* rocket = Flying().at(0);
  gmDataDrivenEffectInstance* trail = rocket->GetRocketInstance();
  // A trail that fades over a while once ended (the sample has no rocket effect: its trail stands in).
  trail->m_state = gmDataDrivenEffectInstance::State_Ending;
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(3.0f, 0.0f, 1.0f), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  // The hit is reported directly, without a collision. It starts the impact and ends the trail,
  // but the rocket itself keeps its place in the pool.
  rocket->ObjectImpactOccur(event);
  EXPECT_FALSE(trail->IsStarted()) << "the trail was ended";
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact() != nullptr, true);
  // 12 units at 10 a second: the motion ends within two seconds, the rocket stays while its trail fades.
  for (int frame = 0; frame < 30; ++frame) m_manager->Update(0.1f);
  EXPECT_FALSE(rocket->GetLogic()->IsActive());
  EXPECT_EQ(Flying().size(), 1u) << "the trail still fades";
  EXPECT_EQ(FreeRockets(), 2);
  // The end of the fade is set by hand. The next update then finds neither motion nor trail and
  // gives the rocket back, so the free count goes from 2 to 3.
  trail->m_state = gmDataDrivenEffectInstance::State_Stopped;
  m_manager->Update(0.1f);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(FreeRockets(), 3);
}

TEST_F(RocketLauncher, ARocketWithoutATrailIsFreedTheFrameItsMotionEnds) {
  m_weapon->SetRocketsPerShot(1);
  ASSERT_TRUE(m_weapon->Fire());
  gmRocketLauncherProjectile* rocket = Flying().at(0);
  int frames = 0;
  // The limit of 100 frames, 10 s of flight, keeps the test from hanging should the motion never
  // end.
  while (rocket->GetLogic()->IsActive() && frames < 100) {
    m_manager->Update(0.1f);
    ++frames;
  }
  // The update in which the motion ends does not yet remove the rocket; the one after it does.
  // Code that walks the active list can therefore meet a rocket whose logic is already inactive.
  EXPECT_EQ(Flying().size(), 1u) << "marked inactive, kept for this frame";
  m_manager->Update(0.1f);
  EXPECT_TRUE(Flying().empty());
}

TEST_F(RocketLauncher, EachImpactBoomsOnceLightsOneScorchAndLivesItsFallbackTime) {
  // The scorches need both objects, the archive first. The other tests leave them out, so an
  // impact also has to work without a surface manager.
  m_archive = std::make_unique<gmScheduledObjectArchive>();
  m_surfaces = std::make_unique<gmSurfaceImpactManager>();
  m_weapon->SetRocketsPerShot(2);
  ASSERT_TRUE(m_weapon->Fire());
  // The two rockets are taken once, up front, so that the second is still at hand after the first
  // has been hit.
  const std::vector<gmRocketLauncherProjectile*> rockets = Flying();
  gmSurfaceImpactManager::ImpactEvent event{
      mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), mlVectorX, -1, nullptr, 0, 0};
  // One rocket hits the world and the other an object: both ways must give one more boom and one
  // more scorch.
  rockets[0]->WorldImpactOccur(event);
  EXPECT_EQ(tsSoundGame::Voices("Boom"), 1);
  EXPECT_EQ(LitScorches(), 1);
  event.position = mlVector3D(4.0f, 0.0f, 0.0f);
  rockets[1]->ObjectImpactOccur(event);
  EXPECT_EQ(tsSoundGame::Voices("Boom"), 2);
  EXPECT_EQ(LitScorches(), 2);

  auto* impact = static_cast<gmRocketLauncherImpact*>(m_manager->GetImpactPool()->GetFirstActiveImpact());
  ASSERT_NE(impact, nullptr);
  EXPECT_EQ(impact->GetTimeLeft(), gmRocketLauncherManager::c_impactFallbackTime) << "no impact effect";
  // The effect's own z axis is turned by the impact's orientation and must come out along the
  // surface normal, here (1, 0, 0).
  const mlVector3D z = impact->GetImpactBlock().orientation.Get().TransformVector(mlVectorZ);
  EXPECT_NEAR(z.x, 1.0f, 1e-5f) << "turned to the surface's normal";
  // The impacts live 1.5 s: after 1.0 s they are still active, and the further 0.5 s brings the
  // time left to zero, which is enough to free them.
  m_manager->Update(1.0f);
  EXPECT_NE(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr);
  m_manager->Update(0.5f);
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr) << "1.5 s: both freed";
}

TEST_F(RocketLauncher, ASalvoShakesTheCameraOnceAndEachImpactShakesIt) {
  // The views have to be in place before the shot, since the launch itself already shakes the
  // camera.
  tsShakeViews views;
  m_weapon->SetRocketsPerShot(3);
  ASSERT_TRUE(m_weapon->Fire());
  const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
  ASSERT_NE(shake, nullptr);
  ASSERT_EQ(shake->GetRecordCount(), 1);
  // A shake for each rocket would have added up to 0.24 here.
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.y, 0.08f) << "one launch shake for three rockets";
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.z, 0.4f);
  // 2 from the camera, within the impacts' 10: their full shake each, gathered in the view.
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(2.0f, 0.0f, 0.0f), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  Flying().at(0)->WorldImpactOccur(event);
  // Each impact adds 0.8 to the one record: 0.08 + 0.8 = 0.88, then 0.88 + 0.8 = 1.68. The shakes
  // add up instead of the strongest one winning.
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.y, 0.88f);
  Flying().at(1)->WorldImpactOccur(event);
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.y, 1.68f);
}

TEST_F(RocketLauncher, ARocketThatStrikesASoldierExplodesIntoAreaDamageAndFliesOnUnseen) {
  auto* damage = new gmWeaponDamageAttribute_Area;
  damage->damageValueMin = 5.0f;
  damage->damageRange = 4.0f;
  // The manager was started with the address of this attribute, so damage set now still counts for
  // the shot below.
  m_attribute.damageAttribute = damage;
  gmAreaDamageSystem areas;
  areas.Startup(20, 10);
  gmGameTime time;
  time.SetTickDuration(1.0f / 30.0f);
  time.Tick();
  // The owner stands at the muzzle and the soldier 4 units further along the line of flight, so
  // the strike is on someone other than the shooter.
  tsDamage::Victim robot(0x2, mlVector3D(2.0f, 0.0f, 1.0f));
  tsDamage::Victim soldier(0x400, mlVector3D(6.0f, 0.0f, 1.0f));
  m_weapon->SetWeaponOwner(&robot);
  m_weapon->SetRocketsPerShot(1);
  ASSERT_TRUE(m_weapon->Fire());
  gmRocketLauncherProjectile* rocket = Flying().at(0);
  // A ball of 0.5 with the area handler, rebounding below 0.35.
  ASSERT_NE(rocket->GetCollisionHelper(), nullptr);
  EXPECT_FLOAT_EQ(rocket->GetCollisionHelper()->model->GetRadius(), 0.5f);
  const auto* handler = dynamic_cast<gmWeaponAreaCollisionHandler*>(rocket->GetCollisionHandler());
  ASSERT_NE(handler, nullptr);
  EXPECT_FLOAT_EQ(handler->GetReboundThreshold(), 0.35f);
  // The trail is put into its fading state by hand, as there is no rocket effect to run.
  rocket->GetRocketInstance()->m_state = gmDataDrivenEffectInstance::State_Ending;
  tsDamage::StrikeObject(*rocket, gmCollisionMaterial::s_cmEnemy, &soldier, mlVector3D(6.0f, 0.0f, 1.0f));
  EXPECT_EQ(areas.GetLiveAreaCount(), 1) << "the explosion's area";
  EXPECT_EQ(tsSoundGame::Voices("Boom"), 1);
  EXPECT_NE(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr);
  EXPECT_FALSE(rocket->GetRocketInstance()->IsStarted()) << "the trail ends";
  // With its collision off the spent rocket cannot explode a second time while it flies out the
  // rest of its distance.
  EXPECT_FALSE(rocket->GetCollisionHandler()->IsEnabled()) << "collision off";
  m_manager->Update(0.1f);
  EXPECT_EQ(Flying().size(), 1u) << "the unseen rocket flies on";
  // Its motion goes on after the strike, so the logic is still active after 0.1 s and the rocket
  // has not been given back.
  EXPECT_TRUE(rocket->GetLogic()->IsActive());
  areas.Shutdown();
  // The areas are shut down first, and the attribute lets go of the damage before it is deleted,
  // so the teardown does not meet a pointer to freed memory.
  m_attribute.damageAttribute = nullptr;
  delete damage;
}

}  // namespace rocketLauncherTest
