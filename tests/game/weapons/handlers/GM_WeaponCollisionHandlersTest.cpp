// The weapon collision handlers over the level's collision materials: a direct shot strikes one object per
// instant and never its firer, damages creatures (with the hit location struck) and gives world objects and
// plain shields incidental damage, then goes back to its pool; a reflection shield bounces it on with a
// ricochet and wears a riot shield down. An area shot explodes on creatures, shields and steep ground and
// bounces on at grazing angles. A charged shot deals its minimum directly and adds a blast that grows with the
// charge past its threshold.
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectChargeUp.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/explosions/GM_ExplosionObject.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/handlers/GM_WeaponDirectChargeUpCollisionHandler.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace weaponCollisionHandlersTest {

using WT = gmWeaponTypes;
using CM = gmCollisionMaterial;
using tsDamage::Victim;

// A motion that stays where it is put, heading along its X axis at a set speed, and keeps the impact forces it
// is given.
class Motion : public gmWeaponLogic2 {
 public:
  // Empty, so passing time never moves the shot: a test finds it exactly where Setup or a bounce
  // last placed it.
  void Update(float) override {}
  // Row 0 of the matrix is the X axis. Gun::Fire turns that axis onto the heading, so velocity and
  // facing are always the same vector, and a test can read the new direction after a bounce from
  // the matrix.
  mlVector3D GetVelocityNormalised() const override { return GetMatrix().row0; }
  float GetVelocityForce() const override { return speed; }
  bool CanRebound() const override { return canRebound; }
  // Kept rather than applied. One entry in `forces` is how the tests tell that a shot bounced.
  void SetImpactForce(mlVector3D force, float time) override { forces.push_back({force, time}); }

  struct Force {
    mlVector3D force;
    float time;
  };
  float speed = 1.0f;
  // When false, even a grazing area shot explodes instead of bouncing on.
  bool canRebound = true;
  std::vector<Force> forces;
};

// A projectile that counts its impacts and reports its charge.
class Projectile : public gmWeaponProjectileBase2 {
 public:
  // Events are copied into the lists, so they can be read after the handler has returned. World
  // and object impacts stay apart because which list grows is part of what is tested: a creature
  // struck directly adds to `object`, a plain shield or the scene to `world`.
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override { world.push_back(event); }
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override { object.push_back(event); }
  float GetCharge() const override { return charge; }

  std::vector<gmSurfaceImpactManager::ImpactEvent> world;
  std::vector<gmSurfaceImpactManager::ImpactEvent> object;
  // Full charge unless a test says otherwise. That is past the threshold of 0.5 used by
  // ChargedShot, so a hit with this default sets off a blast.
  float charge = 1.0f;
};

// A manager that keeps the impacts it is asked to start.
class Manager : public gmWeaponManagerBase2 {
 public:
  Manager(WT::HitType hit, WT::WeaponType type)
      : gmWeaponManagerBase2(hit, type, gmSurfaceImpactManager::ImpactType_Default) {}
  // A bounce off a reflection shield reports its impact here, with the event already moved off the
  // surface.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) override {
    impacts.push_back(event);
  }
  std::vector<gmSurfaceImpactManager::ImpactEvent> impacts;
};

// One gun of a manager with one pooled projectile (the player's vitrion material), owned by `owner`, its
// damage rated at 7.
class Gun {
 public:
  // A `rating` replaces the fixed damage of 7. It remains the caller's object and has to outlive
  // the gun.
  Gun(WT::WeaponType type, gmCreatureBase* owner, gmWeaponDamageAttribute* rating = nullptr)
      : manager(WT::HitType_Bullet, type) {
    attribute.damageAttribute = rating != nullptr ? rating : &damage;
    manager.Startup(&attribute, 0, 0);
    // A single weapon and, below, a single projectile, so what the manager hands out is known
    // beforehand and the free count alone tells where the shot is.
    manager.AddWeapon(new gmWeaponBase2);
    weapon = manager.ReserveWeapon();
    weapon->SetWeaponOwner(owner);
    projectile = new Projectile;
    motion = new Motion;
    projectile->SetLogic(motion);
    // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(projectile->CreateCollisionData("PlayerVitrionWeapon"));
    manager.AddProjectile(projectile);
  }
  ~Gun() {
    // The rating is a member of this gun or belongs to the test, so the attribute lets go of it
    // before anything is torn down.
    attribute.damageAttribute = nullptr;
    manager.Shutdown();
  }
  // The attribute points at `damage` and the manager was started with the address of `attribute`;
  // a copy would keep pointing into the first gun.
  Gun(const Gun&) = delete;
  Gun& operator=(const Gun&) = delete;

