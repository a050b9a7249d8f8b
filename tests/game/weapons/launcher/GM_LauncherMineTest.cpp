// The drop and limpet mines: the drop mine's throw bouncing, lying still head-on, landing and stopped
// outright, splashing; a landing too steep for its robot; the laid drop mine's life (untouched, walked into,
// shot, struck by a beam); the limpet riding an enemy and going off at the end of its count-down or at the
// enemy's death, lying on the ground and going off when walked into, on lava at once; passing a boss's
// shield; its gibs from the dismemberment pool or none; and the launchers refusing once every mine is out.
#include "foundation/util/UT_Localisation.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_DamageGibPoolInfo.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/explosions/GM_ExplosionObject.h"
#include "game/weapons/launcher/GM_LauncherImpactAnyHandler.h"
#include "game/weapons/launcher/GM_LauncherImpactDropMine.h"
#include "game/weapons/launcher/GM_LauncherImpactLimpetMine.h"
#include "game/weapons/launcher/GM_LauncherManager_DropMine.h"
#include "game/weapons/launcher/GM_LauncherManager_LimpetMine.h"
#include "game/weapons/launcher/GM_LauncherProjectile_DropMine.h"
#include "game/weapons/launcher/GM_LauncherProjectile_LimpetMine.h"
#include "game/weapons/launcher/GM_MineCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_RibbonBeam.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamManager.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamProjectile.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamWeapon.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/game/weapons/TS_BeamCreatures.h"
#include "tests/game/weapons/launcher/TS_LauncherFamily.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace launcherMineTest {

using WT = gmWeaponTypes;
using tsBeamCreatures::Target;
using tsDamage::Victim;
using Drop = gmLauncherImpactDropMine;
using Limpet = gmLauncherImpactLimpetMine;

// Used both for the tuning and for the expected blast times, so the two cannot drift apart.
constexpr float c_countDown = 1.5f;
// The frame of the updates, exact in binary so that whole seconds are whole frames.
constexpr float c_step = 0.0625f;
// The contact bits of a player's shot, handed to a mine's weapon detector.
constexpr unsigned int c_playerWeapon = 0x200;
// Surface bits of a contact: lava makes a mine go off at once, while water lets the throw go on.
constexpr int c_lava = 0x400;
constexpr int c_water = 0x40000;

// Compares component by component within 0.001, with a label to tell apart the several positions
// checked in one test.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A launcher family with mine tuning and a weapon system whose explosion manager shows the blasts.
class Mines : public ::testing::Test {
 protected:
  // The explosion manager is entered in the weapon system under the blast type, so a mine's blast
  // appears in a pool the tests can read. The system has to exist before anything can be entered
  // in it.
  void SetUp() override {
    system = std::make_unique<gmWeaponSystem2>();
    explosions.Startup(nullptr, 0, 8);
    system->SetWeaponManager(WT::WeaponType_ExplosionBlast, &explosions);
  }
  // The launcher's manager goes first, while the blast manager is still there. The system's entry
  // is cleared before the explosions shut down, so the system is not left pointing at a manager
  // that has ended.
  void TearDown() override {
    if (family.manager) family.manager->Shutdown();
    family.manager.reset();
    system->SetWeaponManager(WT::WeaponType_ExplosionBlast, nullptr);
    explosions.Shutdown();
    system.reset();
  }

