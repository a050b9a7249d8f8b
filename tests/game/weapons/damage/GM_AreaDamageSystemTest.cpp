// Area damage and melee strikes: an area lives for two collision ticks and damages each creature it touches
// once, however many of its volumes it touches; its slots are few and a second area for one detonation is
// refused; melee handlers are lent and hit each victim once per strike, light or heavy by the blow's damage,
// the heavy soldier's blow only low targets.
#include "game/weapons/damage/GM_AreaDamageSystem.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"
#include "game/weapons/damage/GM_TakeDamageList.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/support/TS_CollisionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace areaDamageTest {

using WT = gmWeaponTypes;
using tsDamage::Object;
using tsDamage::Shot;
using tsDamage::Victim;

// A moving scene object of the world whose message handler takes damage (a destructible crate), and one
// whose handler does not.
class SceneCrate : public plCollisionSceneDynamic_MessageHandler, public Object {
 public:
  // The handler reaches the damage taker through messageHandler, which points back at this very
  // object, so a SceneCrate must not be copied or moved. The model's centre sits 0.5 above the
  // place, which lets a test tell whether damage was rated at the model or at the place.
  explicit SceneCrate(const mlVector3D& place) : Object(place), object(nullptr) {
    object.messageHandler = this;
    object.worldModel = new plCollisionModelSphere(place + mlVector3D(0, 0, 0.5f), 0.75f);
  }
  plCollisionSceneDynamic_Object object;
};

// The level's collision (its materials) over flat ground at z 0, and the system started as the weapon
// system starts it.
class AreaDamage : public ::testing::Test {
 protected:
  // The collision manager comes up first because the ground and the damage system are built on it.
  // The system gets 20 area slots and 10 melee handlers, the limits that the tests below run into.
  void SetUp() override {
    gmCollisionManager::Startup();
    ground = new ts::PlaneDatabase("TestGround", 0x0F000000, 0.0f);
    plCollisionScene::RegisterDatabase(ground);
    system.Startup(20, 10);
  }
  // Undoes SetUp in reverse. The entities go while their boxes still own the models, paths and
  // transforms they were created from, and the ground is deregistered before it is deleted, so the
  // scene is not left with a dangling pointer.
  void TearDown() override {
    system.Shutdown();
    for (Box& box : boxes) plCollisionManager::DestroyCollisionEntity(box.entity);
    boxes.clear();
    plCollisionScene::DeregisterDatabase(ground);
    delete ground;
    gmCollisionManager::Shutdown();
  }

  // An event from an entity of the named material (or of the given bits) owned by `owner`.
  static plCollisionEvent Touch(plCollisionMaterial* material, void* owner, plCollisionSubEntity* sub = nullptr) {
    // Events made by hand let a test call a handler directly, with no collision tick. The position
    // is a fixed point that differs from the places of the attackers and victims, so a result
    // taken from the contact can be recognised.
    plCollisionEvent event;
    event.material = material;
    event.userData = owner;
    event.subEntityThat = sub;
    event.position = mlVector3D(0.5f, 0.0f, 1.0f);
    return event;
  }

  // A collision box round `centre` whose entity carries `owner`.
  plCollisionEntity* AddBox(const mlVector3D& centre, float half, plCollisionMaterial* material, void* owner) {
    // The entity is created from raw pointers to the place and the path, and the path from one to
    // the model. All three sit behind unique_ptr, so their addresses hold when the box is moved
    // into the vector and when the vector grows.
    Box box;
    box.model = std::make_unique<plCollisionModelBox>(mlVector3D(-half, -half, -half), mlVector3D(half, half, half));
    box.path = std::make_unique<plCollisionModelPath>(box.model.get());
    box.place = std::make_unique<mlTransform>();
    box.place->SetTranslation(centre);
    box.entity = plCollisionManager::CreateCollisionEntity(box.place.get(), box.path.get(), material);
    box.entity->userData = owner;
    box.entity->Teleport();
    boxes.push_back(std::move(box));
    return boxes.back().entity;
  }

  // Members are destroyed in reverse order, so the path goes before the model it was built on. The
  // entity is a plain pointer that Box does not free; TearDown destroys it.
  struct Box {
    std::unique_ptr<plCollisionModelBox> model;
    std::unique_ptr<plCollisionModelPath> path;
    std::unique_ptr<mlTransform> place;
    plCollisionEntity* entity = nullptr;
  };
  std::vector<Box> boxes;
  // Owned by the fixture through a raw pointer: made in SetUp, deleted in TearDown.
  ts::PlaneDatabase* ground = nullptr;
  gmAreaDamageSystem system;
};