  // The projectile out of the pool, flying from `at` along `heading`.
  void Fire(const mlVector3D& at = mlVector3DZero, const mlVector3D& heading = mlVectorX) {
    // Also checks that the projectile was back in the pool: firing again while it is still in
    // flight fails here. The failure ends Fire only, and the calling test runs on.
    ASSERT_EQ(manager.ReserveProjectile(), projectile);
    projectile->SetWeapon(weapon);
    // The rotation takes +x onto `heading`, which makes row 0 of the motion's matrix the direction
    // of flight. After a hit, firing again also leaves the collision handler enabled.
    projectile->Setup(at, mlQuaternionFromVectorRotation(mlVectorX, heading));
  }
  // With one projectile in the pool, a free count of 0 means it is out and 1 means it was
  // reclaimed.
  bool InFlight() { return manager.GetFreeProjecitleCount(0) == 0; }

  tsDamage::FixedDamage damage;
  gmWeaponAttribute attribute;
  Manager manager;
  gmWeaponBase2* weapon = nullptr;
  Projectile* projectile = nullptr;
  Motion* motion = nullptr;
};

// The creature of a shield-carrying soldier (creature-type bit 0x800) on the soldier's body.
class ShieldSoldier : public Victim {
 public:
  // The body is linked, not copied, so the test can read from its own object the riot shield
  // health that the handler takes away.
  ShieldSoldier(gmActorBase* body, const mlVector3D& place) : Victim(0x800, place) { SetActor(body); }
};

// Stands in for the contact the collision system would report. The defaults suit a shot flying
// along +x: it meets a surface at x = 5 that faces straight back at it. `struck` is the object
// hit, null for bare scene, and `sub` is the hit location, if there is one.
plCollisionEvent Touch(plCollisionMaterial* material, void* struck, const mlVector3D& at = mlVector3D(5, 0, 1),
                       const mlVector3D& normal = mlVector3D(-1, 0, 0), plCollisionSubEntity* sub = nullptr) {
  plCollisionEvent event;
  event.material = material;
  event.userData = struck;
  event.position = at;
  event.normal = normal;
  event.subEntityThat = sub;
  // Comes back as the time of the impact force when the shot bounces. 0.25 is exact in binary, so
  // it can be compared with EXPECT_EQ.
  event.time = 0.25f;
  return event;
}