  // The manager started with mine tuning: a count-down of 1.5, blasts from 2 to 6 of 60 down to 20, a
  // trigger sphere of 3, the launcher's "Duration" as given.
  template <class Manager>
  Manager* Start(int projectiles = 1, float duration = 10.0f) {
    // The tuning and the duration are put in the family before its Start, since the manager is
    // started with them.
    auto* tuning = new gmWeaponDamageAttribute_Mine;
    tuning->countDownTime = c_countDown;
    tuning->radiusMin = 2.0f;
    tuning->radiusMax = 6.0f;
    tuning->damageMin = 20.0f;
    tuning->damageMax = 60.0f;
    tuning->triggerRadius = 3.0f;
    family.mine = tuning;
    family.duration = duration;
    return family.Start<Manager>(projectiles, true);
  }
  // A drop mine thrown, its arc's velocity set.
  gmLauncherProjectile_DropMine* ThrowDrop(const mlVector3D& velocity) {
    // Replaces the velocity the weapon gave, so that bounces can be worked out from round numbers.
    EXPECT_TRUE(family.weapon->Fire());
    auto* shot = family.Shot<gmLauncherProjectile_DropMine>();
    Arc(shot)->SetVelocity(velocity);
    return shot;
  }
  static gmWeaponLogicArtillery* Arc(gmWeaponProjectileBase2* shot) {
    // An unchecked cast: it holds only for projectiles whose logic is the artillery arc.
    return static_cast<gmWeaponLogicArtillery*>(shot->GetLogic());
  }
  // A drop mine laid where a throw without rebound lands.
  Drop* LayDrop(const mlVector3D& at) {
    // The throw comes in at a slant, because a head-on one would neither bounce nor land. With a
    // rebound of 0 the first contact lands it.
    auto* shot = ThrowDrop(mlVector3D(10, 0, -10));
    shot->SetRebound(0.0f, 50);
    shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, at));
    return family.FirstImpact<Drop>();
  }
  // A limpet mine thrown and landed on what the contact says.
  Limpet* ThrowLimpet(const plCollisionEvent& contact) {
    EXPECT_TRUE(family.weapon->Fire());
    family.Shot<gmLauncherProjectile_LimpetMine>()->SceneCollisionHandler(contact);
    // Null when the contact laid no mine, as on water or a boss's shield; callers test for it.
    return family.FirstImpact<Limpet>();
  }
  // Updates the manager a frame at a time for `seconds`, or until a blast shows.
  float UpdateUntilBlast(float seconds) {
    // The update that brings the blast is counted in the returned time. A blast left from an
    // earlier case would make this return 0 at once, which is why the loops over cases reclaim the
    // explosions first. With no blast the result reaches `seconds`.
    float t = 0.0f;
    for (; t < seconds && Blast() == nullptr; t += c_step) family.manager->Update(c_step);
    return t;
  }
  gmExplosionObject* Blast() const {
    return static_cast<gmExplosionObject*>(explosions.GetProjectilePool()->GetFirstActiveProjectile());
  }
  // Counts by reserving until the pool is empty and then giving everything back, so the pool ends
  // with as many free impacts as before. `held` keeps the reserved ones meanwhile.
  int FreeMines() const {
    int n = 0;
    gmWeaponImpactPool* pool = family.manager->GetImpactPool();
    while (pool->GetFirstFreeImpact() != nullptr) {
      held.push_back(pool->ReserveImpact());
      ++n;
    }
    for (gmWeaponImpactBase* impact : held) pool->ReleaseImpact(impact);
    held.clear();
    return n;
  }

  tsLauncher::Family family;
  gmAreaDamageSystem areas;
  std::unique_ptr<gmWeaponSystem2> system;
  gmExplosionManager explosions{WT::WeaponType_ExplosionBlast};
  // Mutable only so that FreeMines, which leaves it empty, can be const.
  mutable std::vector<gmWeaponImpactBase*> held;
};

TEST_F(Mines, ADropMinesThrowBouncesLiesOnHeadOnLandsOrSplashesByWhatItMeets) {
  // A throw at (0, 0, -20) meets the ground straight on: it counts a bounce, yet keeps its
  // velocity and flies on. Lava overrides the rebound of 1 and stops the throw without a bounce,
  // and water counts no bounce either.
  struct Case {
    const char* what;
    float rebound;
    mlVector3D velocity;
    int surface;
    bool lands;
    int bounces;
    int mineState;  // -1: no mine
  };
  const Case cases[] = {
      {"head-on neither bounces nor lands", 1.0f, mlVector3D(0, 0, -20), 0, false, 1, -1},
      {"no rebound lands at once, armed", 0.0f, mlVector3D(10, 0, -10), 0, true, 0, Drop::State_Armed},
      {"lava stops it: it goes off at once", 1.0f, mlVector3D(10, 0, -10), c_lava, true, 0, Drop::State_Exploding},
      {"water only splashes", 1.0f, mlVector3D(10, 0, -10), c_water, false, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Started afresh for every case, so a throw still flying from the last one does not use up the
    // single projectile.
    Start<gmLauncherManager_DropMine>();
    auto* shot = ThrowDrop(c.velocity);
    // Checked before the case puts in its own rebound, since these are the values a throw gets
    // from its manager.
    EXPECT_EQ(shot->GetRebound(), 1.0f) << "the manager's";
    EXPECT_EQ(shot->GetBounceLimit(), 50);
    shot->SetRebound(c.rebound, 50);
    shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(4, 0, 0), mlVectorZ, c.surface));
    EXPECT_EQ(shot->GetBounceCount(), c.bounces);
    EXPECT_EQ(family.manager->GetFreeProjecitleCount(0), c.lands ? 1 : 0) << "a landed throw is back in its pool";
    if (!c.lands) {
      EXPECT_EQ(shot->GetState(), gmLauncherProjectile_DropMine::State_Flying);
      ExpectNear(Arc(shot)->GetVelocity(), c.velocity, "the velocity is left alone");
    }
    Drop* mine = family.FirstImpact<Drop>();
    // The mine must exist exactly when the case names a state; -1 stands for none.
    ASSERT_EQ(mine != nullptr, c.mineState >= 0);
    if (mine == nullptr) continue;
    EXPECT_EQ(mine->GetState(), c.mineState);
    EXPECT_EQ(mine->GetWeaponType(), WT::WeaponType_DropMine);
    EXPECT_EQ(mine->GetOwner(), &family.shooter);
    ExpectNear(mine->GetCentre(), mlVector3D(4, 0, 0), "laid where it landed");
    // The weapon detector sits 0.8 above the mine's centre, not on it.
    ExpectNear(mine->GetWeaponDetector()->transform.GetTranslation(), mlVector3D(4, 0, 0.8f), "its detector above");
    EXPECT_EQ(mine->GetTriggerRadius(), 3.0f);
  }
}