// The list has no room until Create sets its capacity. Add records the creature's type beside it,
// while a target added as a plain damage taker gets type 0, which is how the two are told apart
// later.
TEST(TakeDamageList, HoldsEachTargetUpToItsCapacityWithTheCreatureTypeOfCreatures) {
  gmTakeDamageList list;
  EXPECT_FALSE(list.AddAsTakeDamageBase(nullptr)) << "no room before Create";
  list.Create(2);
  Victim soldier(0x400);
  Object crate;
  EXPECT_FALSE(list.IsExist(&soldier));
  EXPECT_TRUE(list.Add(&soldier));
  EXPECT_TRUE(list.AddAsTakeDamageBase(&crate));
  EXPECT_FALSE(list.Add(&soldier)) << "full";
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetCreatureType(0), 0x400u);
  EXPECT_EQ(list.GetCreatureType(1), 0u);
  EXPECT_TRUE(list.IsExist(&soldier));
  EXPECT_TRUE(list.IsExist(&crate));
  EXPECT_FALSE(list.IsExist(nullptr));
  // Clear forgets the targets but keeps the room for two; Delete gives up the room as well, so
  // adding fails again as it did before Create.
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.IsExist(&soldier));
  EXPECT_EQ(list.GetCapacity(), 2);
  list.Delete();
  EXPECT_EQ(list.GetCapacity(), 0);
  EXPECT_FALSE(list.Add(&soldier));
}

// Each CleanupAfterCallbacks counts one tick off the area: 2, 1, 0. On reaching 0 the sphere's
// entity is destroyed, the handler lets go of the projectile and the projectile is reset. A
// further call must leave the count at 0 and not take it negative.
TEST_F(AreaDamage, AnAreaLivesTwoTicksThenItsSphereGoesAndItsProjectileIsReset) {
  Victim owner(0x2);
  Shot shot(WT::HitType_Explosion, WT::WeaponType_RocketLauncher1, &owner);
  // An active logic on the projectile serves as the witness: it turns inactive when the projectile
  // is reset, which shows that the reset waits for the second tick.
  auto* motion = new gmWeaponLogic2_StraightProjectile;
  motion->SetActive(true);
  shot.projectile.SetLogic(motion);
  system.RegisterAreaDamage(mlVector3D(1, 2, 3), 4.0f, &shot.projectile);
  gmAreaDamageCollisionHandler* handler = system.GetAreaHandler(0);
  plCollisionHelper* helper = system.GetAreaHelper(0);
  EXPECT_EQ(handler->GetFramesLeft(), 2);
  ASSERT_NE(helper->entity, nullptr);
  EXPECT_EQ(helper->material, gmCollisionMaterial::s_cmGenericWeapon);
  EXPECT_EQ(helper->model->GetRadius(), 4.0f);
  EXPECT_EQ(helper->entity->GetPosition().y, 2.0f);
  system.CleanupAfterCallbacks();
  EXPECT_EQ(handler->GetFramesLeft(), 1);
  EXPECT_NE(helper->entity, nullptr);
  EXPECT_TRUE(motion->IsActive()) << "held out of its pool while the area lives";
  system.CleanupAfterCallbacks();
  EXPECT_EQ(handler->GetFramesLeft(), 0);
  EXPECT_EQ(helper->entity, nullptr);
  EXPECT_EQ(handler->GetProjectile(), nullptr);
  EXPECT_FALSE(motion->IsActive());
  system.CleanupAfterCallbacks();
  EXPECT_EQ(handler->GetFramesLeft(), 0) << "a spent slot stays spent";
}

