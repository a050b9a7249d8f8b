// Explosions placed through the area system's timed form and the explosion manager: the sphere grows from its
// start radius to its end radius in a quarter of a second and then idles (or waits for its effect); damage is
// full within the start radius and falls to the edge damage at the end radius; each creature is damaged once
// through its body and at most once more through an upper- or lower-body hit location; the turret's ignore
// mask spares the player's side; a full list or a full pool drops the rest without a word.
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/damage/GM_TakeDamageListWithHitLocation.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/explosions/GM_ExplosionObject.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "tests/game/weapons/TS_DamageVictims.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace explosionTest {

using WT = gmWeaponTypes;
using CM = gmCollisionMaterial;
using tsDamage::Victim;

// A destructible object of the scene: a moving scene object whose message handler takes damage.
class SceneCrate : public plCollisionSceneDynamic_MessageHandler, public tsDamage::Object {
 public:
  SceneCrate(const mlVector3D& place, float radius) : Object(place), object(nullptr) {
    object.messageHandler = this;
    object.worldModel = new plCollisionModelSphere(place, radius);
  }
  plCollisionSceneDynamic_Object object;
};

// The creature of a shield-carrying soldier (creature-type bit 0x800) on the soldier's body.
class ShieldSoldier : public Victim {
 public:
  ShieldSoldier(gmActorBase* body, const mlVector3D& place) : Victim(0x800, place) { SetActor(body); }
};

plCollisionEvent Touch(plCollisionMaterial* material, void* struck, plCollisionSubEntity* sub = nullptr) {
  plCollisionEvent event;
  event.material = material;
  event.userData = struck;
  event.subEntityThat = sub;
  return event;
}

// The level's collision, a weapon system with the type-2 explosion manager (8 explosions) and the area system.
class Explosions : public ::testing::Test {
 protected:
  void SetUp() override {
    gmCollisionManager::Startup();
    system = std::make_unique<gmWeaponSystem2>();
    manager.Startup(nullptr, 0, 8);
    system->SetWeaponManager(WT::WeaponType_ExplosionBlast, &manager);
    areas.Startup(20, 10);
  }
  void TearDown() override {
    areas.Shutdown();
    system->SetWeaponManager(WT::WeaponType_ExplosionBlast, nullptr);
    manager.Shutdown();
    system.reset();
    gmCollisionManager::Shutdown();
  }
  // The most recently placed explosion.
  gmExplosionObject* Last() const {
    return static_cast<gmExplosionObject*>(manager.GetProjectilePool()->GetFirstActiveProjectile());
  }
  int Live() { return 8 - manager.GetFreeProjecitleCount(0); }
  // A turret's death at the origin: 25 within 30, 5 at 31, the player's side spared.
  gmExplosionObject* TurretDeath() {
    areas.RegisterAreaDamage(mlVector3DZero, 30.0f, 31.0f, 5.0f, 25.0f, &turret, WT::WeaponType_ExplosionBlast, false,
                             0x105);
    return Last();
  }
  void Notify(gmExplosionObject* blast, plCollisionMaterial* material, void* struck,
              plCollisionSubEntity* sub = nullptr) {
    blast->GetCollisionHandler()->ObjectCollisionHandler(Touch(material, struck, sub));
  }

  std::unique_ptr<gmWeaponSystem2> system;
  gmExplosionManager manager{WT::WeaponType_ExplosionBlast};
  gmAreaDamageSystem areas;
  Victim turret{0x400000, mlVector3D(0, 0, 5)};
};