// Compares each component to within 1e-4, which leaves room for the rounding of directions scaled
// by 1/sqrt 2.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The level's collision (its materials), the area system, a game clock at 30 Hz, and the sound layer with the
// ricochet.
class Handlers : public ::testing::Test {
 protected:
  void SetUp() override {
    sound.Start(tsSoundListFile({{"Ricochet", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Ricochet"}}}));
    gmSoundSystem3::BeginFrame();
    // Comes before any test body because the cases name their materials through the CM pointers.
    // Tables of cases are therefore built inside the tests and not as statics.
    gmCollisionManager::Startup();
    areas.Startup(20, 10);
    time.SetTickDuration(1.0f / 30.0f);
    // A direct shot acts once per game instant, and the clock stands still between ticks, so a
    // test that needs another hit from the same shot has to tick first.
    time.Tick();
  }
  void TearDown() override {
    areas.Shutdown();
    gmCollisionManager::Shutdown();
    // The frame opened in SetUp is closed only if there is a device and it is still within a
    // frame.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }

  tsSoundGame sound;
  gmAreaDamageSystem areas;
  gmGameTime time;
  // Ten units behind the origin on the x axis, so a victim at (5, 0, 0) lies exactly along +x from
  // the firer.
  Victim owner{0x2, mlVector3D(-10, 0, 0)};
};

TEST_F(Handlers, AShotStrikingItsFirerDoesNothingAndFliesOn) {
  Gun direct(WT::WeaponType_MachineGun1, &owner);
  direct.Fire();
  Gun area(WT::WeaponType_RocketLauncher1, &owner);
  // Replaces the direct handler the projectile comes with. 0.5 is the rebound threshold, as in the
  // grazing-angle test below.
  area.projectile->SetCollisionHandler(new gmWeaponAreaCollisionHandler(area.projectile, 0.5f));
  area.Fire();
  for (Gun* gun : {&direct, &area}) {
    // The plain shield matters most: on any other object it takes damage from a direct shot and
    // sets off an area shot, so here only the struck object being the owner holds both back.
    for (plCollisionMaterial* material : {CM::s_cmPlayerVSWorld, CM::s_cmReflectionShield_Player, CM::s_cmShieldAll})
      gun->projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(material, &owner));
    EXPECT_TRUE(gun->InFlight());
    EXPECT_TRUE(gun->projectile->GetCollisionHandler()->IsEnabled());
    EXPECT_TRUE(gun->projectile->object.empty());
  }
  EXPECT_TRUE(owner.hits.empty());
  EXPECT_EQ(areas.GetLiveAreaCount(), 0);
}

TEST_F(Handlers, ADirectShotActsOnOneObjectPerGameInstant) {
  Gun gun(WT::WeaponType_MachineGun1, &owner);
  // The cast holds because no other handler has been set on this projectile. It is needed to read
  // the time of the last hit.
  auto* handler = static_cast<gmWeaponDirectCollisionHandler*>(gun.projectile->GetCollisionHandler());
  Victim first(0x400, mlVector3D(5, 0, 0)), second(0x400, mlVector3D(5, 1, 0));
  gun.Fire();
  handler->ObjectCollisionHandler(Touch(CM::s_cmEnemy, &first));
  ASSERT_EQ(first.hits.size(), 1u);
  EXPECT_FALSE(gun.InFlight()) << "reclaimed after the hit";
  EXPECT_FALSE(handler->IsEnabled());
  // The hit is stamped with the current game time. Until the clock moves past that stamp, the
  // handler lets further objects go by.
  EXPECT_EQ(handler->GetLastHitTime(), time.Get(0.0f));

  // Fired again within the same instant, the shot passes through what it meets.
  gun.Fire();
  // Makes sure that the missing hit below comes from the time stamp and not from a handler left
  // off by the first hit.
  ASSERT_TRUE(handler->IsEnabled());
  handler->ObjectCollisionHandler(Touch(CM::s_cmEnemy, &second));
  EXPECT_TRUE(second.hits.empty());
  EXPECT_TRUE(gun.InFlight());
  // One tick is enough: the same shot, still in flight, now strikes the object it has just passed
  // through.
  time.Tick();
  handler->ObjectCollisionHandler(Touch(CM::s_cmEnemy, &second));
  EXPECT_EQ(second.hits.size(), 1u);
  EXPECT_EQ(first.hits.size(), 1u);
}

TEST_F(Handlers, ADirectShotDamagesCreaturesAndGivesWorldObjectsAndPlainShieldsIncidentalDamage) {
  struct Case {
    const char* name;
    plCollisionMaterial* material;
    bool creature;  // the creature's record: the direction from the firer, the hit location struck
    // True when the impact is expected in the projectile's `object` list, false when in `world`.
    // Exactly one of the two lists grows.
    bool objectImpact;
  };
  const Case cases[] = {
      {"enemy body", CM::s_cmEnemy, true, true},
      {"enemy hit location", CM::s_cmEnemyHitLocation, true, true},
      {"sidekick", CM::s_cmSideKickVSWorld, true, true},
      {"player's car", CM::s_cmCarPhysicsPlayer, true, true},
      {"background incidental", CM::s_cmIncidentalBackground, false, false},
      {"warp gate", CM::s_cmWarpGate, false, false},
      {"shield of all weapons", CM::s_cmShieldAll, false, false},
      {"shield of all but missiles", CM::s_cmShieldNonMissile, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    time.Tick();
    Gun gun(WT::WeaponType_MachineGun1, &owner);
    gun.Fire();
    Victim struck(0x400, mlVector3D(5, 0, 0));
    // Passed with every material, though only a touch on the enemy hit location may carry its 0x10
    // into the damage record. The other creature materials must report body part 0.
    gmHitLocationCollisionSubEntity head(nullptr, nullptr, 0x10, 1.0f);
    gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(
        Touch(c.material, &struck, mlVector3D(5, 0, 1), mlVector3D(-1, 0, 0), &head));
    ASSERT_EQ(struck.hits.size(), 1u);
    const gmDamageDetails& hit = struck.hits[0];
    EXPECT_EQ(hit.amount, 7.0f);
    EXPECT_EQ(hit.attacker, &owner);
    EXPECT_EQ(hit.weapon, gun.weapon);
    EXPECT_EQ(hit.hitType, WT::HitType_Bullet);
    EXPECT_EQ(hit.weaponType, WT::WeaponType_MachineGun1);
    if (c.creature) {
      // The contact is at z = 1 but the direction has no z. A line from the firer to the contact
      // would be (15, 0, 1), about 0.066 in z once normalised, and would fail here.
      ExpectNear(hit.direction, mlVectorX, "from the firer at -10");
      EXPECT_EQ(hit.bodyPart, c.material == CM::s_cmEnemyHitLocation ? 0x10 : 0);
    }
    EXPECT_EQ(gun.projectile->object.size(), c.objectImpact ? 1u : 0u);
    EXPECT_EQ(gun.projectile->world.size(), c.objectImpact ? 0u : 1u);
    EXPECT_FALSE(gun.InFlight());
    EXPECT_EQ(gun.projectile->GetCollisionHelper()->entity, nullptr) << "collision off";
  }
}

TEST_F(Handlers, MaterialsNoMaskHoldsAndContactsWithoutAnObjectAreIgnored) {
  Gun gun(WT::WeaponType_MachineGun1, &owner);
  // The one shot serves for every touch below. It has to remain in flight, or a later touch would
  // be ignored merely because the shot was already spent.
  gun.Fire();
  Victim struck(0x400, mlVector3D(5, 0, 0));
  // The light soldier's body, the player's own hit locations and the player's reflection shield.
  for (plCollisionMaterial* material :
       {CM::s_cmEnemyLightGrunt, CM::s_cmPlayerHitLocation, CM::s_cmReflectionShield_Player})
    gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(material, &struck));
  // The enemy material does lead to a hit elsewhere, so only the null object can be what stops it.
  gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(CM::s_cmEnemy, nullptr));
  EXPECT_TRUE(struck.hits.empty());
  EXPECT_TRUE(gun.InFlight());
  // A disabled handler hears nothing.
  gun.projectile->DisableCollision();
  // Same material and a valid object, so nothing but the disabled collision keeps the victim
  // unharmed.
  gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(CM::s_cmEnemy, &struck));
  EXPECT_TRUE(struck.hits.empty());
}

TEST_F(Handlers, AReflectionShieldBouncesTheShotOnWithARicochetAndWearsARiotShieldDown) {
  gmActorMediumGrunt shieldBody;
  // 30 less the gun's rating of 7 leaves the 23 expected below.
  shieldBody.SetRiotShieldHealth(30.0f, nullptr);
  ShieldSoldier soldier(&shieldBody, mlVector3D(5, 0, 0));
  Gun gun(WT::WeaponType_MachineGun1, &owner);
  // Fired along +x and a little down onto a shield facing back up the path and tilted up.
  const mlVector3D heading = mlVector3D(1, 0, -1) * (1.0f / std::sqrt(2.0f));
  // From (0, 0, 5), going down as fast as it goes forward, the shot reaches z = 0 at x = 5, which
  // is the contact used below.
  gun.Fire(mlVector3D(0, 0, 5), heading);
  const mlVector3D contact(5, 0, 0);
  // With the normal along +z, the reflection only turns the sign of the heading's z.
  const mlVector3D normal(0, 0, 1);
  gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(
      Touch(CM::s_cmReflectionShield, &soldier, contact, normal));

  EXPECT_EQ(tsSoundGame::Voices("Ricochet"), 1);
  // The damage goes to the shield's health alone; the soldier behind it gets no record at all.
  EXPECT_TRUE(soldier.hits.empty()) << "the shield took the shot";
  EXPECT_FLOAT_EQ(shieldBody.GetRiotShieldHealth(), 23.0f) << "less the shot's 7";
  EXPECT_TRUE(gun.InFlight());
  EXPECT_TRUE(gun.projectile->GetCollisionHandler()->IsEnabled());
  ASSERT_EQ(gun.manager.impacts.size(), 1u);
  ExpectNear(gun.manager.impacts[0].position, contact + normal * 0.01f, "impact off the surface");
  // Reflected about the normal: (1, 0, -1)/sqrt 2 turns to (1, 0, 1)/sqrt 2, placed 2 along it.
  const mlVector3D reflected = mlVector3D(1, 0, 1) * (1.0f / std::sqrt(2.0f));
  // In numbers, (5, 0, 0) plus twice (0.707, 0, 0.707), about (6.414, 0, 1.414). That puts the
  // shot clear of the shield it has just met.
  ExpectNear(gun.motion->GetPosition(), contact + reflected * 2.0f, "placed past the contact");
  ExpectNear(gun.motion->GetMatrix().row0, reflected, "facing the new way");
  ASSERT_EQ(gun.motion->forces.size(), 1u);
  ExpectNear(gun.motion->forces[0].force, reflected, "the impact force");
  EXPECT_EQ(gun.motion->forces[0].time, 0.25f);

  // A spent shield stays at 0 and the shot still bounces.
  time.Tick();
  // 5 less 7 would be -2; the health stops at 0 instead of going negative.
  shieldBody.SetRiotShieldHealth(5.0f, nullptr);
  gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(
      Touch(CM::s_cmReflectionShield, &soldier, contact, normal));
  EXPECT_EQ(shieldBody.GetRiotShieldHealth(), 0.0f);
  EXPECT_TRUE(gun.InFlight());
}

// Needs no fixture: the record is built by a static method from its arguments, without collision,
// clock or projectile.
TEST(ReflectionRecord, PointsFromTheShotsOwnerToThePlayerOrKeepsItsDirectionWithoutAnOwner) {
  Victim player(0x2, mlVector3D(5, 0, 0));
  Victim owner(0x400, mlVector3D(5, -10, 0));
  struct Case {
    const char* name;
    gmCreatureBase* owner;
    mlVector3D direction;
  };
  const Case cases[] = {{"from its owner", &owner, mlVectorY}, {"without an owner", nullptr, mlVectorX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The owner at (5, -10, 0) and the player at (5, 0, 0) differ by (0, 10, 0), hence +y. The
    // contact is set off that line, so a direction taken towards it would show up as wrong.
    // Without an owner there is nothing to measure from, and +x is expected.
    const gmDamageDetails record =
        gmWeaponDirectCollisionHandler::ReflectionRecord(c.owner, &player, mlVector3D(4.5f, 0, 1));
    EXPECT_EQ(record.attacker, c.owner);
    EXPECT_EQ(record.victim, &player);
    EXPECT_EQ(record.weapon, nullptr);
    // The record tells of a reflected shot, so it names attacker and victim but carries no damage
    // and no weapon.
    EXPECT_EQ(record.amount, 0.0f);
    EXPECT_EQ(record.position.x, 4.5f);
    ExpectNear(record.direction, c.direction, "direction");
  }
}

TEST_F(Handlers, AShotWithoutAnOwnerBouncesOffThePlayersReflectionWithTheCompanionTold) {
  gxSceneNode scene;
  gmMorphonCreature player(0, scene, 0, mlVector3D(5, 0, 0), 0.0f, 1.0f);
  ASSERT_EQ(player.GetCreatureType(), 0x2u);
  gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  // This data is reached through a static call and outlives the fixture, which is why the test
  // clears it at the end.
  heliant->SetHeliant(0);
  heliant->AttachGizmite(3, std::uint64_t(1) << 20);
  // Without an ability in slot 3 the loop could pass with no companion there to be told.
  ASSERT_NE(player.GetGizmiteAbility(3), nullptr);
  // Both handlers must cope with a null owner when they meet the player's reflection.
  for (bool charged : {false, true}) {
    SCOPED_TRACE(charged ? "charged" : "direct");
    Gun gun(charged ? WT::WeaponType_MachineGun3 : WT::WeaponType_MachineGun1, nullptr);
    if (charged) gun.projectile->SetCollisionHandler(new gmWeaponDirectChargeUpCollisionHandler(gun.projectile));
    gun.Fire();
    gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(CM::s_cmReflectionShield, &player));
    EXPECT_TRUE(gun.InFlight());
    EXPECT_EQ(gun.motion->forces.size(), 1u) << "bounced";
  }
  heliant->ClearData();
}

TEST_F(Handlers, ADirectShotOnTheSceneTakesItsDamageToDestructibleObjectsAndIsReclaimed) {
  Gun gun(WT::WeaponType_MachineGun1, &owner);
  gun.Fire();
  gun.projectile->GetCollisionHandler()->SceneCollisionHandler(Touch(CM::s_cmIncidentalBackground, nullptr));
  EXPECT_FALSE(gun.InFlight());
  ASSERT_EQ(gun.projectile->world.size(), 1u);
  // The contact (5, 0, 1) moved by 0.01 along the normal (-1, 0, 0).
  ExpectNear(gun.projectile->world[0].position, mlVector3D(4.99f, 0, 1), "moved off the surface");
  EXPECT_EQ(gun.projectile->world[0].hitCode, 1) << "a direct hit's surface impact";
}

TEST_F(Handlers, AnAreaShotBouncesOnAtGrazingAnglesAndExplodesOnSteepOnes) {
  struct Case {
    const char* name;
    mlVector3D heading;  // onto ground whose normal is +z
    // The shot bounces while n.(-v) is below this. At 0.5 the grazing 0.1 bounces and the steep
    // 0.707 explodes; at 0 not even 0.1 is below it, so the shot never rebounds.
    float threshold;
    bool canRebound;
    bool explodes;
  };
  const float s = 1.0f / std::sqrt(2.0f);
  // n.(-v) is 0.1 for the grazing shot, 0.707 for the steep one.
  const mlVector3D grazing = mlVector3D(std::sqrt(0.99f), 0, -0.1f);
  const Case cases[] = {
      {"grazing", grazing, 0.5f, true, false},
      {"steep", mlVector3D(s, 0, -s), 0.5f, true, true},
      {"grazing, never rebounds", grazing, 0.0f, true, true},
      {"grazing, its motion cannot rebound", grazing, 0.5f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gun gun(WT::WeaponType_RocketLauncher1, &owner);
    gun.projectile->SetCollisionHandler(new gmWeaponAreaCollisionHandler(gun.projectile, c.threshold));
    gun.motion->canRebound = c.canRebound;
    gun.motion->speed = 0.5f;  // slower than the least rebound step
    gun.Fire(mlVector3D(0, 0, 1), c.heading);
    const mlVector3D contact(3, 0, 0);
    gun.projectile->GetCollisionHandler()->SceneCollisionHandler(
        Touch(CM::s_cmGenericWeapon, nullptr, contact, mlVectorZ));
    // An explosion shows as one live damage area. A bounce creates none.
    EXPECT_EQ(areas.GetLiveAreaCount(), c.explodes ? 1 : 0);
    EXPECT_EQ(gun.projectile->GetCollisionHandler()->IsEnabled(), !c.explodes);
    EXPECT_EQ(gun.projectile->object.size(), c.explodes ? 1u : 0u);
    // Unlike a direct shot, an area shot is not reclaimed by its handler. After exploding it is
    // still out of the pool, with its handler disabled.
    EXPECT_TRUE(gun.InFlight()) << "the family ends it";
    if (!c.explodes) {
      // Ground facing +z only flips the z of the heading, so the grazing shot leaves along about
      // (0.995, 0, 0.1).
      const mlVector3D r(c.heading.x, 0, -c.heading.z);
      const mlVector3D placed = gun.motion->GetPosition();
      ExpectNear(placed, contact + mlVectorZ + r * 2.0f, "a normal off the ground and 2.0 on");
      // `*` between two vectors is the dot product. The step along r gives 2.0 and the lift along
      // the normal adds r's z of 0.1, about 2.1 in all, even though the motion's speed is just
      // 0.5.
      EXPECT_GE((placed - contact) * r, 2.0f);
      ExpectNear(gun.motion->GetMatrix().row0, r, "facing the reflected way");
    }
    // The area system is shared by all the cases, and the next one counts from 0. The clean-up
    // also comes before the gun goes out of scope, while the projectile that the area refers to
    // still exists.
    areas.CleanupAfterCallbacks();
    areas.CleanupAfterCallbacks();
  }
}

TEST_F(Handlers, AnAreaShotExplodesOnCreaturesAndShieldsButNotOnBackgroundObjects) {
  struct Case {
    plCollisionMaterial* material;
    bool explodes;
  };
  const Case cases[] = {{CM::s_cmEnemy, true},
                        {CM::s_cmEnemyHitLocation, true},
                        {CM::s_cmShieldAll, true},
                        {CM::s_cmReflectionShield, true},
                        {CM::s_cmIncidentalBackground, false},
                        {CM::s_cmEnemyLightGrunt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material->name.c_str());
    Gun gun(WT::WeaponType_RocketLauncher1, &owner);
    gun.projectile->SetCollisionHandler(new gmWeaponAreaCollisionHandler(gun.projectile, 0.5f));
    gun.Fire();
    Victim struck(0x400, mlVector3D(5, 0, 0));
    gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(c.material, &struck));
    EXPECT_EQ(areas.GetLiveAreaCount(), c.explodes ? 1 : 0);
    if (c.explodes) {
      // The area keeps a pointer to the projectile that caused it, so the projectile has to stay
      // valid as long as the area lives.
      EXPECT_EQ(areas.GetAreaHandler(0)->GetProjectile(), gun.projectile);
      EXPECT_EQ(gun.projectile->GetCollisionHelper()->entity, nullptr);
    }
    EXPECT_TRUE(struck.hits.empty()) << "the area damages, in its own tick";
    areas.CleanupAfterCallbacks();
    areas.CleanupAfterCallbacks();
  }
}

// The charged shot with the type-2 explosions of a weapon system.
class ChargedShot : public Handlers {
 protected:
  void SetUp() override {
    // The base comes first, so that materials, areas and clock are ready before the explosions are
    // added.
    Handlers::SetUp();
    system = std::make_unique<gmWeaponSystem2>();
    explosions.Startup(nullptr, 0, 8);
    // The handler is never given the explosion manager directly; registering it under this type is
    // what lets a charged hit start a blast.
    system->SetWeaponManager(WT::WeaponType_ExplosionBlast, &explosions);
    charge.damageMin = 4.0f;
    charge.damageRange = 20.0f;
    // A charge of exactly this value gives no blast yet; it has to be greater.
    charge.explosionStartTime = 0.5f;
    charge.explosionRange = 6.0f;
  }
  void TearDown() override {
    // Unregistered before it shuts down, so the system never holds a manager that has already
    // stopped. The base's teardown runs last, in the reverse order of SetUp.
    system->SetWeaponManager(WT::WeaponType_ExplosionBlast, nullptr);
    explosions.Shutdown();
    system.reset();
    Handlers::TearDown();
  }
  // Null when no blast is live. It looks at the first active one only, so a test has to reclaim a
  // blast before it expects the next.
  gmExplosionObject* Blast() const {
    return static_cast<gmExplosionObject*>(explosions.GetProjectilePool()->GetFirstActiveProjectile());
  }

  std::unique_ptr<gmWeaponSystem2> system;
  gmExplosionManager explosions{WT::WeaponType_ExplosionBlast};
  gmWeaponDamageAttribute_DirectChargeUp charge;
};

TEST_F(ChargedShot, DealsItsMinimumDirectlyAndABlastThatGrowsWithTheChargePastItsThreshold) {
  struct Case {
    float charge;
    bool blast;
    float endRadius;
    float fullDamage;
  };
  // f = (c - 0.5) / 0.5: end 2 + 6 f, full damage 10 + 20 f².
  const Case cases[] = {
      {0.25f, false, 0, 0}, {0.5f, false, 0, 0}, {0.75f, true, 5.0f, 15.0f}, {1.0f, true, 8.0f, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charge);
    time.Tick();
    // The charge-up rating takes the place of the gun's fixed 7, so the direct hit deals
    // damageMin.
    Gun gun(WT::WeaponType_MachineGun3, &owner, &charge);
    gun.projectile->SetCollisionHandler(new gmWeaponDirectChargeUpCollisionHandler(gun.projectile));
    gun.projectile->charge = c.charge;
    gun.Fire();
    Victim struck(0x400, mlVector3D(5, 0, 0));
    gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(CM::s_cmEnemy, &struck, mlVector3D(5, 0, 1)));
    ASSERT_EQ(struck.hits.size(), 1u);
    EXPECT_EQ(struck.hits[0].amount, 4.0f) << "the minimum whatever the charge";
    ExpectNear(struck.hits[0].direction, mlVectorX, "from the firer");
    EXPECT_FALSE(gun.InFlight());
    gmExplosionObject* blast = Blast();
    // Fails on an unwanted blast as well as on a missing one, and being fatal it protects the
    // reads below.
    ASSERT_EQ(blast != nullptr, c.blast);
    if (blast != nullptr) {
      EXPECT_EQ(blast->GetStartRadius(), 2.0f);
      // At a charge of 0.75, f is 0.5: the radius is 2 + 6 * 0.5 = 5, and the full damage 10 + 20
      // * 0.25 = 15. The radius grows evenly with the charge, the damage with its square.
      EXPECT_FLOAT_EQ(blast->GetEndRadius(), c.endRadius);
      // Start radius and edge damage stay the same for every charge; only the end radius and the
      // full damage grow.
      EXPECT_EQ(blast->GetEdgeDamage(), 10.0f);
      EXPECT_FLOAT_EQ(blast->GetFullDamage(), c.fullDamage);
      EXPECT_EQ(blast->GetAttacker(), &owner);
      EXPECT_FALSE(blast->HasEffect());
      EXPECT_EQ(blast->GetIgnoreMask(), 0);
      ExpectNear(blast->GetCentre(), mlVector3D(5, 0, 1), "at the contact");
      // A blast left active would be found by the next case and taken for its own.
      explosions.ReclaimAllProjectile();
    }
  }
}

TEST_F(ChargedShot, IgnoresPlainShieldsAndBouncesOffReflectionShieldsWithoutDamage) {
  // The projectile keeps its default charge of 1, so any touch that counted as a hit would also
  // set off a blast.
  Gun gun(WT::WeaponType_MachineGun3, &owner, &charge);
  gun.projectile->SetCollisionHandler(new gmWeaponDirectChargeUpCollisionHandler(gun.projectile));
  gun.Fire();
  Victim struck(0x400, mlVector3D(5, 0, 0));
  // A plain direct shot is spent on these two shields, while the charged one passes through them.
  for (plCollisionMaterial* material : {CM::s_cmShieldAll, CM::s_cmShieldNonMissile})
    gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(material, &struck));
  EXPECT_TRUE(gun.InFlight());
  gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(CM::s_cmReflectionShield, &struck));
  EXPECT_TRUE(struck.hits.empty());
  EXPECT_TRUE(gun.InFlight());
  EXPECT_EQ(gun.motion->forces.size(), 1u) << "bounced";
  EXPECT_EQ(Blast(), nullptr);
  EXPECT_EQ(tsSoundGame::Voices("Ricochet"), 1);

  // A world object takes the minimum, and the blast goes off.
  Victim crate(0, mlVector3D(5, 0, 0));
  // No tick comes between these touches, so neither the ignored shields nor the bounce may use up
  // the shot's hit for this instant.
  gun.projectile->GetCollisionHandler()->ObjectCollisionHandler(Touch(CM::s_cmIncidentalBackground, &crate));
  ASSERT_EQ(crate.hits.size(), 1u);
  EXPECT_EQ(crate.hits[0].amount, 4.0f);
  EXPECT_NE(Blast(), nullptr);
  EXPECT_FALSE(gun.InFlight());
}

}  // namespace weaponCollisionHandlersTest