// A projectile stands for one detonation, so registering it again is refused and the first centre
// and radius stay. A null projectile takes no slot. With all 20 slots taken, a further area is
// dropped without replacing a live one.
TEST_F(AreaDamage, OneDetonationHasOneAreaAndTheTwentyFirstAreaIsDropped) {
  Victim owner(0x2);
  std::vector<std::unique_ptr<Shot>> shots;
  // Areas are matched by the projectile's address, so each shot has its own allocation and stays
  // put as the vector grows.
  for (int i = 0; i < 21; ++i)
    shots.push_back(std::make_unique<Shot>(WT::HitType_Explosion, WT::WeaponType_RocketLauncher1, &owner));
  system.RegisterAreaDamage(mlVector3D(1, 0, 0), 3.0f, &shots[0]->projectile);
  system.RegisterAreaDamage(mlVector3D(9, 9, 9), 6.0f, &shots[0]->projectile);
  EXPECT_EQ(system.GetLiveAreaCount(), 1);
  EXPECT_EQ(system.GetAreaHandler(0)->GetCentre().x, 1.0f) << "the second registration changed nothing";
  EXPECT_EQ(system.GetAreaHandler(0)->GetRadius(), 3.0f);
  EXPECT_EQ(system.GetAreaHandler(1)->GetProjectile(), nullptr);
  system.RegisterAreaDamage(mlVector3D(1, 0, 0), 3.0f, nullptr);
  EXPECT_EQ(system.GetLiveAreaCount(), 1);

  // Shots 1 to 19 fill the remaining slots and shot 20 finds none.
  for (int i = 1; i < 21; ++i) system.RegisterAreaDamage(mlVector3D(0, 0, 0), 3.0f, &shots[i]->projectile);
  EXPECT_EQ(system.GetLiveAreaCount(), 20);
  for (int slot = 0; slot < 20; ++slot) EXPECT_NE(system.GetAreaHandler(slot)->GetProjectile(), &shots[20]->projectile);

  // The 21st touches nothing: a victim in every sphere is damaged by the 20 only.
  Victim soldier(0x400, mlVector3D(0, 0, 1));
  // Each area keeps its own record of whom it has damaged, so one soldier in 20 areas is hit 20
  // times.
  for (int slot = 0; slot < 20; ++slot)
    system.GetAreaHandler(slot)->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &soldier));
  EXPECT_EQ(soldier.hits.size(), 20u);

  // Once spent, the slots are free again.
  system.CleanupAfterCallbacks();
  // The second cleanup brings all 20 counts to 0 together. The shot that was dropped can then
  // register, and it gets slot 0, the first free one.
  system.CleanupAfterCallbacks();
  EXPECT_EQ(system.GetLiveAreaCount(), 0);
  system.RegisterAreaDamage(mlVector3D(0, 0, 0), 3.0f, &shots[20]->projectile);
  EXPECT_EQ(system.GetAreaHandler(0)->GetProjectile(), &shots[20]->projectile);
}

// The three events name the same soldier through a hit location, his container and the sub-entity
// callback. They share one record of victims, so only the first damages, and the body part is the
// one it carried. The soldier stands 5 from the centre at an offset of (3, 4, 0), which gives the
// direction (0.6, 0.8, 0).
TEST_F(AreaDamage, ACreatureTouchedThroughItsBodyAndAHitLocationIsDamagedOnce) {
  Victim owner(0x2, mlVector3D(-20, 0, 0));
  Shot shot(WT::HitType_Explosion, WT::WeaponType_RocketLauncher1, &owner);
  system.RegisterAreaDamage(mlVector3D(0, 0, 1), 5.0f, &shot.projectile);
  gmAreaDamageCollisionHandler* handler = system.GetAreaHandler(0);
  Victim soldier(0x400, mlVector3D(3, 4, 1));
  // The sub-entity carries the body part 0x10 that must turn up in the damage details, and its
  // userData names the creature it belongs to.
  gmHitLocationCollisionSubEntity head(nullptr, nullptr, 0x10, 1.0f);
  head.userData = &soldier;
  handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &soldier, &head));
  handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocationContainer, &soldier));
  handler->ObjectCollisionHandler_SubEntity(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &soldier, &head));
  ASSERT_EQ(soldier.hits.size(), 1u);
  const gmDamageDetails& d = soldier.hits[0];
  EXPECT_EQ(d.bodyPart, 0x10);
  EXPECT_EQ(d.amount, 7.0f);
  EXPECT_EQ(d.attacker, &owner);
  EXPECT_EQ(d.weapon, &shot.weapon);
  EXPECT_EQ(d.hitType, static_cast<int>(WT::HitType_Explosion));
  EXPECT_EQ(d.position.z, 1.0f) << "the area's centre";
  EXPECT_NEAR(d.direction.x, 0.6f, 1e-5f) << "from the centre to the victim";
  EXPECT_NEAR(d.direction.y, 0.8f, 1e-5f);
  // The push grows with the area's radius: 800 + 50 * 5 = 1050.
  EXPECT_EQ(d.pushStrength, 800.0f + 50.0f * 5.0f);

  // Not damageable, or carrying nothing: ignored.
  Victim other(0x400);
  // This material is not one the area damages, so the creature is left alone although the event
  // names it.
  handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyLightGrunt, &other));
  handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, nullptr));
  EXPECT_TRUE(other.hits.empty());
}