TEST_F(Mines, ABounceMirrorsTheThrowOffTheSurfaceKeepingAThirdOfItsSpeedUntilItSettles) {
  Start<gmLauncherManager_DropMine>();
  // Fast enough to move more than a unit a frame: the bounce is not the last.
  auto* shot = ThrowDrop(mlVector3D(60, 0, -60));
  // The distance covered in one frame at the throw's speed. Whether it exceeds 1 decides if the
  // next bounce is the last.
  const float step = 60.0f * std::sqrt(2.0f) * utLocalisation::GetTimeStep();
  ASSERT_GT(step, 1.0f);
  shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(4, 0, 0)));
  EXPECT_EQ(shot->GetBounceCount(), 1);
  EXPECT_EQ(family.ActiveImpacts(), 0);
  // The z component is turned over and both are scaled: 60 × 0.35 = 21.
  ExpectNear(Arc(shot)->GetVelocity(), mlVector3D(21, 0, 21), "mirrored, 0.35 of the speed");
  // Each component of a unit vector at 45 degrees. The new position is the contact point, raised
  // 0.35 along the normal and moved on by a frame's distance at the speed before the bounce.
  const float r = std::sqrt(0.5f);
  ExpectNear(Arc(shot)->GetPosition(), mlVector3D(4 + step * r, 0, 0.35f + step * r), "lifted off and stepped on");
  // Now it moves less than a unit a frame: this bounce is the last, the next contact lands it, and having
  // bounced on flat ground it lies armed.
  Arc(shot)->SetVelocity(mlVector3D(21, 0, -21));
  shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(6, 0, 0)));
  // The last bounce does not add one but sets the count to the limit of 50, and that makes the
  // next contact a landing.
  EXPECT_EQ(shot->GetBounceCount(), 50);
  EXPECT_EQ(family.ActiveImpacts(), 0);
  shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(7, 0, 0)));
  ASSERT_EQ(family.ActiveImpacts(), 1);
  // Armed, since the throw has bounced and the ground is flat; a throw stopped without a bounce
  // would go off.
  EXPECT_EQ(family.FirstImpact<Drop>()->GetState(), Drop::State_Armed);
}

TEST_F(Mines, AThrowThatFlewPastItsRangeLandsOnItsNextContactAndGoesOff) {
  Start<gmLauncherManager_DropMine>();
  // A long, high throw that meets nothing, as contacts come only from the test.
  auto* shot = ThrowDrop(mlVector3D(90, 0, 40));
  // At most 200 frames of 0.05 s, so a throw that never gets far enough fails the assertion below
  // instead of looping for ever.
  for (int i = 0; i < 200 && shot->GetDistanceTravelled() <= gmLauncherProjectile_DropMine::c_landDistance; ++i)
    family.manager->Update(0.05f);
  ASSERT_GT(shot->GetDistanceTravelled(), gmLauncherProjectile_DropMine::c_landDistance);
  // The rebound is still the manager's 1, so without the distance flown this contact would have
  // been a bounce.
  shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, Arc(shot)->GetPosition()));
  EXPECT_TRUE(shot->IsStopped());
  ASSERT_EQ(family.ActiveImpacts(), 1);
  EXPECT_EQ(family.FirstImpact<Drop>()->GetState(), Drop::State_Exploding) << "stopped without a bounce";
}

