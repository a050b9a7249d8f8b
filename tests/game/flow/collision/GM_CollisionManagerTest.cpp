// The game's collision set-up: the 65 materials in table order with their values, the shared hit-location
// pointer, creatures found through entities, gravity pulling down, the start-up and shutdown checks, and the
// ground plane under a point with and without ground.
#include "game/flow/collision/GM_CollisionManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Start-up makes the materials and fills the static pointers to them, so the tests in this fixture
// may use both straight away.
class CollisionManager : public ::testing::Test {
 protected:
  void SetUp() override { gmCollisionManager::Startup(); }
  void TearDown() override {
    // The check lets a test shut the collision down itself without making this second shutdown
    // fatal.
    if (gmCollisionManager::IsStartedUp()) gmCollisionManager::Shutdown();
  }
  // An unknown name gives null, so callers check the result before they read through it.
  static plCollisionMaterial* Named(const char* name) { return plCollisionManager::GetMaterial(name); }
};

TEST_F(CollisionManager, SixtyFiveMaterialsInTableOrder) {
  EXPECT_EQ(plCollisionManager::s_data.materialsUsed, 65);
  // The used list holds the newest first.
  std::vector<std::string> names;
  // Putting each name at the front while walking from newest to oldest restores the order of
  // creation, so names[i] can be compared with row i of the table.
  for (const plCollisionMaterial* m = plCollisionManager::s_data.usedMaterialList; m != nullptr; m = m->next)
    names.insert(names.begin(), m->name.c_str());
  // This has to stop the test when it fails, because the fixed indices below reach up to 63.
  ASSERT_EQ(names.size(), 65u);
  EXPECT_EQ(names.front(), "PlayerVSWorld");
  EXPECT_EQ(names[8], "EnemyHitLocation_Small");
  EXPECT_EQ(names[9], "EnemyHitLocation_Large");
  EXPECT_EQ(names[31], "Limb");
  EXPECT_EQ(names[63], "EcoTree");
  EXPECT_EQ(names.back(), "DestructableBarrier");
  // The index also goes into names, so the loop relies on the table having no more rows than there
  // are materials.
  for (int i = 0; i < gmCollisionMaterial::c_count; ++i) {
    SCOPED_TRACE(gmCollisionMaterial::c_table[i].name);
    EXPECT_EQ(names[static_cast<std::size_t>(i)], gmCollisionMaterial::c_table[i].name);
    // Every static but the shared hit-location one holds its own row's material.
    if (i != 8) {
      // The row holds a pointer to the static pointer, so one dereference gives the material that
      // start-up stored there. Row 8 shares its static with row 9, and the static holds row 9's
      // material.
      EXPECT_EQ(*gmCollisionMaterial::c_table[i].material, Named(gmCollisionMaterial::c_table[i].name));
    }
  }
  // Starting the collision starts the hit-location manager as well.
  EXPECT_TRUE(gmHitLocationManager::IsRunning());
}