TEST_F(Explosions, ATurretsDeathSparesThePlayersSideAndFallsFromFullDamageToTheEdge) {
  gmExplosionObject* blast = TurretDeath();
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->GetHitType(), WT::HitType_Explosion);
  EXPECT_EQ(blast->GetWeaponType(), WT::WeaponType_ExplosionBlast);
  EXPECT_EQ(blast->GetCollisionHelper()->material, CM::s_cmGenericWeapon);
  ASSERT_NE(blast->GetCollisionHelper()->entity, nullptr);

  Victim player(0x2, mlVector3D(5, 0, 0)), sidekick(0x40000000, mlVector3D(5, 0, 0)), car(0x2, mlVector3D(5, 0, 0));
  Notify(blast, CM::s_cmPlayerVSWorld, &player);
  Notify(blast, CM::s_cmGlidingPlayerVSWorld, &player);
  Notify(blast, CM::s_cmSideKickVSWorld, &sidekick);
  Notify(blast, CM::s_cmCarPhysicsPlayer, &car);
  EXPECT_TRUE(player.hits.empty());
  EXPECT_TRUE(sidekick.hits.empty());
  EXPECT_TRUE(car.hits.empty());

  struct Case {
    float distance;
    float damage;
  };
  // The surface exactly at the start radius takes full damage; the fall-off is quadratic to the edge.
  const Case cases[] = {{0.0f, 25.0f}, {29.0f, 25.0f}, {30.0f, 25.0f}, {30.5f, 10.0f}, {31.0f, 5.0f}};
  std::vector<std::unique_ptr<Victim>> soldiers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    soldiers.push_back(std::make_unique<Victim>(0x400, mlVector3D(0, c.distance, 0)));
    Notify(blast, CM::s_cmEnemy, soldiers.back().get());
    ASSERT_EQ(soldiers.back()->hits.size(), 1u);
    const gmDamageDetails& hit = soldiers.back()->hits[0];
    EXPECT_FLOAT_EQ(hit.amount, c.damage);
    EXPECT_EQ(hit.attacker, &turret);
    EXPECT_EQ(hit.weapon, nullptr);
    EXPECT_EQ(hit.hitType, WT::HitType_Explosion);
    EXPECT_EQ(hit.weaponType, WT::WeaponType_ExplosionBlast);
    EXPECT_EQ(hit.position.x, 0.0f);
    EXPECT_EQ(hit.position.y, 0.0f);
    // The push: 200 x 31 at the centre, half of it at the end radius.
    EXPECT_FLOAT_EQ(hit.pushStrength, 6200.0f * (1.0f - 0.5f * c.distance / 31.0f));
    EXPECT_FLOAT_EQ(hit.direction.y, c.distance > 0.0f ? 1.0f : 0.0f);
  }
}

TEST_F(Explosions, AnEndRadiusNotAboveTheStartDealsFullDamageWithinTheStartAndNoneBeyond) {
  for (float end : {4.0f, 3.0f}) {
    SCOPED_TRACE(end);
    areas.RegisterAreaDamage(mlVector3DZero, 4.0f, end, 5.0f, 25.0f, nullptr, WT::WeaponType_ExplosionBlast, false, 0);
    gmExplosionObject* blast = Last();
    Victim inside(0x400, mlVector3D(3.9f, 0, 0)), beyond(0x400, mlVector3D(4.5f, 0, 0));
    Notify(blast, CM::s_cmEnemy, &inside);
    Notify(blast, CM::s_cmEnemy, &beyond);
    ASSERT_EQ(inside.hits.size(), 1u);
    EXPECT_EQ(inside.hits[0].amount, 25.0f);
    ASSERT_EQ(beyond.hits.size(), 1u);
    EXPECT_EQ(beyond.hits[0].amount, 0.0f);
    manager.ReclaimAllProjectile();
  }
}

TEST_F(Explosions, TheSphereGrowsFromTheStartRadiusToTheEndInAQuarterSecondThenIdlesWithoutItsEffect) {
  gmExplosionObject* blast = TurretDeath();
  const float dt = 1.0f / 16.0f;
  std::vector<float> radii;
  while (manager.GetFreeProjecitleCount(0) < 8 && radii.size() < 40) {
    manager.Update(dt);
    radii.push_back(blast->GetRadius());
  }
  // 30 + (4t)^2 at t = 0, 1/16, ..., 1/4 (31 reached); at 5/16 the radius is past the end: collision off, and
  // the next frame returns it to the pool.
  ASSERT_EQ(radii.size(), 7u);
  EXPECT_EQ(radii[0], 30.0f) << "the first frame's radius is the start radius";
  EXPECT_EQ(radii[1], 30.0625f);
  EXPECT_EQ(radii[4], 31.0f);
  EXPECT_EQ(radii[5], 31.5625f);
  EXPECT_EQ(blast->GetState(), gmExplosionObject::State_Idle);
  EXPECT_EQ(blast->GetCollisionHelper()->entity, nullptr);
  EXPECT_FALSE(blast->GetEffectInstance()->IsStarted()) << "the effect is never touched";
  EXPECT_EQ(blast->GetEffectParameters().size.Get(), 0.0f);
  EXPECT_EQ(Live(), 0);
}