TEST_F(Mines, ABouncedMineLandingTooSteepForItsRobotToWalkOnGoesOffAtOnce) {
  gxSceneNode scene;
  gmMorphonCreature robot(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
  // The limit is the least z the surface normal may have. cos 45° is about 0.707, so a normal with
  // z 0.6 is too steep and one with 0.8 is not.
  const float limit = gmLauncherManager_DropMine::SlopeLimitOf(&robot);
  EXPECT_NEAR(limit, std::cos(45.0f * 3.14159265f / 180.0f), 1e-5f) << "the walkable 45 degrees";
  // An owner who is no robot gives 0, so no upward-facing ground is ever too steep for his mines.
  EXPECT_EQ(gmLauncherManager_DropMine::SlopeLimitOf(&family.shooter), 0.0f) << "no robot: nothing too steep";
  const struct {
    // The third case has the steep normal of the first but no bounce before it, and the mine lies
    // armed: the slope counts only for a throw that has bounced.
    mlVector3D normal;
    bool bounced;
    int state;
  } cases[] = {{mlVector3D(0.8f, 0, 0.6f), true, Drop::State_Exploding},
               {mlVector3D(0.6f, 0, 0.8f), true, Drop::State_Armed},
               {mlVector3D(0.8f, 0, 0.6f), false, Drop::State_Armed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normal.z);
    Start<gmLauncherManager_DropMine>();
    // Set before the throw, because the limit comes from the weapon's owner and the family's
    // shooter would give 0.
    family.weapon->SetWeaponOwner(&robot);
    auto* shot = ThrowDrop(mlVector3D(60, 0, -60));
    if (c.bounced) {
      // Flat ground first, at a speed of more than a unit a frame, so the bounce counts as 1 and
      // is not the last.
      shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(4, 0, 0)));
      ASSERT_EQ(shot->GetBounceCount(), 1);
    }
    // Makes the next contact land instead of bouncing again.
    shot->SetRebound(0.0f, 50);
    shot->SceneCollisionHandler(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(6, 0, 0), c.normal));
    ASSERT_NE(family.FirstImpact<Drop>(), nullptr);
    EXPECT_EQ(family.FirstImpact<Drop>()->GetState(), c.state);
  }
}

TEST_F(Mines, AnUntouchedDropMineGoesOffAfterItsDurationAndItsCountDown) {
  Start<gmLauncherManager_DropMine>(1, 2.0f);
  Drop* mine = LayDrop(mlVector3D(5, 0, 0));
  ASSERT_NE(mine, nullptr);
  // The effect's first toggle goes on as the mine is laid and its second only once it is
  // triggered.
  EXPECT_EQ(mine->GetMineBlock().toggleA, 1.0f);
  EXPECT_EQ(tsSoundGame::Voices("Impact_Thud"), 4) << "four thuds as it is laid";
  const float t = UpdateUntilBlast(10.0f);
  // 2 + 1.5 + 0.0625 = 3.5625 s. The duration running out only starts the count-down; the blast
  // comes one update after that ends.
  EXPECT_FLOAT_EQ(t, 2.0f + c_countDown + c_step) << "the duration, the count-down, then the blast's update";
  EXPECT_EQ(mine->GetMineBlock().toggleB, 1.0f) << "triggered";
  gmExplosionObject* blast = Blast();
  ASSERT_NE(blast, nullptr);
  ExpectNear(blast->GetCentre(), mlVector3D(5, 0, 0), "where it lay");
  EXPECT_EQ(blast->GetStartRadius(), 2.0f);
  EXPECT_EQ(blast->GetEndRadius(), 6.0f);
  EXPECT_EQ(blast->GetEdgeDamage(), 20.0f);
  EXPECT_EQ(blast->GetFullDamage(), 60.0f);
  EXPECT_EQ(blast->GetAttacker(), &family.shooter);
  EXPECT_EQ(blast->GetWeaponType(), WT::WeaponType_DropMine);
  EXPECT_TRUE(blast->HasEffect());
  EXPECT_EQ(tsSoundGame::Voices("DropMine_Explode"), 1);
  // The update that shows the blast does not yet free the mine; the next one puts it back in its
  // pool.
  family.manager->Update(c_step);
  EXPECT_EQ(family.ActiveImpacts(), 0) << "back in the pool";
  // The detector must let go of its entity, or a pooled mine could still be walked into.
  EXPECT_EQ(mine->GetCreatureDetector()->entity, nullptr) << "its detectors off";
}

