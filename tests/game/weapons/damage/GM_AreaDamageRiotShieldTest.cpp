// The riot shield against area damage: the shield plate stands where the figure's "Shield" node is; a blast
// nearer the shield than any part of the soldier's body wears the shield down and deals nothing, while a blast
// that reaches a body part first (walking the hit locations in their order) is taken in full. The shield's own
// volume found first, a soldier with no body parts, and a spent shield are the edges.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "collision/PL_CollisionEvent.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_HitLocationFiles.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace riotShieldTest {

using tsHitLocation::Volume;
using WT = gmWeaponTypes;

// The shield soldier's body on a figure of the prototype, standing at the world's origin facing +X.
using ShieldBody = tsHitLocation::Body<gmActorMediumGrunt>;

// The creature of the shield soldier (creature-type bit 0x800), on its body.
class ShieldSoldier : public tsDamage::Victim {
 public:
  explicit ShieldSoldier(gmActorBase* body) : Victim(0x800) { SetActor(body); }
};

class RiotShield : public ::testing::Test {
 protected:
  void SetUp() override {
    gxSystem::Startup();
    gxSceneManager::Startup();
    dbDictionaryManager::Startup(true);
    gmCollisionManager::Startup();
    system.Startup(20, 10);
    root.Write("collision/HitLocation/hitlocation.tmd",
               tsHitLocation::ReadDataFile("collision/HitLocation/hitlocation.tmd"));
  }
  void TearDown() override {
    bodies.clear();
    system.Shutdown();
    gmCollisionManager::Shutdown();
    dbDictionaryManager::Shutdown();
    gxSceneManager::Shutdown();
    gxSystem::Shutdown();
  }
  // A figure with hips 1 up, a head 1.7 up and a plate held 0.6 ahead of the chest (or no plate).
  anAnimationPrototype& Figure(bool plate) {
    auto prototype = std::make_unique<anAnimationPrototype>();
    prototype->SetName("AnimProto_MediumGrunt");
    AddNode(*prototype, "Hips", mlVector3D(0, 0, 1));
    AddNode(*prototype, "Head", mlVector3D(0, 0, 1.7f));
    if (plate) AddNode(*prototype, "Shield", mlVector3D(0.6f, 0, 1.3f));
    prototype->EnsureNeutralData();
    prototypes.push_back(std::move(prototype));
    return *prototypes.back();
  }
  static void AddNode(anAnimationPrototype& prototype, const char* name, const mlVector3D& at) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetPosition(at);
    node->SetParent(&prototype, gxSceneNode::kLastChild);
  }
  // Each body's volumes under a key of its own: the manager keeps one loaded file per key.
  ShieldBody& Body(const std::vector<Volume>& volumes, bool plate = true) {
    const std::string key = "HitLocation_Shield" + std::to_string(bodies.size());
    root.Write("collision/HitLocation/" + key + ".tdb", tsHitLocation::HitLocationFile(volumes));
    bodies.push_back(std::make_unique<ShieldBody>(&Figure(plate), "MediumGrunt"));
    bodies.back()->Build(key.c_str());
    return *bodies.back();
  }
  // The blast of a rocket (7 damage) centred at `centre`, touching the soldier's container.
  void Blast(const mlVector3D& centre, ShieldSoldier& soldier) {
    tsDamage::Victim owner(0x2, mlVector3D(-30, 0, 0));
    tsDamage::Shot shot(WT::HitType_Explosion, WT::WeaponType_RocketLauncher1, &owner);
    system.RegisterAreaDamage(centre, 4.0f, &shot.projectile);
    plCollisionEvent event;
    event.material = gmCollisionMaterial::s_cmEnemyHitLocationContainer;
    event.userData = &soldier;
    system.GetAreaHandler(0)->ObjectCollisionHandler(event);
    system.CleanupAfterCallbacks();
    system.CleanupAfterCallbacks();
  }

  tsTempDataRoot root;
  gmAreaDamageSystem system;
  std::vector<std::unique_ptr<anAnimationPrototype>> prototypes;
  std::vector<std::unique_ptr<ShieldBody>> bodies;
};

// Body parts on the hips and head, and the plate's own volume a little ahead of the plate.
const Volume c_container{.name = "SubEntityContainer", .centre = "0 0 1", .radii = "2 0 0"};
const Volume c_hips{.name = "LowerBody", .node = "Hips", .radii = "0.2 0 0"};
const Volume c_head{.name = "Head", .node = "Head", .radii = "0.15 0 0"};
const Volume c_plate{.name = "Shield", .model = "Box", .node = "Shield", .centre = "0.1 0 0", .radii = "0.05 0.3 0.3"};