// Here the events come from real collision ticks instead of being made by hand. The first creature
// has two boxes within the radius 3, so it is met more than once in each live tick; the second
// stands 12 away and must not be met.
TEST_F(AreaDamage, TheCollisionTicksDeliverTheAreaToACreatureWithinItOnce) {
  Victim owner(0x2, mlVector3D(-20, 0, 0));
  Shot shot(WT::HitType_Explosion, WT::WeaponType_RocketLauncher1, &owner);
  Victim inside(0x400, mlVector3D(2, 0, 1));
  Victim outside(0x400, mlVector3D(12, 0, 1));
  AddBox(inside.at, 0.5f, gmCollisionMaterial::s_cmEnemyHitLocation, &inside);
  AddBox(inside.at + mlVector3D(0, 0, 0.8f), 0.3f, gmCollisionMaterial::s_cmEnemyHitLocation, &inside);
  AddBox(outside.at, 0.5f, gmCollisionMaterial::s_cmEnemyHitLocation, &outside);
  system.RegisterAreaDamage(mlVector3D(0, 0, 1), 3.0f, &shot.projectile);
  // The area is live for the first two frames; the other two would show a late hit. The cleanup
  // follows the update in each frame because it counts off a tick whose callbacks have already
  // run.
  for (int frame = 0; frame < 4; ++frame) {
    gmCollisionManager::Update(1.0f / 30.0f);
    system.CleanupAfterCallbacks();
  }
  ASSERT_EQ(inside.hits.size(), 1u) << "two volumes, two live ticks: one hit";
  EXPECT_TRUE(outside.hits.empty());
  // The damage is asked for once as well as dealt once, so a repeated contact is dropped before
  // any rating is done.
  ASSERT_EQ(shot.damage.asked.size(), 1u);
  // Rated at the centre of whichever of its volumes was met first, with that volume's own radius.
  const tsDamage::FixedDamage::Question& asked = shot.damage.asked[0];
  EXPECT_NEAR(asked.second.x, 2.0f, 1e-4f);
  // The order in which the boxes are met is not fixed, so either is accepted, but centre and
  // radius must belong to the same box. A cube's bounding radius is sqrt(3) times its half side:
  // about 0.866 for the body and 0.52 for the head.
  const bool body =
      std::fabs(asked.second.z - 1.0f) < 1e-4f && std::fabs(asked.radius - std::sqrt(3.0f) * 0.5f) < 1e-3f;
  const bool head =
      std::fabs(asked.second.z - 1.8f) < 1e-4f && std::fabs(asked.radius - std::sqrt(3.0f) * 0.3f) < 1e-3f;
  EXPECT_TRUE(body || head) << asked.second.z << " " << asked.radius;
}

// The collision sphere has a smallest radius of 1, but the push is worked out from the radius as
// registered: 0.5 gives a sphere of 1 and a push of 800 + 50 * 0.5 = 825. The grenade launcher has
// a push of its own, 2400 at radius 3 where the machine gun gives 950.
TEST_F(AreaDamage, SmallAreasAreOneUnitSpheresAndTheMaterialAndPushFollowTheWeapon) {
  struct Case {
    const char* what;
    WT::WeaponType type;
    const char* projectileMaterial;
    float radius;
    plCollisionMaterial** expectedMaterial;
    float expectedSphere;
    float expectedPush;
  };
  const Case cases[] = {
      {"a player's missile", WT::WeaponType_RocketLauncher1, "PlayerMissileWeapon", 0.5f,
       &gmCollisionMaterial::s_cmPlayerAreaWeapon, 1.0f, 825.0f},
      {"an enemy's missile", WT::WeaponType_RocketLauncher1, "EnemyMissileWeapon", 2.0f,
       &gmCollisionMaterial::s_cmEnemyAreaWeapon, 2.0f, 900.0f},
      {"an enemy's energy shot", WT::WeaponType_MachineGun2, "EnemyVitrionWeapon", 2.0f,
       &gmCollisionMaterial::s_cmEnemyAreaWeapon, 2.0f, 900.0f},
      {"a grenade of no collision", WT::WeaponType_GrenadeLauncher, "", 3.0f, &gmCollisionMaterial::s_cmGenericWeapon,
       3.0f, 2400.0f},
      {"a player's energy shot", WT::WeaponType_MachineGun1, "PlayerVitrionWeapon", 3.0f,
       &gmCollisionMaterial::s_cmGenericWeapon, 3.0f, 950.0f},
  };
  for (const Case& c : cases) {
    Victim owner(0x2, mlVector3D(-20, 0, 0));
    Shot shot(WT::HitType_Explosion, c.type, &owner);
    if (c.projectileMaterial[0] != '\0') {
      ASSERT_TRUE(shot.projectile.CreateCollisionData(c.projectileMaterial)) << c.what;
    }
    system.RegisterAreaDamage(mlVector3D(0, 0, 1), c.radius, &shot.projectile);
    // Each row can rely on slot 0 because the two cleanups at the end of the loop body spend the
    // area before the next one registers.
    const int slot = 0;
    EXPECT_EQ(system.GetAreaHelper(slot)->material, *c.expectedMaterial) << c.what;
    EXPECT_EQ(system.GetAreaHelper(slot)->model->GetRadius(), c.expectedSphere) << c.what;
    Victim soldier(0x400, mlVector3D(1, 0, 1));
    system.GetAreaHandler(slot)->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &soldier));
    ASSERT_EQ(soldier.hits.size(), 1u) << c.what;
    EXPECT_EQ(soldier.hits[0].pushStrength, c.expectedPush) << c.what;
    system.CleanupAfterCallbacks();
    system.CleanupAfterCallbacks();
  }
}