TEST_F(Mines, ALaidDropMineCountsDownWhenWalkedIntoAndGoesOffAtOnceWhenShotOrStruckByABeam) {
  // What happens to the mine after the optional walk; Nothing leaves the count-down to run out.
  enum Then { Nothing, Shot, Beam, Object };
  const struct {
    const char* what;
    bool walkedInto;
    Then then;
    // Measured from the start of UpdateUntilBlast. For the first case 0.5 s of the 1.5 are already
    // gone, so 1 + 0.0625 remain.
    float blastAt;
  } cases[] = {
      {"walked into: the rest of the count-down", true, Nothing, c_countDown - 0.5f + c_step},
      {"shot while counting down: the next update", true, Shot, c_step},
      {"shot while armed", false, Shot, c_step},
      {"a beam strikes its detector", false, Beam, c_step},
      {"an object rolls into it", false, Object, c_step},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the last case's blast, which Blast would otherwise find at once.
    explosions.ReclaimAllProjectile();
    // A duration of 30, far beyond the 5 s waited, so the mine cannot go off by itself.
    Start<gmLauncherManager_DropMine>(1, 30.0f);
    Drop* mine = LayDrop(mlVector3D(5, 0, 0));
    ASSERT_NE(mine, nullptr);
    Victim grunt(0x400, mlVector3D(6, 0, 0));
    if (c.walkedInto) {
      // A creature starts the full count-down, whereas an object meeting the same detector sets
      // the mine off with none.
      mine->GetCreatureHandler()->ObjectCollisionHandler(family.Contact(tsLauncher::c_enemyBody, &grunt, grunt.at));
      EXPECT_EQ(mine->GetState(), Drop::State_CountingDown);
      EXPECT_EQ(mine->GetCountDown(), c_countDown);
      family.manager->Update(0.5f);
    }
    tsDamage::Object crate(mlVector3D(5, 1, 0));
    if (c.then == Shot)
      mine->GetWeaponHandler()->ObjectCollisionHandler(family.Contact(c_playerWeapon, nullptr, mine->GetCentre()));
    // A beam reaches the mine as a call to the handler's Destroy, not as a collision event.
    if (c.then == Beam) mine->GetWeaponHandler()->Destroy();
    if (c.then == Object)
      mine->GetCreatureHandler()->ObjectCollisionHandler(family.Contact(tsLauncher::c_background, &crate, crate.at));
    if (c.then != Nothing) {
      EXPECT_EQ(mine->GetState(), Drop::State_Exploding);
    }
    EXPECT_FLOAT_EQ(UpdateUntilBlast(5.0f), c.blastAt);
    // Spent, it hears nothing more.
    family.manager->Update(c_step);
    // The handler may still be called after the mine is spent; it must not bring the mine back or
    // cause a second blast.
    mine->GetWeaponHandler()->Destroy();
    EXPECT_EQ(family.ActiveImpacts(), 0);
  }
}