TEST_F(CollisionManager, MaterialValuesAndDefaults) {
  // The fields follow the order of the checks below: the four type masks, the four floats, then
  // the surface, ignore and flag bits.
  struct Case {
    const char* name;
    int type, test, normalise, react;
    float mass, maxVelocity, friction, rebound;
    int surface, ignore, flags;
  };
  // Used in rows whose material has no maximum velocity. Zero would not do for that, since
  // EMPWeapon's maximum really is 0.0f.
  const float none = 3.4e37f;
  // The rows cover materials that differ in small ways as well as large ones. The first two are
  // alike except for the ignore mask, 0xC0400 against 0x2C0400, a single bit of 0x200000.
  const Case cases[] = {
      {"PlayerVSWorld", 0x1, 0x9011058, 0x9011058, 0x1018, 1.0f, none, 0.5f, 0.5f, 0, 0xC0400, 0x12},
      {"GlidingPlayerVSWorld", 0x1, 0x9011058, 0x9011058, 0x1018, 1.0f, none, 0.5f, 0.5f, 0, 0x2C0400, 0x12},
      {"Limb", 0x80, 0xD011000, 0xD011000, 0xD011000, 1.0f, none, 0.8f, 0.2f, 0, 0xC0400, 0x10},
      {"EnemyHitLocationContainer", 0x200060, 0, 0, 0, 5000.0f, none, 0.5f, 0.5f, 0, 0, 0x14},
      {"NormalisingHitLocationContainer", 0x8, 0x200, 0, 0, 5000.0f, none, 0.5f, 0.5f, 0, 0, 0x0},
      {"WorldNormaliser", 0x800000, 0xD011000, 0xD011000, 0, 0.0f, none, 0.5f, 0.5f, 0, 0, 0x10},
      {"EnemyJet", 0x20008, 0xD011000, 0xD010000, 0, 5000.0f, none, 0.5f, 0.5f, 0, 0xC0400, 0x10},
      {"CarPhysicsPlayer", 0x100, 0xD011058, 0xD011058, 0xD011058, 1.0f, none, 0.0f, 0.0f, 0, 0xC0400, 0x10},
      {"GenericWeapon", 0x800, 0x820116D, 0, 0, 1.0f, 450.0f, 0.5f, 0.5f, 0, 0x200, 0x10},
      {"EnemyVitrionWeapon", 0x400, 0xD79116D, 0, 0, 1.0f, 400.0f, 0.5f, 0.5f, 0, 0x200, 0x11},
      {"EMPWeapon", 0x800, 0x68, 0, 0, 1.0f, 0.0f, 0.5f, 0.5f, 0, 0x200, 0x11},
      {"IncidentalBackgroundBunker", 0x1000, 0, 0, 0, 1.0f, none, 0.1f, 0.0f, 0x8000820, 0, 0x10},
      {"IncidentalDebrisInitial", 0x4000, 0x5010000, 0x5010001, 0x5010001, 1.0f, 100.0f, 0.8f, 0.05f, 0, 0xC0400, 0x10},
      {"MovingPlatformBridge", 0x10000, 0, 0, 0, 1.0f, none, 0.5f, 0.5f, 0x8000000, 0, 0x10},
      {"WarpGate", 0x8000000, 0, 0, 0, 1.0f, none, 0.5f, 0.5f, 0x800, 0, 0x10},
      {"EcoTree", 0x1000000, 0, 0, 0, 1.0f, none, 0.5f, 0.5f, 0x100058, 0, 0x10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plCollisionMaterial* m = Named(c.name);
    // The test stops at an unknown name, as the checks below read through the pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->typeAttributes, c.type);
    EXPECT_EQ(m->testTypeMask, c.test);
    EXPECT_EQ(m->normaliseTypeMask, c.normalise);
    EXPECT_EQ(m->reactTypeMask, c.react);
    EXPECT_FLOAT_EQ(m->suggestedMass, c.mass);
    EXPECT_FLOAT_EQ(m->suggestedMaxVelocity, c.maxVelocity);
    EXPECT_FLOAT_EQ(m->friction, c.friction);
    EXPECT_FLOAT_EQ(m->rebound, c.rebound);
    EXPECT_EQ(m->surfaceType, c.surface);
    EXPECT_EQ(m->geometryIgnoreMask, c.ignore);
    EXPECT_EQ(m->flags, c.flags);
  }
}

// Two materials share one static pointer, and it ends up with the large one. The small one is
// registered all the same but has to be asked for by name.
TEST_F(CollisionManager, TheSmallHitLocationIsFoundByNameOnly) {
  plCollisionMaterial* small = Named(gmCollisionEntityName::c_strEnemyHitLocation_Small);
  ASSERT_NE(small, nullptr);
  EXPECT_NE(small, gmCollisionMaterial::s_cmEnemyHitLocation);
  EXPECT_EQ(gmCollisionMaterial::s_cmEnemyHitLocation, Named("EnemyHitLocation_Large"));
  // The type bits tell the two apart: 0x20 for the small one and 0x40 for the large. The
  // container's type in the table above, 0x200060, has both.
  EXPECT_EQ(small->typeAttributes, 0x20);
  EXPECT_EQ(gmCollisionMaterial::s_cmEnemyHitLocation->typeAttributes, 0x40);
  // The arc whip's name has no material of its own.
  EXPECT_EQ(Named(gmCollisionEntityName::c_strEnemyArcwhip), nullptr);
  // The destructible barrier's is struck as a world object, as the incidental background is.
  plCollisionMaterial* barrier = Named(gmCollisionEntityName::c_strDestructableBarrier);
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier, gmCollisionMaterial::s_cmDestructableBarrier);
  EXPECT_EQ(barrier->typeAttributes, gmCollisionMaterial::s_cmIncidentalBackground->typeAttributes);
}