TEST_F(Explosions, WithItsEffectTheExplosionFollowsItsRadiusAndWaitsForTheEffectToEnd) {
  areas.RegisterAreaDamage(mlVector3D(1, 2, 3), 2.0f, 6.0f, 1.0f, 50.0f, nullptr, WT::WeaponType_ExplosionBlast, true,
                           0);
  gmExplosionObject* blast = Last();
  EXPECT_TRUE(blast->GetEffectInstance()->IsStarted());
  EXPECT_EQ(blast->GetEffectParameters().position.Get().z, 3.0f);
  manager.Update(0.125f);
  manager.Update(0.125f);
  manager.UpdateEffects();
  // 2 + (4 x 0.125)^2 x 4 = 3.
  EXPECT_FLOAT_EQ(blast->GetEffectParameters().size.Get(), 3.0f);
  EXPECT_FLOAT_EQ(blast->GetEffectParameters().size3D.Get().z, 3.0f);
  EXPECT_FLOAT_EQ(blast->GetEffectParameters().invLife.Get(), 0.5f);
  manager.Update(0.125f);  // radius 6: still growing
  manager.Update(0.125f);  // radius 11 > 6: collision off, fading
  EXPECT_EQ(blast->GetState(), gmExplosionObject::State_Fading);
  EXPECT_EQ(blast->GetCollisionHelper()->entity, nullptr);
  // The effect's instance ends (here: no effect, nothing left running): the explosion goes back to its pool.
  blast->GetEffectInstance()->EndEffect();
  manager.Update(0.125f);
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(blast->GetState(), gmExplosionObject::State_Idle);
}