// The weapon's owner is left out of a flak burst altogether. For the drone and the drop ship the
// hit type is changed to 0x20, whereas a creature that can fly but is not in the air keeps the
// blast type.
TEST_F(AreaDamage, AFlakBurstSparesItsFirerAndCountsAsAnExplosionOnFlyers) {
  struct Case {
    const char* what;
    std::uint64_t type;
    bool isFirer;
    int expectedHit;  // 0: not damaged
  };
  const int flak = static_cast<int>(WT::HitType_Blast);
  const Case cases[] = {
      {"its firer", 0x400, true, 0},
      {"a soldier", 0x400, false, flak},
      {"a sentry drone", 0x1000000, false, 0x20},
      {"a drop ship", 0x200000, false, 0x20},
      {"a jet sniper not in the air", 0x40000, false, flak},
  };
  for (const Case& c : cases) {
    Victim victim(c.type, mlVector3D(1, 0, 1));
    Victim other(0x400, mlVector3D(-20, 0, 0));
    // In the firer's row the victim itself owns the shot, so the same touch that damages the
    // others must do nothing.
    Shot shot(WT::HitType_Blast, WT::WeaponType_FlakBurst, c.isFirer ? &victim : &other);
    system.RegisterAreaDamage(mlVector3D(0, 0, 1), 3.0f, &shot.projectile);
    system.GetAreaHandler(0)->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &victim));
    if (c.expectedHit == 0) {
      EXPECT_TRUE(victim.hits.empty()) << c.what;
    } else {
      ASSERT_EQ(victim.hits.size(), 1u) << c.what;
      EXPECT_EQ(victim.hits[0].hitType, c.expectedHit) << c.what;
    }
    // Both ticks are spent here so that the next row's area lands in slot 0 again, with a fresh
    // record of victims.
    system.CleanupAfterCallbacks();
    system.CleanupAfterCallbacks();
  }
}

// An object can be reported in two ways. Through its entity it is remembered like a creature and
// damaged once; through the scene nothing is remembered, so two reports deal damage twice. Code
// that sends scene reports must therefore not count on the area to drop repeats.
TEST_F(AreaDamage, ADestructibleObjectTakesTheProjectilesDamageOnceByItsEntityAndOnEachSceneReport) {
  Victim owner(0x2, mlVector3D(-20, 0, 0));
  Shot shot(WT::HitType_Explosion, WT::WeaponType_RocketLauncher1, &owner);
  system.RegisterAreaDamage(mlVector3D(0, 0, 1), 3.0f, &shot.projectile);
  gmAreaDamageCollisionHandler* handler = system.GetAreaHandler(0);
  Object crate(mlVector3D(2, 0, 0));
  plCollisionMaterial background;
  background.typeAttributes = 0x1000;
  handler->ObjectCollisionHandler(Touch(&background, &crate));
  handler->ObjectCollisionHandler(Touch(&background, &crate));
  ASSERT_EQ(crate.hits.size(), 1u) << "once through the object's entity";
  EXPECT_EQ(crate.hits[0].victim, &crate);
  EXPECT_EQ(crate.hits[0].amount, 7.0f);
  // The rating is given a null creature for an object, so a damage kind must accept null there.
  EXPECT_EQ(shot.damage.asked.back().creature, nullptr);
  // The scene's reports keep no list: each one damages, rated at the object's model.
  SceneCrate sceneCrate(mlVector3D(0, 2, 0));
  handler->SceneCollisionHandler(Touch(&background, &sceneCrate.object));
  handler->SceneCollisionHandler(Touch(&background, &sceneCrate.object));
  ASSERT_EQ(sceneCrate.hits.size(), 2u);
  // SceneCrate has two base classes, so its damage-taker part can have a different address from
  // the whole; the cast picks the part that the details hold.
  EXPECT_EQ(sceneCrate.hits[0].victim, static_cast<gmTakeDamageBase*>(&sceneCrate));
  // The rating uses the model's sphere, centred 0.5 above the crate's place, and its radius 0.75.
  EXPECT_EQ(shot.damage.asked.back().second.z, 0.5f);
  EXPECT_EQ(shot.damage.asked.back().radius, 0.75f);
  // A scene object without a damage taker, the static scene and other materials: nothing.
  plCollisionSceneDynamic_MessageHandler plain;
  // This object has a message handler, but one that takes no damage, so the handler has to check
  // for that before it deals any.
  plCollisionSceneDynamic_Object platform(nullptr);
  platform.messageHandler = &plain;
  handler->SceneCollisionHandler(Touch(&background, &platform));
  handler->SceneCollisionHandler(Touch(&background, nullptr));
  plCollisionMaterial ground;
  ground.typeAttributes = 0x0F000000;
  handler->SceneCollisionHandler(Touch(&ground, &sceneCrate.object));
  EXPECT_EQ(sceneCrate.hits.size(), 2u);
  // One question came from the entity and two from the scene; the three ignored reports asked
  // nothing.
  EXPECT_EQ(shot.damage.asked.size(), 3u);
}