// Height runs along z, so x and y stay at zero. The figure is an acceleration multiplied by the
// time step: with a step of 1/60 it would be -29.4 / 60 = -0.49.
TEST_F(CollisionManager, GravityPullsDownOnceStarted) {
  const mlVector3D g = plCollisionManager::GetGravityAccelerationPerFrame();
  EXPECT_EQ(g.x, 0.0f);
  EXPECT_EQ(g.y, 0.0f);
  EXPECT_FLOAT_EQ(g.z, -29.4f * utLocalisation::GetTimeStep());
  // With a time step of zero the comparison above would still hold, so the sign is checked
  // separately.
  EXPECT_LT(g.z, 0.0f);
}

// Whether an entity gives its creature depends on its material: the same user data is returned for
// some materials and withheld for others.
TEST_F(CollisionManager, OnlyCreatureMaterialsGiveTheirCreature) {
  struct Case {
    plCollisionMaterial* material;
    bool creature;
  };
  // Its address is what counts; the value is never read.
  int owner = 7;
  // The table is built inside the test because the static pointers it copies are filled by
  // start-up.
  const Case cases[] = {
      {gmCollisionMaterial::s_cmEnemy, true},
      {gmCollisionMaterial::s_cmEnemyLightGrunt, true},
      {gmCollisionMaterial::s_cmEnemyBoss, true},
      {gmCollisionMaterial::s_cmNormalisingEnemyHitLocationContainer, true},
      {gmCollisionMaterial::s_cmPlayerVSWorld, false},
      {gmCollisionMaterial::s_cmPlayerVitrionWeapon, false},
      {gmCollisionMaterial::s_cmEnemyMissileWeapon, false},
      {gmCollisionMaterial::s_cmShieldAll, false},
      {gmCollisionMaterial::s_cmReflectionShield, false},
      {gmCollisionMaterial::s_cmEnemyHitLocation, false},
      {plCollisionScene::CreateSceneMaterial("Rock"), false},
  };
  // The path keeps the ball's address and the entities are given the path's, so both are declared
  // outside the loop and outlive the entities.
  plCollisionModelSphere ball(mlVector3DZero, 0.5f);
  plCollisionModelPath path(&ball);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material->name.c_str());
    mlTransform place;
    plCollisionEntity* entity = plCollisionManager::CreateCollisionEntity(&place, &path, c.material);
    ASSERT_NE(entity, nullptr);
    // User data is set in all the cases, so a null result comes from the material and not from an
    // entity without an owner.
    entity->userData = &owner;
    EXPECT_EQ(gmCollisionManager::GetCreature(entity), c.creature ? &owner : nullptr);
    // The entity was created with the address of place, which goes out of scope at the end of this
    // pass, so it is destroyed first.
    plCollisionManager::DestroyCollisionEntity(entity);
  }
  // A null entity is accepted and has no creature.
  EXPECT_EQ(gmCollisionManager::GetCreature(nullptr), nullptr);
}

// This stands outside the fixture, whose own start-up would make the first Startup in the child
// fatal already and leave something running for the second check to stop.
TEST(CollisionManagerDeath, StartingTwiceOrStoppingUnstartedStops) {
  EXPECT_EXIT(
      {
        gmCollisionManager::Startup();
        gmCollisionManager::Startup();
      },
      ::testing::ExitedWithCode(1), "gmCollisionManager: started twice");
  EXPECT_EXIT(gmCollisionManager::Shutdown(), ::testing::ExitedWithCode(1), "shut down without start-up");
}

// Starting again must neither add to the old materials nor keep pointers to them: the count is 65
// again, not 130, and the static agrees with what the name finds.
TEST(CollisionManagerRestart, ALevelAfterAnotherMakesItsMaterialsAfresh) {
  gmCollisionManager::Startup();
  gmCollisionManager::Shutdown();
  EXPECT_FALSE(gmCollisionManager::IsStartedUp());
  EXPECT_EQ(gmCollisionSceneManager::GetInstance(), nullptr);
  EXPECT_FALSE(gmHitLocationManager::IsRunning());
  gmCollisionManager::Startup();
  EXPECT_EQ(plCollisionManager::s_data.materialsUsed, 65);
  EXPECT_EQ(gmCollisionMaterial::s_cmEcoTree, plCollisionManager::GetMaterial("EcoTree"));
  gmCollisionManager::Shutdown();
}