TEST_F(Explosions, ACreatureIsDamagedOnceThroughItsBodyAndOnceMoreThroughAnUpperOrLowerBodyHitLocation) {
  gmHitLocationCollisionSubEntity upper(nullptr, nullptr, gmExplosionObject::c_upperBody, 1.0f);
  gmHitLocationCollisionSubEntity lower(nullptr, nullptr, gmExplosionObject::c_lowerBody, 1.0f);
  gmHitLocationCollisionSubEntity head(nullptr, nullptr, 0x10, 1.0f);
  struct Case {
    const char* name;
    std::vector<std::pair<plCollisionMaterial*, plCollisionSubEntity*>> contacts;
    std::size_t hits;
  };
  const Case cases[] = {
      {"body, upper body, then both again",
       {{CM::s_cmEnemy, nullptr},
        {CM::s_cmEnemyHitLocation, &upper},
        {CM::s_cmEnemy, nullptr},
        {CM::s_cmEnemyHitLocation, &lower}},
       2},
      {"hit location first, then the body",
       {{CM::s_cmEnemyHitLocation, &lower}, {CM::s_cmEnemy, nullptr}, {CM::s_cmEnemyHitLocation, &upper}},
       1},
      {"the head alone", {{CM::s_cmEnemyHitLocation, &head}}, 0},
      {"the head, then the body", {{CM::s_cmEnemyHitLocation, &head}, {CM::s_cmEnemy, nullptr}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmExplosionObject* blast = TurretDeath();
    Victim soldier(0x400, mlVector3D(0, 10, 0));
    for (const auto& contact : c.contacts) Notify(blast, contact.first, &soldier, contact.second);
    EXPECT_EQ(soldier.hits.size(), c.hits);
    manager.ReclaimAllProjectile();
  }
}

TEST_F(Explosions, AStandingRiotShieldTakesTheWholeDamageOnce) {
  gmActorMediumGrunt shieldBody;
  shieldBody.SetRiotShieldHealth(40.0f, nullptr);
  ShieldSoldier soldier(&shieldBody, mlVector3D(0, 10, 0));
  gmExplosionObject* blast = TurretDeath();
  Notify(blast, CM::s_cmEnemy, &soldier);
  Notify(blast, CM::s_cmEnemy, &soldier);
  ASSERT_EQ(soldier.hits.size(), 1u);
  EXPECT_EQ(soldier.hits[0].amount, 0.0f);
  EXPECT_FLOAT_EQ(shieldBody.GetRiotShieldHealth(), 15.0f);
  // A spent shield lets the next blast through.
  manager.ReclaimAllProjectile();
  shieldBody.SetRiotShieldHealth(0.0f, nullptr);
  Notify(TurretDeath(), CM::s_cmEnemy, &soldier);
  ASSERT_EQ(soldier.hits.size(), 2u);
  EXPECT_EQ(soldier.hits[1].amount, 25.0f);
}

TEST_F(Explosions, AFullListOrAFullPoolDropsTheRestSilently) {
  gmExplosionObject* blast = TurretDeath();
  std::vector<std::unique_ptr<Victim>> crowd;
  for (int i = 0; i < 17; ++i) {
    crowd.push_back(std::make_unique<Victim>(0x400, mlVector3D(0, 1, 0)));
    Notify(blast, CM::s_cmEnemy, crowd.back().get());
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(crowd[static_cast<std::size_t>(i)]->hits.size(), 1u) << i;
  EXPECT_TRUE(crowd[16]->hits.empty());

  for (int i = 1; i < 8; ++i) TurretDeath();
  EXPECT_EQ(Live(), 8);
  areas.RegisterAreaDamage(mlVector3DZero, 1.0f, 2.0f, 1.0f, 2.0f, nullptr, WT::WeaponType_ExplosionBlast, false, 0);
  EXPECT_EQ(Live(), 8);
  EXPECT_EQ(Last()->GetStartRadius(), 30.0f) << "the ninth was dropped";
}

TEST_F(Explosions, ADestructibleSceneObjectIsDamagedOnceByItsDistanceFromTheCentre) {
  gmExplosionObject* blast = TurretDeath();
  SceneCrate crate(mlVector3D(0, 31.5f, 0), 1.0f);
  plCollisionEvent event = Touch(CM::s_cmIncidentalBackground, &crate.object);
  blast->GetCollisionHandler()->SceneCollisionHandler(event);
  blast->GetCollisionHandler()->SceneCollisionHandler(event);
  // An enemy body reported by the scene is not the explosion's to damage.
  blast->GetCollisionHandler()->SceneCollisionHandler(Touch(CM::s_cmEnemy, &crate.object));
  ASSERT_EQ(crate.hits.size(), 1u);
  EXPECT_FLOAT_EQ(crate.hits[0].amount, 10.0f) << "its surface 30.5 from the centre";
  EXPECT_EQ(crate.hits[0].hitType, WT::HitType_Explosion);
  EXPECT_EQ(crate.hits[0].attacker, &turret);
}

TEST_F(Explosions, TheEMPFormUsesTheEMPMaterialAndHitTypeWithItsEffectAndNothingIgnored) {
  manager.RegisterExplosionEMP(&turret, mlVector3D(0, 0, 1), 1.0f, 3.0f, 2.0f, 4.0f, WT::WeaponType_Mortar);
  gmExplosionObject* blast = Last();
  EXPECT_EQ(blast->GetCollisionHelper()->material, CM::s_cmEnemyEMPWeapon);
  EXPECT_EQ(blast->GetHitType(), WT::HitType_EMP);
  EXPECT_EQ(blast->GetWeaponType(), WT::WeaponType_Mortar);
  EXPECT_TRUE(blast->HasEffect());
  Victim player(0x2, mlVector3D(0, 0, 1));
  Notify(blast, CM::s_cmPlayerVSWorld, &player);
  ASSERT_EQ(player.hits.size(), 1u);
  EXPECT_EQ(player.hits[0].hitType, WT::HitType_EMP);
  // Reset, it forgets its victims and its ignore mask and is idle.
  manager.ReclaimAllProjectile();
  EXPECT_EQ(blast->GetState(), gmExplosionObject::State_Idle);
  EXPECT_EQ(blast->GetDamagedList().GetCount(), 0);
  EXPECT_FALSE(blast->GetEffectInstance()->IsStarted());
}

TEST(TakeDamageListWithHitLocation, AListedCreatureGainsMaskBitsAndAFullListTakesNoNewcomer) {
  gmTakeDamageListWithHitLocation list;
  list.Create(2);
  Victim a(0x400), b(0x800), c(0x400);
  EXPECT_TRUE(list.Add(&a, 0));
  EXPECT_TRUE(list.Add(&a, 0xC)) << "already listed: gains the bits";
  EXPECT_EQ(list.GetMask(&a), 0xC);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(list.Add(&b, 0x4));
  EXPECT_FALSE(list.Add(&c, 0)) << "full";
  EXPECT_FALSE(list.IsExist(&c));
  EXPECT_TRUE(list.Add(&b, 0x8)) << "a listed creature still gains bits when full";
  EXPECT_EQ(list.GetMask(&b), 0xC);
  EXPECT_FALSE(list.Add(nullptr, 0));
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetMask(&a), 0);
  EXPECT_FALSE(list.IsExist(&a));
}

}  // namespace explosionTest