// Melee: a handler lent for a strike.
TEST_F(AreaDamage, TenMeleeHandlersAreLentAndAReleasedOneIsLentAgain) {
  // Reserving gives null once all ten are out, so a caller must check the result. Releasing clears
  // the attacker but keeps him as the previous one, and the freed handler is the next one lent,
  // being the only one free.
  Victim a(0x400), b(0x400);
  std::vector<gmMeleeAreaDamageCollisionHandler*> lent;
  for (int i = 0; i < 10; ++i) {
    gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(&a, 10.0f);
    ASSERT_NE(handler, nullptr) << i;
    EXPECT_TRUE(handler->IsInUse());
    EXPECT_EQ(handler->GetAttacker(), &a);
    EXPECT_EQ(handler->GetDamage(), 10.0f);
    lent.push_back(handler);
  }
  EXPECT_EQ(system.ReserveMeleeCollisionHandler(&b, 5.0f), nullptr) << "all lent";
  system.ReleaseMeleeCollisionHandler(lent[3]);
  EXPECT_FALSE(lent[3]->IsInUse());
  EXPECT_EQ(lent[3]->GetAttacker(), nullptr);
  EXPECT_EQ(lent[3]->GetPreviousAttacker(), &a);
  EXPECT_EQ(system.ReserveMeleeCollisionHandler(&b, 5.0f), lent[3]);
  EXPECT_EQ(lent[3]->GetAttacker(), &b);
  // A handler that is not the pool's is left alone.
  gmMeleeAreaDamageCollisionHandler stranger;
  // Lent directly and not through the system. Release looks for the handler in its own pool and,
  // not finding it, leaves it in use.
  stranger.Lend(&a, 1.0f);
  system.ReleaseMeleeCollisionHandler(&stranger);
  EXPECT_TRUE(stranger.IsInUse());
}

// The limit belongs to the light side: 18 gives hit type 2 with a push of 40, and 18.5 gives hit
// type 4 with 1500. The damage amount passes through unchanged either way.
TEST_F(AreaDamage, AMeleeBlowIsLightUpTo18AndHeavyAbove) {
  struct Case {
    float damage;
    int expectedHit;
    float expectedPush;
  };
  const Case cases[] = {{5.0f, 2, 40.0f}, {18.0f, 2, 40.0f}, {18.5f, 4, 1500.0f}, {60.0f, 4, 1500.0f}};
  for (const Case& c : cases) {
    Victim attacker(0x2, mlVector3D(0, 0, 0));
    Victim victim(0x400, mlVector3D(0, 10, 0));
    gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(&attacker, c.damage);
    // The attack value and the melee type are set after reserving and before the first touch,
    // because they are copied into the details when a victim is struck.
    handler->SetAttackValue(2);
    handler->SetMeleeType(WT::MeleeType_ValcorStandardAttack);
    handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &victim));
    ASSERT_EQ(victim.hits.size(), 1u) << c.damage;
    const gmDamageDetails& d = victim.hits[0];
    EXPECT_EQ(d.hitType, c.expectedHit) << c.damage;
    EXPECT_EQ(d.pushStrength, c.expectedPush) << c.damage;
    EXPECT_EQ(d.amount, c.damage);
    EXPECT_EQ(d.attackValue, 2);
    EXPECT_EQ(d.weaponType, static_cast<int>(WT::MeleeType_ValcorStandardAttack));
    // A blow has no weapon object, so the weapon is null and the melee type travels in weaponType
    // instead.
    EXPECT_EQ(d.weapon, nullptr);
    EXPECT_EQ(d.attacker, &attacker);
    EXPECT_EQ(d.position.x, 0.5f) << "where the strike met it";
    // Towards the victim, lifted by 0.1 before normalising.
    const float n = std::sqrt(1.0f + 0.01f);
    // The victim is straight along +y, so the lifted vector is (0, 1, 0.1) with length sqrt(1.01),
    // giving about 0.995 and 0.0995.
    EXPECT_NEAR(d.direction.y, 1.0f / n, 1e-5f);
    EXPECT_NEAR(d.direction.z, 0.1f / n, 1e-5f);
    system.ReleaseMeleeCollisionHandler(handler);
  }
}