TEST_F(Mines, ARibbonBeamThatMeetsALaidMinesWeaponDetectorSetsItOff) {
  // A ribbon beam fired along +x from the origin at the height given, past a drop mine laid at (5, 0, 0):
  // a strand that passes through the mine's weapon detector (its sphere of 1 about the mine) sets it off on
  // that update; one that passes above it leaves the mine lying armed.
  const struct {
    const char* what;
    // Measured from the detector's centre: 0.8 is within its radius of 1 and 2.0 is outside.
    float height;
    bool setOff;
  } cases[] = {
      {"through the detector's middle", 0.0f, true},
      {"through its upper edge", 0.8f, true},
      {"above it", 2.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    explosions.ReclaimAllProjectile();
    Start<gmLauncherManager_DropMine>(1, 30.0f);
    Drop* mine = LayDrop(mlVector3D(5, 0, 0));
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->GetState(), Drop::State_Armed);
    // Taken from the detector itself, since it hangs above the mine's own centre.
    const mlVector3D centre = mine->GetWeaponDetector()->transform.GetTranslation();

    gmWeaponDamageAttribute_DirectContinuous damage;
    damage.damagePerSecond = 60.0f;
    gmWeaponAttribute beamTuning;
    beamTuning.damageAttribute = &damage;
    gmRibbonBeamManager beams(WT::WeaponType_RibbonBeam2);
    beams.Startup(&beamTuning, 1, 1);
    mlTransform muzzle;
    // Five units short of the mine along x and level with it in y, so only the height decides
    // whether the strand meets it.
    muzzle.SetTranslation(mlVector3D(0.0f, centre.y, centre.z + c.height));
    auto* gun = static_cast<gmRibbonBeamWeapon*>(beams.ReserveWeapon());
    gun->SetMuzzleByTransform(&muzzle);
    ASSERT_TRUE(gun->Fire());
    // Only the beams are updated here, never the mine's manager, so a change of state can come
    // only from the strand. Three updates are enough for it to grow past the mine.
    for (int i = 0; i < 3 && mine->GetState() == Drop::State_Armed; ++i) beams.Update(0.1f);
    const gmWeaponLogic2_RibbonBeam* strand = gun->GetBeam()->GetRibbonLogic();
    if (c.setOff) {
      EXPECT_EQ(mine->GetState(), Drop::State_Exploding);
      EXPECT_NE(strand->GetSegment(0).hitEntity, nullptr) << "the strand met the detector";
      // The mine was set off but not yet updated, so its blast follows on the first update of its
      // own manager.
      EXPECT_FLOAT_EQ(UpdateUntilBlast(1.0f), c_step);
    } else {
      EXPECT_EQ(mine->GetState(), Drop::State_Armed);
      // The mine lies at 5, so a length over 10 proves the strand went by it and did not merely
      // fall short.
      EXPECT_GT(strand->GetSegment(0).length, 10.0f) << "the strand grew on past the mine";
    }
    // The beam is stopped and its weapon given back before the manager that owns it shuts down.
    gun->UnFire(1.0f);
    beams.ReclaimWeapon(gun);
    beams.Shutdown();
    // The tuning only borrows `damage`, a local of this loop, so the pointer is cleared before the
    // tuning is destroyed.
    beamTuning.damageAttribute = nullptr;
  }
}

TEST_F(Mines, ALimpetRidesTheEnemyItStuckToAndGoesOffAtTheEndOfItsCountDownOrAtItsDeath) {
  for (const bool dies : {false, true}) {
    SCOPED_TRACE(dies ? "the enemy dies" : "the count-down ends");
    explosions.ReclaimAllProjectile();
    Start<gmLauncherManager_LimpetMine>(1, 30.0f);
    Target grunt(mlVector3D(10, 0, 0));
    tsLauncher::Body body(grunt.at, 1.0f);
    plCollisionEvent contact = family.Contact(tsLauncher::c_enemyBody, &grunt, mlVector3D(9, 0, 0.5f));
    // The limpet rides the body of the entity it struck, so the contact has to name one whose
    // transform the test can move.
    contact.otherEntity = body.Entity();
    // The voice counts run on from case to case, so only the difference belongs to this one.
    const int stuck = tsSoundGame::Voices("Robot_Impact");
    const int blasts = tsSoundGame::Voices("LimpitMine_Explode");
    Limpet* mine = ThrowLimpet(contact);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(family.manager->GetFreeProjecitleCount(0), 1) << "the throw ends";
    EXPECT_EQ(mine->GetState(), Limpet::State_CountingDown);
    EXPECT_EQ(mine->GetUpdateMode(), Limpet::UpdateMode_Entity);
    EXPECT_TRUE(mine->IsCreatureCarrier());
    EXPECT_EQ(mine->GetTakeDamageBase(), &grunt);
    // The contact at (9, 0, 0.5) less the body at (10, 0, 0). This offset is kept, and added to
    // wherever the body is later.
    ExpectNear(mine->GetRelativePosition(), mlVector3D(-1, 0, 0.5f), "in the body's frame");
    EXPECT_EQ(mine->GetCreatureDetector()->entity, nullptr) << "riding, its trigger is off";
    EXPECT_EQ(tsSoundGame::Voices("Robot_Impact") - stuck, 4);
    // The grunt walks on: the mine goes with it.
    body.helper.transform.SetTranslation(mlVector3D(12, 3, 0));
    // (12, 3, 0) + (-1, 0, 0.5) = (11, 3, 0.5). This update already takes 0.0625 s off the
    // count-down.
    family.manager->Update(c_step);
    ExpectNear(mine->GetCentre(), mlVector3D(11, 3, 0.5f), "carried");
    ExpectNear(mine->GetMineBlock().position, mlVector3D(11, 3, 0.5f), "its effect too");
    if (dies) grunt.Kill();
    const float t = UpdateUntilBlast(5.0f);
    // One step went on the carrying update, so 1.5 s remain up to and including the blast's own
    // update. A death skips the rest of the count-down and the next update brings the blast.
    EXPECT_FLOAT_EQ(t, dies ? c_step : c_countDown) << "the count-down from the moment it stuck";
    ASSERT_NE(Blast(), nullptr);
    ExpectNear(Blast()->GetCentre(), mlVector3D(11, 3, 0.5f), "on the grunt");
    EXPECT_EQ(Blast()->GetWeaponType(), WT::WeaponType_LimpetMine);
    EXPECT_EQ(tsSoundGame::Voices("LimpitMine_Explode") - blasts, 1);
  }
}