TEST_F(RiotShield, ThePlateStandsAtTheFiguresShieldNodeOrAtTheActorWithoutOne) {
  ShieldBody& held = Body({c_container, c_hips});
  held.SetPosition(mlVector3D(10, 5, 0));
  const mlVector3D plate = held.GetRiotShieldPosition();
  EXPECT_FLOAT_EQ(plate.x, 10.6f);
  EXPECT_FLOAT_EQ(plate.y, 5.0f);
  EXPECT_FLOAT_EQ(plate.z, 1.3f);

  ShieldBody& bare = Body({c_container, c_hips}, false);
  bare.SetPosition(mlVector3D(-3, 2, 1));
  const mlVector3D none = bare.GetRiotShieldPosition();
  EXPECT_FLOAT_EQ(none.x, -3.0f);
  EXPECT_FLOAT_EQ(none.y, 2.0f);
  EXPECT_FLOAT_EQ(none.z, 1.0f);
}

TEST_F(RiotShield, ABlastIsTakenByTheShieldUnlessABodyPartIsNearerThanThePlate) {
  struct Case {
    const char* what;
    std::vector<Volume> volumes;
    mlVector3D centre;
    float health;
    float damageTaken;
    float healthAfter;
  };
  const Case cases[] = {
      {"ahead of the plate: the shield takes it", {c_container, c_hips, c_head}, {3, 0, 1.3f}, 50, 0, 43},
      {"behind the soldier: the hips are nearer", {c_container, c_hips, c_head}, {-3, 0, 1.0f}, 50, 7, 50},
      {"above the head: the head is nearer", {c_container, c_hips, c_head}, {0, 0, 4}, 50, 7, 50},
      // The plate's own volume (a little ahead of the plate) is nearer than the plate and found first.
      {"ahead, the plate's volume first", {c_container, c_plate, c_hips, c_head}, {3, 0, 1.3f}, 50, 0, 43},
      // Just above the plate the head (0.92 off) is nearer than the plate (1.1); the plate's volume (1.105 off)
      // is not, though it comes first.
      {"above the plate: the head decides", {c_container, c_plate, c_head}, {0.6f, 0, 2.4f}, 50, 7, 50},
      // Above and ahead, the head (1.42 off) and the plate's volume (1.51) are both nearer than the plate (1.53):
      // the first of them in the file decides.
      {"the head first of two nearer", {c_container, c_head, c_plate}, {0.9f, 0, 2.8f}, 50, 7, 50},
      {"the plate's volume first of two nearer", {c_container, c_plate, c_head}, {0.9f, 0, 2.8f}, 50, 0, 43},
      {"no body parts: the shield covers all", {c_container}, {-3, 0, 1}, 50, 0, 43},
      {"a spent shield covers nothing", {c_container, c_hips, c_head}, {3, 0, 1.3f}, 0, 7, 0},
      {"the shield wears down to 0, not below", {c_container, c_hips, c_head}, {3, 0, 1.3f}, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShieldBody& body = Body(c.volumes);
    ShieldSoldier soldier(&body);
    body.SetRiotShieldHealth(c.health, nullptr);
    Blast(c.centre, soldier);
    ASSERT_EQ(soldier.hits.size(), 1u) << "the record reaches the soldier either way";
    EXPECT_FLOAT_EQ(soldier.hits[0].amount, c.damageTaken);
    EXPECT_FLOAT_EQ(body.GetRiotShieldHealth(), c.healthAfter);
  }
}

TEST_F(RiotShield, TheWalkReadsWhereTheBodyPartsStandNow) {
  ShieldBody& body = Body({c_container, c_hips});
  ShieldSoldier soldier(&body);
  body.SetRiotShieldHealth(50.0f, nullptr);
  // The soldier turned round: the plate faces -X, so a blast at -3 meets the plate before the hips.
  body.SetOrientation(mlQuaternion(mlVector3D(0, 0, 1), 3.14159265f));
  body.GetHitLocationCollision()->UpdateSubEntities();
  Blast(mlVector3D(-3, 0, 1.3f), soldier);
  ASSERT_EQ(soldier.hits.size(), 1u);
  EXPECT_FLOAT_EQ(soldier.hits[0].amount, 0.0f);
  EXPECT_FLOAT_EQ(body.GetRiotShieldHealth(), 43.0f);
  // Walked off to x 10, the hips are met from behind there.
  body.SetPosition(mlVector3D(10, 0, 0));
  body.GetHitLocationCollision()->UpdateSubEntities();
  Blast(mlVector3D(13, 0, 1.0f), soldier);
  ASSERT_EQ(soldier.hits.size(), 2u);
  EXPECT_FLOAT_EQ(soldier.hits[1].amount, 7.0f);
  EXPECT_FLOAT_EQ(body.GetRiotShieldHealth(), 43.0f);
}

}  // namespace riotShieldTest