// The creature types of striker and victim decide. An enemy's blow passes over any other enemy, of
// his own type or not, while the robot's blow strikes them all. A spared creature is not put in
// the victim list, so it uses up none of the strike's places.
TEST_F(AreaDamage, AnEnemysBlowSparesTheEnemiesAndStrikesThePlayersSide) {
  struct Case {
    const char* what;
    std::uint64_t attacker, victim;
    bool struck;
  };
  const Case cases[] = {
      {"a light soldier's punch on the robot", 0x400, 0x2, true},
      {"a light soldier's punch on his squad's friend", 0x400, 0x400, false},
      {"a light soldier's punch on a sergeant", 0x400, 0x10000, false},
      {"a boss's blow on a soldier", 0x8000000, 0x400, false},
      {"the robot's blow on a soldier", 0x2, 0x400, true},
      {"the robot's blow on a boss", 0x2, 0x8000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Victim attacker(c.attacker, mlVector3D(0, 0, 0));
    Victim victim(c.victim, mlVector3D(1, 0, 0));
    gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(&attacker, 8.0f);
    // Through the victim's body and through one of its hit locations alike.
    gmHitLocationCollisionSubEntity arm(nullptr, nullptr, 0, 1.0f);
    // The event that carries this arm names the attacker as its owner. The victim has to be taken
    // from the sub-entity, or the strike would be dropped as one on the striker himself.
    arm.userData = &victim;
    handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmPlayerVSWorld, &victim));
    handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &attacker, &arm));
    // Two touches reach the handler, so a count of 1 also shows that the body and the hit location
    // are known as the same victim.
    ASSERT_EQ(victim.hits.size(), c.struck ? 1u : 0u);
    if (c.struck) EXPECT_EQ(victim.hits[0].amount, 8.0f);
    EXPECT_EQ(handler->GetVictim(0), c.struck ? &victim : nullptr) << "a spared creature takes no place in the list";
    system.ReleaseMeleeCollisionHandler(handler);
  }
  // A strike with no striker (lent without one) spares no one.
  Victim soldier(0x400, mlVector3D(1, 0, 0));
  // With a null attacker there is no side to compare, and the handler must not read a type through
  // the null pointer.
  gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(nullptr, 8.0f);
  handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &soldier));
  EXPECT_EQ(soldier.hits.size(), 1u);
}

// One strike has places for ten victims. The first round hits ten of the eleven and fills the
// list; the second finds those ten already listed and still no room for the last. The attacker's
// own touch comes first and must not take a place.
TEST_F(AreaDamage, AStrikeHitsEachVictimOnceNeverItsAttackerAndAtMostTen) {
  // The robot's strike: an enemy's would spare the soldiers.
  Victim attacker(0x2, mlVector3D(0, 0, 0));
  gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(&attacker, 10.0f);
  handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &attacker));
  EXPECT_TRUE(attacker.hits.empty());
  std::vector<std::unique_ptr<Victim>> crowd;
  for (int i = 0; i < 11; ++i) crowd.push_back(std::make_unique<Victim>(0x400, mlVector3D(1, float(i), 0)));
  for (int round = 0; round < 2; ++round)
    for (auto& victim : crowd)
      handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, victim.get()));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(crowd[i]->hits.size(), 1u) << i;
  EXPECT_TRUE(crowd[10]->hits.empty()) << "the strike's list is full";
  // A victim met through a hit location is the sub-entity's creature.
  gmMeleeAreaDamageCollisionHandler* next = system.ReserveMeleeCollisionHandler(&attacker, 10.0f);
  gmHitLocationCollisionSubEntity arm(nullptr, nullptr, 0, 1.0f);
  arm.userData = crowd[10].get();
  // The event's owner is the first victim but the arm belongs to the eleventh, and the arm wins:
  // the first stays at one hit.
  next->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, crowd[0].get(), &arm));
  EXPECT_EQ(crowd[10]->hits.size(), 1u);
  EXPECT_EQ(crowd[0]->hits.size(), 1u);
  // An idle handler strikes nothing; striker and victim at one point still give a unit direction.
  system.ReleaseMeleeCollisionHandler(next);
  // Releasing ends the strike at once, so contacts that still arrive for that handler do nothing.
  next->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, crowd[0].get()));
  EXPECT_EQ(crowd[0]->hits.size(), 1u);
  // Attacker and victim are both at the origin, so the offset between them is zero and dividing by
  // its length alone would give no finite direction.
  Victim onTop(0x400, mlVector3D(0, 0, 0));
  gmMeleeAreaDamageCollisionHandler* third = system.ReserveMeleeCollisionHandler(&attacker, 10.0f);
  third->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &onTop));
  ASSERT_EQ(onTop.hits.size(), 1u);
  EXPECT_TRUE(std::isfinite(onTop.hits[0].direction.x));
  EXPECT_NEAR(onTop.hits[0].direction.Magnitude(), 1.0f, 1e-5f);
}