TEST_F(Mines, ALimpetLyingOnTheGroundGoesOffTheMomentACreatureWalksIntoItAndOnLavaAtOnce) {
  const struct {
    const char* what;
    int surface;
    int state;
    int thuds;
  } cases[] = {{"grass", 0, Limpet::State_Armed, 6}, {"lava", c_lava, Limpet::State_Exploding, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    explosions.ReclaimAllProjectile();
    Start<gmLauncherManager_LimpetMine>(1, 30.0f);
    const int before = tsSoundGame::Voices("Impact_Thud");
    Limpet* mine = ThrowLimpet(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(3, 0, 0), mlVectorZ, c.surface));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetState(), c.state);
    EXPECT_EQ(mine->GetUpdateMode(), Limpet::UpdateMode_World);
    EXPECT_EQ(tsSoundGame::Voices("Impact_Thud") - before, c.thuds) << "four as it is laid, two more only off lava";
    // The mine lies 0.75 along the normal from the contact point.
    ExpectNear(mine->GetCentre(), mlVector3D(3, 0, 0.75f), "lifted off the ground");
    EXPECT_EQ(mine->GetTriggerRadius(), 3.0f);
    // On the ground the trigger is switched on, whereas a limpet riding an enemy keeps it off.
    ASSERT_NE(mine->GetCreatureDetector()->entity, nullptr) << "its trigger is on";
    if (c.state == Limpet::State_Armed) {
      Victim grunt(0x400, mlVector3D(4, 0, 0));
      mine->GetCreatureHandler()->ObjectCollisionHandler(family.Contact(tsLauncher::c_enemyBody, &grunt, grunt.at));
      // A drop mine would start its count-down here; a limpet on the ground goes straight to
      // exploding.
      EXPECT_EQ(mine->GetState(), Limpet::State_Exploding) << "no count-down";
    }
    EXPECT_FLOAT_EQ(UpdateUntilBlast(1.0f), c_step);
  }
}

