// The beam ray over a real collision manager and scene: how it grows to its range, where walls, creatures
// and hit locations cut it, how it passes the firer's own body, and what it records of each.
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"

#include "collision/PL_CollisionHelper.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/logic/GM_WeaponLogic2_TractorBeam.h"
#include "tests/game/weapons/TS_BeamTargets.h"
#include "tests/game/weapons/TS_DamageVictims.h"

#include <gtest/gtest.h>

namespace beamRayTest {

constexpr unsigned int kBeamTypes = 0x68;
using tsBeam::kCreatureBits;
using tsBeam::kLimbBits;
using tsBeam::WallDatabase;

// A beam along +x from the origin, speed 200 and range 100 unless changed, among the targets.
struct Beam : tsBeam::Targets {
  explicit Beam(unsigned int types = kBeamTypes) : logic(types) {
    logic.SetCollisionHelper(&helper);
    logic.SetLogicAttribute(&attribute);
  }
  void SwitchOn(const mlVector3D& source = mlVector3DZero, const mlQuaternion& rotation = mlQuaternionIdentity) {
    logic.Init();
    logic.Init(source, rotation);
    logic.SetActive(true);
  }

  plCollisionHelper helper;
  gmWeaponLogicAttribute_Beam attribute;
  gmWeaponLogic2_BeamRay logic;
};

void ExpectAt(const mlVector3D& v, float x, float y = 0.0f, float z = 0.0f) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST(BeamRay, ConstructedAndSwitchedOnFromItsTuningWithNothingHit) {
  Beam b(0x8001068);
  EXPECT_EQ(b.logic.GetCollisionTypeMask(), 0x8001068u);
  EXPECT_EQ(b.logic.GetSceneResult().time, 2.0f);
  EXPECT_EQ(b.logic.GetLength(), 0.0f);
  ExpectAt(b.logic.GetTip(), 0.0f);
  EXPECT_EQ(b.logic.GetOwner(), nullptr);
  EXPECT_FALSE(b.logic.IsActive());

  b.attribute.speed = 75.0f;
  // A quarter turn about z: forward is +y.
  const mlQuaternion left(mlAxis::Z, 1.5707964f);
  b.SwitchOn(mlVector3D(1, 2, 3), left);
  EXPECT_EQ(b.logic.GetSpeed(), 75.0f);
  ExpectAt(b.logic.GetSource(), 1, 2, 3);
  ExpectAt(b.logic.GetTip(), 1, 2, 3);
  ExpectAt(b.logic.GetPosition(), 1, 2, 3);
  const mlVector3D forward = left.TransformVectorX();
  EXPECT_GT(forward.y, 0.99f);
  ExpectAt(b.logic.GetDirection(), forward.x, forward.y, forward.z);
  EXPECT_NEAR(b.logic.GetOrientation().z, left.z, 1e-6f);
  b.logic.Update(0.2f);
  const mlVector3D tip = mlVector3D(1, 2, 3) + forward * 15.0f;
  ExpectAt(b.logic.GetTip(), tip.x, tip.y, tip.z);
  ExpectAt(b.logic.GetPosition(), tip.x, tip.y, tip.z);
}

TEST(BeamRay, GrowsAtItsSpeedAndGoesInactiveTheFrameItReachesTheRange) {
  struct Case {
    float speed, travel, multiplier, dt;
    int framesToFull;
    float fullLength;
  };
  const Case cases[] = {
      {200.0f, 100.0f, 1.0f, 0.1f, 5, 100.0f},   // 0.5 s
      {200.0f, 100.0f, 1.0f, 0.125f, 4, 100.0f},  // exact steps
      {200.0f, 100.0f, 0.5f, 0.1f, 3, 50.0f},    // the range multiplier scales the reach
      {30.0f, 100.0f, 1.0f, 1.0f, 4, 100.0f},    // the last step is cut to the range
  };
  for (const Case& c : cases) {
    Beam b;
    b.attribute.speed = c.speed;
    b.attribute.maxTravelDistance = c.travel;
    b.attribute.SetWeaponRangeMultiplier(c.multiplier);
    b.SwitchOn();
    for (int frame = 1; frame <= c.framesToFull; ++frame) {
      b.logic.Update(c.dt);
      const bool full = frame == c.framesToFull;
      EXPECT_EQ(b.logic.IsActive(), !full) << c.speed << " frame " << frame;
      EXPECT_NEAR(b.logic.GetLength(), full ? c.fullLength : c.speed * c.dt * frame, 1e-3f) << c.speed;
      ExpectAt(b.logic.GetTip(), b.logic.GetLength());
      EXPECT_FALSE(b.logic.GetSceneResult().time < 1.0f);
      EXPECT_EQ(b.logic.GetHitEntity(), nullptr);
    }
    // Switched on again it stays at the range; the family keeps it alive.
    b.logic.SetActive(true);
    b.logic.Update(c.dt);
    EXPECT_EQ(b.logic.GetLength(), c.fullLength);
    EXPECT_FALSE(b.logic.IsActive());
  }
}

TEST(BeamRay, WithoutTuningHasNoReach) {
  Beam b;
  b.logic.SetLogicAttribute(nullptr);
  b.SwitchOn(mlVector3D(4, 0, 0));
  b.logic.Update(0.1f);
  EXPECT_EQ(b.logic.GetLength(), 0.0f);
  ExpectAt(b.logic.GetTip(), 4);
  EXPECT_FALSE(b.logic.IsActive());
}

TEST(BeamRay, AWallHoldsTheLengthWhereItStandsAndTheBeamGrowsFromThereEachFrame) {
  Beam b;
  WallDatabase* wall = b.Wall(30.0f);
  b.SwitchOn();
  const float expected[] = {20.0f, 30.0f, 30.0f, 30.0f, 30.0f, 30.0f};
  for (const float length : expected) {
    b.logic.Update(0.1f);
    EXPECT_NEAR(b.logic.GetLength(), length, 1e-4f);
    ExpectAt(b.logic.GetTip(), length);
    EXPECT_TRUE(b.logic.IsActive());
  }
  EXPECT_LT(b.logic.GetSceneResult().time, 1.0f);
  ExpectAt(b.logic.GetSceneResult().normal, -1);
  EXPECT_EQ(b.logic.GetSceneResult().material, wall->material);
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
  EXPECT_EQ(b.logic.GetHitMaterialType(), 0u);

  // The wall goes: the beam grows on from where it was held.
  wall->x = 1000.0f;
  b.logic.Update(0.1f);
  EXPECT_NEAR(b.logic.GetLength(), 50.0f, 1e-4f);
}

TEST(BeamRay, WithoutAnOwnerACreatureEndsTheBeamButDoesNotShortenIt) {
  Beam b;
  tsDamage::Victim grunt;
  plCollisionEntity* body = b.Body(20.0f, &grunt);
  b.SwitchOn();
  b.logic.Update(0.15f);  // 30 long, the creature at 20
  EXPECT_EQ(b.logic.GetHitEntity(), body);
  EXPECT_EQ(b.logic.GetHitSubEntity(), nullptr);
  EXPECT_EQ(b.logic.GetHitCreature(), &grunt);
  EXPECT_EQ(b.logic.GetHitMaterialType(), static_cast<unsigned>(kCreatureBits));
  EXPECT_NEAR(b.logic.GetHitDistance(), 20.0f, 1e-4f);
  ExpectAt(b.logic.GetTip(), 20);
  ExpectAt(b.logic.GetPosition(), 20);
  EXPECT_NEAR(b.logic.GetLength(), 30.0f, 1e-4f);
  // It still reaches its full range behind the creature, and ends there when it goes.
  b.logic.Update(0.5f);
  EXPECT_EQ(b.logic.GetLength(), 100.0f);
  EXPECT_FALSE(b.logic.IsActive());
  body->userData = nullptr;
  b.world.transforms.back()->SetTranslation(mlVector3D(0, 50, 0));
  body->Teleport();
  b.logic.Update(0.1f);
  EXPECT_EQ(b.logic.GetHitEntity(), nullptr);
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
  EXPECT_EQ(b.logic.GetHitMaterialType(), 0u);
  ExpectAt(b.logic.GetTip(), 100);
}

TEST(BeamRay, SeesOnlyTheCollisionTypesItWasGivenAndTheNearestOfThem) {
  Beam b(0x08);
  tsDamage::Victim near, far;
  b.Body(10.0f, &near, 0x40);  // not a type the beam tests
  plCollisionEntity* farBody = b.Body(25.0f, &far, 0x08);
  b.SwitchOn();
  b.logic.Update(0.2f);
  EXPECT_EQ(b.logic.GetHitEntity(), farBody);
  EXPECT_EQ(b.logic.GetHitCreature(), &far);
  EXPECT_NEAR(b.logic.GetHitDistance(), 25.0f, 1e-4f);
}

TEST(BeamRay, TheNearerOfAWallAndACreatureEndsTheBeam) {
  struct Case {
    float wall, creature;
    bool onCreature;
  };
  for (const Case c : {Case{30.0f, 20.0f, true}, Case{15.0f, 20.0f, false}}) {
    Beam b;
    b.Wall(c.wall);
    tsDamage::Victim grunt;
    b.Body(c.creature, &grunt);
    b.SwitchOn();
    b.logic.Update(0.25f);
    EXPECT_EQ(b.logic.GetHitCreature(), c.onCreature ? &grunt : nullptr) << c.wall;
    EXPECT_EQ(b.logic.GetSceneResult().time < 1.0f, !c.onCreature) << c.wall;
    ExpectAt(b.logic.GetTip(), c.onCreature ? c.creature : c.wall);
    EXPECT_NEAR(b.logic.GetLength(), c.onCreature ? 50.0f : c.wall, 1e-4f) << c.wall;
  }
}

TEST(BeamRay, AHitLocationGivesItsOwnMaterialAndCreature) {
  Beam b;
  tsDamage::Victim grunt, bodyOwner;
  // The body itself is of a type the beam does not test; only its hit location is.
  plCollisionEntity* body = b.Body(20.0f, &bodyOwner, 0x01);
  plCollisionSubEntity* head = b.Limb(body, 20.5f, &grunt);
  b.SwitchOn();
  b.logic.Update(0.25f);
  EXPECT_EQ(b.logic.GetHitSubEntity(), head);
  EXPECT_EQ(b.logic.GetHitCreature(), &grunt);
  EXPECT_EQ(b.logic.GetHitMaterialType(), static_cast<unsigned>(kLimbBits));
  ExpectAt(b.logic.GetTip(), 20.5f);
  // A hit location without a material records nothing, though the beam still stops on it.
  head->material = nullptr;
  b.logic.Update(0.1f);
  EXPECT_EQ(b.logic.GetHitSubEntity(), head);
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
  EXPECT_EQ(b.logic.GetHitMaterialType(), 0u);
  ExpectAt(b.logic.GetTip(), 20.5f);
}

TEST(BeamRay, PassesTheOwnersOwnBodyAndIsTestedAgainBeyondIt) {
  Beam b;
  tsDamage::Victim firer, grunt;
  // The firer's body before the muzzle is skipped by the line test; its hit location there is not.
  plCollisionEntity* own = b.Body(0.5f, &firer);
  b.Limb(own, 0.5f, &firer, 0.25f);
  b.logic.SetOwner(&firer);
  WallDatabase* wall = b.Wall(1000.0f);
  b.SwitchOn();
  b.logic.Update(0.5f);
  // Nothing beyond the owner: full length, nothing recorded.
  EXPECT_EQ(b.logic.GetLength(), 100.0f);
  ExpectAt(b.logic.GetTip(), 100);
  EXPECT_EQ(b.logic.GetHitEntity(), nullptr);
  EXPECT_EQ(b.logic.GetHitSubEntity(), nullptr);
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
  // The world is tested from just past the firer's hit location, 0.01 of the line beyond the touch.
  ASSERT_FALSE(wall->starts.empty());
  ExpectAt(wall->starts.back(), 0.5f + 0.01f * 100.0f);

  // A creature beyond the owner ends the beam where it stands.
  plCollisionEntity* body = b.Body(20.0f, &grunt);
  b.logic.SetActive(true);
  b.logic.Update(0.1f);
  EXPECT_EQ(b.logic.GetHitEntity(), body);
  EXPECT_EQ(b.logic.GetHitCreature(), &grunt);
  ExpectAt(b.logic.GetTip(), 20);
  EXPECT_NEAR(b.logic.GetHitDistance(), 20.0f, 1e-3f);

  // Reset forgets the owner: its hit location then ends the beam.
  b.logic.Reset();
  EXPECT_EQ(b.logic.GetOwner(), nullptr);
  EXPECT_FALSE(b.logic.IsActive());
  b.SwitchOn();
  b.logic.Update(0.1f);
  EXPECT_EQ(b.logic.GetHitCreature(), &firer);
  ExpectAt(b.logic.GetTip(), 0.5f);
}

TEST(BeamRay, WithAnOwnerPassesThroughOtherCreaturesButNotThroughTheWallBeforeThem) {
  Beam b;
  tsDamage::Victim firer, grunt;
  b.logic.SetOwner(&firer);
  plCollisionEntity* body = b.Body(20.0f, &grunt);
  WallDatabase* wall = b.Wall(60.0f);
  b.SwitchOn();
  b.logic.Update(0.25f);  // 50 long: the creature at 20 is passed and stays the hit
  EXPECT_EQ(b.logic.GetHitEntity(), body);
  EXPECT_EQ(b.logic.GetHitCreature(), &grunt);
  ExpectAt(b.logic.GetTip(), 50);
  EXPECT_NEAR(b.logic.GetHitDistance(), 50.0f, 1e-4f);
  b.logic.Update(0.25f);  // the wall at 60 stops it
  ExpectAt(b.logic.GetTip(), 60);
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
  // A wall in front of the creature stops the beam before it.
  wall->x = 10.0f;
  b.logic.Update(0.1f);
  ExpectAt(b.logic.GetTip(), 10);
  EXPECT_NEAR(b.logic.GetLength(), 10.0f, 1e-4f);
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
}

TEST(BeamRay, TestsTheWorldWithItsIgnoreBitAndLeavesTheMaskAsItFoundIt) {
  for (const int before : {0, 0x5, 0x200, 0x7fff}) {
    Beam b;
    WallDatabase* wall = b.Wall(30.0f);
    plCollisionScene::s_geometryIgnoreMask = before;
    b.SwitchOn();
    b.logic.Update(0.1f);
    b.logic.Update(0.1f);
    EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, before);
    ASSERT_EQ(wall->masks.size(), 2u);
    for (const int seen : wall->masks) EXPECT_EQ(seen, before | 0x200) << before;
    plCollisionScene::s_geometryIgnoreMask = 0;
  }
}