// The ground plane under points of a sloped strip, and where there is no ground at all.
TEST(CollisionGroundPlane, TheGroundUnderAPointAndNone) {
  // Rising 0.5 a unit along x, over x and y from 0 to 4.
  const std::string file =
      ts::WriteStripSceneFile({ts::Quad({0, 0, 0}, {0, 4, 0}, {4, 0, 2}, {4, 4, 2}, "Slope")}, {"Slope"}, true);
  // The collision starts before the scene is read, and the surface type is set after that, because
  // reading the scene is what makes the "Slope" material.
  gmCollisionManager::Startup();
  ts::ReadStripSceneFile(file, true);
  // No material database is used here, so the type is set by hand. 0x4 differs both from the 99
  // the variable starts with and from the 0 that means no surface.
  plCollisionScene::FindSceneMaterial("Slope")->surfaceType = 0x4;
  struct Case {
    mlVector3D point;
    float groundZ;
  };
  // The expected height is half of x: 0.5 at 1, 1.5 at 3 and 1.0 at 2. The last point lies 2 units
  // below the slope and still finds it, so the search does not begin at the point itself.
  const Case cases[] = {{{1.0f, 1.0f, 5.0f}, 0.5f}, {{3.0f, 2.5f, 10.0f}, 1.5f}, {{2.0f, 3.0f, -1.0f}, 1.0f}};
  for (const Case& c : cases) {
    mlVector3D position;
    mlVector4D plane;
    // A value no surface here has, so a result that was not written would show.
    unsigned int surface = 99;
    gmCollisionManager::CalculateGroundPlaneAndPosition(c.point, position, plane, nullptr, &surface);
    EXPECT_FLOAT_EQ(position.x, c.point.x);
    EXPECT_FLOAT_EQ(position.y, c.point.y);
    // The strips keep their corners in fixed point.
    EXPECT_NEAR(position.z, c.groundZ, 0.005f);
    // A rise of 0.5 per unit of x gives the direction (-0.5, 0, 1), whose length is the root of
    // 1.25, about 1.118. The unit normal is therefore about (-0.447, 0, 0.894).
    const float length = std::sqrt(1.0f + 0.25f);
    EXPECT_NEAR(plane.x, -0.5f / length, 0.002f);
    EXPECT_NEAR(plane.z, 1.0f / length, 0.002f);
    // The fourth component is the dot product of the normal with a point on the plane, so the
    // plane is n.p = w and not n.p + w = 0.
    EXPECT_NEAR(plane.w, plane.x * position.x + plane.y * position.y + plane.z * position.z, 1e-5f);
    EXPECT_EQ(surface, 0x4u);
  }
  // The slope has to go before the second half, which needs a collision set-up without ground.
  gmCollisionManager::Shutdown();

  // No height database: the point, an upward plane through it, no surface.
  gmCollisionManager::Startup();
  const mlVector3D point(3.0f, -2.0f, 7.5f);
  // The nines differ from all the expected results, so an output left unwritten fails its check.
  mlVector3D position(9.0f, 9.0f, 9.0f);
  mlVector4D plane(9.0f, 9.0f, 9.0f, 9.0f);
  unsigned int surface = 99;
  gmCollisionManager::CalculateGroundPlaneAndPosition(point, position, plane, nullptr, &surface);
  EXPECT_EQ(position.x, 3.0f);
  EXPECT_EQ(position.y, -2.0f);
  EXPECT_EQ(position.z, 7.5f);
  EXPECT_EQ(plane.x, 0.0f);
  EXPECT_EQ(plane.y, 0.0f);
  EXPECT_EQ(plane.z, 1.0f);
  // With the normal (0, 0, 1), w is the point's own height: 0 * 3 + 0 * -2 + 1 * 7.5.
  EXPECT_EQ(plane.w, 7.5f);
  EXPECT_EQ(surface, 0u);
  // The surface pointer is optional, and a caller that does not want the type passes null.
  gmCollisionManager::CalculateGroundPlaneAndPosition(point, position, plane, nullptr, nullptr);
  gmCollisionManager::Shutdown();
}

}  // namespace