TEST_F(Mines, ALimpetPassesABossesShieldSplashesOnWaterAndSticksToAnyOtherShield) {
  const struct {
    const char* what;
    int bits;
    // The creature's type decides whether its shield is passed: with the same contact bits,
    // 0x20000 and 0x10000 let the mine by and 0x400 holds it.
    std::uint64_t creatureType;
    int surface;
    bool sticks;
  } cases[] = {{"boss A's shield", tsLauncher::c_reflectionShield, 0x20000, 0, false},
               {"boss B's shield", tsLauncher::c_reflectionShield, 0x10000, 0, false},
               {"water", tsLauncher::c_scene, 0x400, c_water, false},
               {"a soldier's shield", tsLauncher::c_reflectionShield, 0x400, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start<gmLauncherManager_LimpetMine>();
    Target boss(mlVector3D(8, 0, 0), c.creatureType);
    tsLauncher::Body body(boss.at, 1.0f);
    // Links the body's entity back to the creature, so that the creature can be found from the
    // entity alone.
    body.helper.entity->userData = &boss;
    plCollisionEvent contact = family.Contact(c.bits, &boss, mlVector3D(7, 0, 0), mlVectorZ, c.surface);
    contact.otherEntity = body.Entity();
    Limpet* mine = ThrowLimpet(contact);
    EXPECT_EQ(mine != nullptr, c.sticks);
    // A throw that is let by stays out of the pool, still flying; one that sticks ends.
    EXPECT_EQ(family.manager->GetFreeProjecitleCount(0), c.sticks ? 1 : 0) << "a throw let by flies on";
    if (mine != nullptr) {
      EXPECT_EQ(mine->GetUpdateMode(), Limpet::UpdateMode_Entity);
    }
  }
}

TEST_F(Mines, ALimpetsBlastThrowsGibsForThreeSecondsOrSkipsThemWithAnEmptyPool) {
  // The pool emptied for the test and given back after.
  std::vector<gmDamageGibPoolInfo*> idle;
  while (gmDamageGibPoolInfo* set = gmAnimationControllerDismember::GetFromPool()) idle.push_back(set);
  // Owned by the test and only lent to the pool, so it has to be out of the pool again before it
  // is destroyed.
  auto gibs = std::make_unique<gmDamageGibPoolInfo>();
  for (const bool withGibs : {false, true}) {
    SCOPED_TRACE(withGibs ? "a gib set" : "an empty pool");
    explosions.ReclaimAllProjectile();
    if (withGibs) gmAnimationControllerDismember::AddToPool(gibs.get());
    Start<gmLauncherManager_LimpetMine>();
    // Lava makes it go off at once, so the first update already brings the blast.
    Limpet* mine = ThrowLimpet(family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(3, 0, 0), mlVectorZ, c_lava));
    ASSERT_NE(mine, nullptr);
    family.manager->Update(c_step);
    ASSERT_NE(Blast(), nullptr);
    // The blast's update also asks for a gib set. With one the mine stays on to show it; without
    // one it is done.
    EXPECT_EQ(mine->GetState(), withGibs ? Limpet::State_Gibs : Limpet::State_Done);
    EXPECT_EQ(mine->GetGibSet(), withGibs ? gibs.get() : nullptr);
    EXPECT_EQ(gmAnimationControllerDismember::GetFromPool(), nullptr) << "the set is lent";
    float t = 0.0f;
    for (; t < 5.0f && family.ActiveImpacts() > 0; t += c_step) family.manager->Update(c_step);
    // With gibs the mine is held for c_gibTime and one more update; without them the next update
    // frees it.
    EXPECT_FLOAT_EQ(t, withGibs ? Limpet::c_gibTime + c_step : c_step);
    // The check also takes the set out of the pool again, which keeps the shared pool empty of
    // this test's object.
    EXPECT_EQ(gmAnimationControllerDismember::GetFromPool(), withGibs ? gibs.get() : nullptr) << "given back";
  }
  // The pool is shared by the whole program, so other tests need these sets back.
  for (gmDamageGibPoolInfo* set : idle) gmAnimationControllerDismember::AddToPool(set);
}

TEST_F(Mines, EachLauncherRefusesOnceItsThrowsAndSixteenMoreMinesAreOut) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "drop" : "limpet");
    // Looks the manager up at each call, so it can be written before Start has made one. The casts
    // make each kind answer with its own CanFire.
    auto can = [&] {
      return kind == 0 ? static_cast<gmLauncherManager_DropMine*>(family.manager.get())->CanFire()
                       : static_cast<gmLauncherManager_LimpetMine*>(family.manager.get())->CanFire();
    };
    if (kind == 0)
      Start<gmLauncherManager_DropMine>(2);
    else
      Start<gmLauncherManager_LimpetMine>(2);
    // The mine pool is sized as the projectiles plus sixteen, here 2 + 16 = 18.
    EXPECT_EQ(FreeMines(), 2 + 16);
    for (int i = 0; i < 2 + 16; ++i) {
      EXPECT_TRUE(can()) << i;
      family.manager->ReserveImpact();
    }
    // With 18 mines reserved none is free, and that alone turns the answer to no; both throws are
    // still in their pool.
    EXPECT_FALSE(can());
    // A throw that lands now lays nothing and still ends.
    ASSERT_TRUE(family.weapon->Fire());
    // The weapon's Fire does not ask CanFire and still throws, so a landing with no free mine does
    // happen and must be survived. The drop mine needs its rebound removed to land on the first
    // contact; the limpet lands anyway.
    if (kind == 0) {
      family.Shot<gmLauncherProjectile_DropMine>()->SetRebound(0.0f, 50);
      family.Shot<gmLauncherProjectile_DropMine>()->SceneCollisionHandler(
          family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(3, 0, 0)));
    } else {
      family.Shot<gmLauncherProjectile_LimpetMine>()->SceneCollisionHandler(
          family.Contact(tsLauncher::c_scene, nullptr, mlVector3D(3, 0, 0)));
    }
    // The throw went back to its pool even though it laid nothing, and the number of mines out is
    // unchanged.
    EXPECT_EQ(family.manager->GetFreeProjecitleCount(0), 2);
    EXPECT_EQ(family.ActiveImpacts(), 18);
  }
  // Without an impact pool a launcher lays nothing.
  gmLauncherManager_DropMine bare;
  // Never started, it has no impact pool, and CanFire must answer no without relying on one.
  EXPECT_FALSE(bare.CanFire());
}

}  // namespace launcherMineTest