// The limit of 2 is itself a miss: a victim 1.9 up is struck and one at 2.0 is not. It applies to
// this melee type, and the last case shows another type striking at 3.5.
TEST_F(AreaDamage, TheHeavySoldiersAttackMissesATargetTwoUnitsUp) {
  struct Case {
    float height;
    bool hit;
  };
  const Case cases[] = {{0.0f, true}, {1.9f, true}, {2.0f, false}, {3.5f, false}};
  for (const Case& c : cases) {
    Victim attacker(0x400, mlVector3D(0, 0, 0));
    // (Not a robot of the player's own: its height comes from the handler's measure.)
    Victim victim(0x2, mlVector3D(1, 0, c.height));
    gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(&attacker, 30.0f);
    handler->SetMeleeType(WT::MeleeType_HeavyGruntStandardAttack);
    handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &victim));
    ASSERT_EQ(victim.hits.size(), c.hit ? 1u : 0u) << c.height;
    if (c.hit) {
      // The unit direction towards the victim, lifted by a whole unit and normalised again.
      mlVector3D expected(1.0f, 0.0f, c.height);
      // At height 0 the result is (0.707, 0, 0.707). At 1.9 the first unit vector is (0.466, 0,
      // 0.885), lifted to (0.466, 0, 1.885), which normalises to about (0.240, 0, 0.971). The
      // first normalising matters: it makes the lift weigh the same at any distance.
      expected = expected * (1.0f / expected.Magnitude());
      expected.z += 1.0f;
      expected = expected * (1.0f / expected.Magnitude());
      EXPECT_NEAR(victim.hits[0].direction.x, expected.x, 1e-4f) << c.height;
      EXPECT_NEAR(victim.hits[0].direction.z, expected.z, 1e-4f) << c.height;
    }
    system.ReleaseMeleeCollisionHandler(handler);
  }
  // Another soldier's blow reaches as high as it likes.
  Victim attacker(0x400, mlVector3D(0, 0, 0));
  Victim high(0x2, mlVector3D(1, 0, 3.5f));
  gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(&attacker, 30.0f);
  // Same attacker type and damage as above, so the melee type alone lifts the height limit.
  handler->SetMeleeType(WT::MeleeType_MediumGruntStandardAttack);
  handler->ObjectCollisionHandler(Touch(gmCollisionMaterial::s_cmEnemyHitLocation, &high));
  EXPECT_EQ(high.hits.size(), 1u);
}

// Objects are not remembered during a strike, so each touch deals the full damage again, unlike a
// creature's. The push is 0 and the direction is fixed at +x.
TEST_F(AreaDamage, AMeleeBlowOnABackgroundObjectHasNoDirectionOrPushAndNoVictimList) {
  Victim attacker(0x2, mlVector3D(0, 0, 0));
  Object crate(mlVector3D(3, 0, 0));
  SceneCrate sceneCrate(mlVector3D(0, 3, 0));
  plCollisionMaterial background;
  background.typeAttributes = 0x1000;
  gmMeleeAreaDamageCollisionHandler* handler = system.ReserveMeleeCollisionHandler(&attacker, 25.0f);
  handler->ObjectCollisionHandler(Touch(&background, &crate));
  handler->ObjectCollisionHandler(Touch(&background, &crate));
  handler->SceneCollisionHandler(Touch(&background, &sceneCrate.object));
  ASSERT_EQ(crate.hits.size(), 2u) << "no victim list for objects";
  ASSERT_EQ(sceneCrate.hits.size(), 1u);
  // The two crates stand along +x and along +y from the attacker, so an equal direction for both
  // shows that it is not worked out from their places.
  for (const gmDamageDetails& d : {crate.hits[0], crate.hits[1], sceneCrate.hits[0]}) {
    EXPECT_EQ(d.amount, 25.0f);
    EXPECT_EQ(d.hitType, 4);
    EXPECT_EQ(d.pushStrength, 0.0f);
    EXPECT_EQ(d.direction.x, 1.0f);
    EXPECT_EQ(d.attacker, &attacker);
  }
  EXPECT_EQ(crate.hits[0].victim, &crate);
  // Idle, it strikes nothing.
  system.ReleaseMeleeCollisionHandler(handler);
  // Both the entity path and the scene path have to check that the handler is lent; the counts
  // stay where they were.
  handler->SceneCollisionHandler(Touch(&background, &sceneCrate.object));
  handler->ObjectCollisionHandler(Touch(&background, &crate));
  EXPECT_EQ(crate.hits.size(), 2u);
  EXPECT_EQ(sceneCrate.hits.size(), 1u);
}

}  // namespace areaDamageTest