TEST(BeamRay, SetMovesTheSourceAndDirectionAndKeepsTheLength) {
  Beam b;
  b.SwitchOn();
  b.logic.Update(0.1f);
  b.logic.Set(mlVector3D(0, 5, 0), mlVector3D(0, 0, 1));
  EXPECT_NEAR(b.logic.GetLength(), 20.0f, 1e-4f);
  b.logic.Update(0.1f);
  ExpectAt(b.logic.GetTip(), 0, 5, 40);
  ExpectAt(b.logic.GetSource(), 0, 5, 0);
}

TEST(BeamRay, InitForgetsTheHitsOfTheLastShot) {
  Beam b;
  tsDamage::Victim grunt;
  b.Body(20.0f, &grunt);
  b.SwitchOn();
  b.logic.Update(0.2f);
  ASSERT_EQ(b.logic.GetHitCreature(), &grunt);
  b.logic.Init();
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
  EXPECT_EQ(b.logic.GetHitEntity(), nullptr);
  EXPECT_EQ(b.logic.GetHitMaterialType(), 0u);
  b.logic.Update(0.2f);
  b.logic.Init(mlVector3D(0, 9, 0), mlQuaternionIdentity);
  EXPECT_EQ(b.logic.GetHitCreature(), nullptr);
  EXPECT_EQ(b.logic.GetHitSubEntity(), nullptr);
  EXPECT_EQ(b.logic.GetLength(), 0.0f);
}

TEST(BeamRay, TheTractorBeamMovesAsABeamRay) {
  ts::CollisionWorld world;
  ts::CollisionSceneRun scene;
  plCollisionHelper helper;
  gmWeaponLogicAttribute_Beam attribute;
  gmWeaponLogic2_TractorBeam tractor(0x8001068);
  tractor.SetCollisionHelper(&helper);
  tractor.SetLogicAttribute(&attribute);
  gmWeaponLogic2_BeamRay& ray = tractor;
  ray.Init(mlVector3D(1, 0, 0), mlQuaternionIdentity);
  ray.SetActive(true);
  ray.Update(0.25f);
  ExpectAt(tractor.GetTip(), 51);
  EXPECT_EQ(tractor.GetCollisionTypeMask(), 0x8001068u);
  ray.Update(0.25f);
  EXPECT_FALSE(tractor.IsActive());
}

}  // namespace beamRayTest
