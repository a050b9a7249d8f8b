#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_CollisionSubEntity.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plCollisionEntitySceneTest {

constexpr int kFloorKind = plCollisionSceneFormat::kSceneTypeStrips;
constexpr int kWallKind = 0x02000000;

// A collision world and a scene with a floor at z = 0; a ball's material tests, reacts to and is pushed out
// of the floor's kind.
struct SceneFixture {
  SceneFixture() {
    floor = new ts::PlaneDatabase("Floor", kFloorKind);
    plCollisionScene::RegisterDatabase(floor);
    ball = world.Material("Ball", 1);
    ball->SetTestTypeMask(kFloorKind);
    ball->SetReactTypeMask(kFloorKind);
    ball->SetNormaliseTypeMask(kFloorKind);
    plCollisionManager::SetGravityAccelerationPerFrame(mlVector3DZero);
  }

  // A ball of radius 1 that swept this tick from `from` down to `to` (a body with the given velocity).
  plCollisionEntity* Ball(const mlVector3D& from, const mlVector3D& to, const mlVector3D& velocity, float mass = 2.0f) {
    plCollisionEntity* e = world.BodySphere(from, 1.0f, mass, velocity, ball);
    e->body->SetPosition(to);
    mlMatrix3x4 place = mlMatrix3x4Identity;
    place.row3 = to;
    e->modelPath->SetCurrentTransform(place, 1.0f);
    e->centreOfMass = from;
    return e;
  }

  static std::vector<const plCollisionEvent*> Events(const plCollisionEntity* e) {
    std::vector<const plCollisionEvent*> events;
    for (const plCollisionEvent* event = e->GetEvents(); event; event = event->GetNext()) events.push_back(event);
    return events;
  }

  ts::CollisionWorld world;
  ts::CollisionSceneRun scene;
  ts::PlaneDatabase* floor;
  plCollisionMaterial* ball;
};

TEST(CollisionEntitySceneTest, EntitiesThatTestNoSceneKindMakeNoQuery) {
  const struct {
    const char* what;
    void (*setup)(plCollisionEntity&, plCollisionMaterial&);
  } cases[] = {
      {"no scene kind in the test mask",
       [](plCollisionEntity&, plCollisionMaterial& m) { m.SetTestTypeMask(0x00FFFFFF); }},
      {"hidden", [](plCollisionEntity& e, plCollisionMaterial&) { e.SetVisible(false); }},
      {"immovable", [](plCollisionEntity& e, plCollisionMaterial&) { e.SetImmovable(true); }},
  };
  for (const auto& c : cases) {
    SceneFixture f;
    plCollisionEntity* e = f.Ball(mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, 0.5f), mlVector3D(0, 0, -1));
    c.setup(*e, *f.ball);
    e->SceneTest();
    EXPECT_EQ(f.floor->Queries(), 0) << c.what;
    EXPECT_EQ(e->GetEvents(), nullptr) << c.what;
  }
}

TEST(CollisionEntitySceneTest, AFallingBallStopsWithThisFramesGravityAndReboundsWithoutIt) {
  SceneFixture f;
  f.ball->SetRebound(0.25f);  // with the floor's 1.0: e = 0.5
  plCollisionManager::SetGravityAccelerationPerFrame(mlVector3D(0, 0, -0.05f));
  const mlVector3D velocity(0, 0, -0.2f);
  plCollisionEntity* e = f.Ball(mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, 0.5f), velocity);
  e->SceneTest();
  // Pass 1 hits and pushes, pass 2 finds nothing and ends the passes; then the end-position test.
  EXPECT_EQ(f.floor->collisionQueries, 2);
  EXPECT_TRUE(ts::VectorNear(e->body->GetPosition(), mlVector3D(0, 0, 1.0f), 1e-5f));
  EXPECT_NE(e->flags & plCollisionEntity::kFlagPushedOut, 0);
  const auto events = SceneFixture::Events(e);
  ASSERT_EQ(events.size(), 1u);
  // The impulse stops the whole approach, 2 x 0.2, and rebounds by e times the approach the body had
  // before gravity's -0.05 was added, 0.5 x 2 x 0.15: the ball leaves at e x 0.15, and this frame's gravity
  // does not bounce it.
  EXPECT_NEAR(events[0]->GetImpulse(), 2.0f * 0.2f + 0.5f * 2.0f * 0.15f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(events[0]->GetImpulseVector(), mlVector3D(0, 0, 0.55f), 1e-4f));
  EXPECT_EQ(events[0]->GetMaterial(), f.floor->material);
  EXPECT_TRUE(ts::VectorNear(e->body->GetVelocity(), velocity, 0.0f));
}

TEST(CollisionEntitySceneTest, WithoutABodyThePushComesWithAZeroImpulse) {
  SceneFixture f;
  plCollisionEntity* e = f.world.Sphere(mlVector3D(0, 0, 0.5f), 1.0f, f.ball);
  e->SceneTest();
  EXPECT_TRUE(ts::VectorNear(e->transform->GetTranslation(), mlVector3D(0, 0, 1.0f), 1e-5f));
  const auto events = SceneFixture::Events(e);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->GetImpulse(), 0.0f);
}

TEST(CollisionEntitySceneTest, AWedgedEntityMakesEveryPassThenTheEndPositionTest) {
  SceneFixture f;
  f.floor->alwaysHit = true;
  f.floor->intersectionTest = true;
  plCollisionScene::DeregisterDatabase(f.floor);
  plCollisionScene::RegisterDatabase(f.floor);  // again, now with its intersection test
  plCollisionManager::SetMaxSceneFacesPassCount(4);
  plCollisionEntity* e = f.Ball(mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, 0.5f), mlVector3DZero);
  e->SceneTest();
  EXPECT_EQ(f.floor->collisionQueries, 4);
  EXPECT_EQ(f.floor->intersectionQueries, 1);
  EXPECT_EQ(SceneFixture::Events(e).size(), 5u);
}

TEST(CollisionEntitySceneTest, SceneFiltersHoldOnlyDuringTheTest) {
  // A floor that notes the filters it is queried under.
  struct NotingFloor : ts::PlaneDatabase {
    NotingFloor() : ts::PlaneDatabase("Noting", kFloorKind) {}
    void GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path) override {
      ignore = plCollisionScene::s_geometryIgnoreMask;
      limit = plCollisionScene::s_maxCosAngleToUp;
      up = plCollisionScene::s_upVector;
      ts::PlaneDatabase::GetFirstCollision(result, path);
    }
    int ignore = 0;
    float limit = 0.0f;
    mlVector3D up = mlVector3DZero;
  };
  SceneFixture f;
  auto* noting = new NotingFloor;
  plCollisionScene::RegisterDatabase(noting);
  plCollisionScene::s_geometryIgnoreMask = 0x10;
  f.ball->geometryIgnoreMask = 0x3;
  f.ball->upAngleLimit = 0.5f;
  f.ball->flags |= plCollisionMaterial::kFlagUseEntityUpAxis;
  plCollisionEntity* e = f.world.Sphere(mlVector3D(0, 0, 5), 1.0f, f.ball);
  e->transform->SetRotation(mlQuaternion(mlVectorX, ts::kPi / 2));
  e->SceneTest();
  EXPECT_EQ(noting->ignore, 0x13);
  EXPECT_EQ(noting->limit, 0.5f);
  EXPECT_TRUE(ts::VectorNear(noting->up, e->GetMatrix().row2, 1e-6f));
  EXPECT_FALSE(ts::VectorNear(noting->up, mlVector3D(0, 0, 1), 1e-3f));
  EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0x10);
  EXPECT_EQ(plCollisionScene::s_maxCosAngleToUp, 1.01f);
  EXPECT_TRUE(ts::VectorNear(plCollisionScene::s_upVector, mlVector3D(0, 0, 1), 0.0f));
  plCollisionScene::s_geometryIgnoreMask = 0;
}

TEST(CollisionEntitySceneTest, SubEntitiesOnlyGivesSubEntityEventsForTheMaterialsTheyTest) {
  for (const bool subEntitiesTestTheFloor : {true, false}) {
    SceneFixture f;
    f.ball->flags |= plCollisionMaterial::kFlagSubEntitiesOnly;
    plCollisionMaterial* limb = f.world.Material("Limb", 2);
    limb->SetTestTypeMask(subEntitiesTestTheFloor ? kFloorKind : kWallKind);
    plCollisionEntity* e = f.Ball(mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, 0.5f), mlVector3D(0, 0, -0.2f));
    auto sub = std::make_unique<plCollisionSubEntity>();
    sub->material = limb;
    sub->modelPath.SetSourceModel(new plCollisionModelSphere(mlVector3DZero, 0.5f));
    mlMatrix3x4 place = mlMatrix3x4Identity;
    place.row3 = mlVector3D(0, 0, 0.2f);
    sub->modelPath.SetCurrentTransform(place, 1.0f);
    std::vector<plCollisionSubEntity*> subs{sub.get()};
    e->SetSubEntityArray(subs);
    e->SceneTest();
    const auto events = SceneFixture::Events(e);
    ASSERT_FALSE(events.empty()) << subEntitiesTestTheFloor;
    for (const plCollisionEvent* event : events) {
      EXPECT_EQ(event->GetSubEntityThis(), subEntitiesTestTheFloor ? sub.get() : nullptr);
    }
    // Only the entity's own response moves it.
    EXPECT_EQ(e->body->GetPosition().z > 0.9f, !subEntitiesTestTheFloor);
  }
}

// Bodies over flat strip ground at z = 0, stepped as their owner steps them at 30 ticks a second: one tick's
// gravity into each velocity (in units a second), each body's step, then one collision tick.
struct GroundFixture {
  GroundFixture() {
    EXPECT_NE(ts::LoadStripScene({ts::FlatStrip(-10, -10, 10, 10, 0, "Ground")}, {"Ground"}), nullptr);
    plCollisionManager::SetGravityAccelerationPerFrame(kGravityPerTick);
    material = world.Material("Crate", 1);
  }

  plCollisionEntity* Crate(const mlVector3D& at, float tilt, const mlVector3D& velocity) {
    const mlVector3D half(0.5f, 0.5f, 0.5f);
    const float moment = 1.0f / 6.0f;
    plCollisionEntity* e = world.Body(std::make_unique<plCollisionModelBox>(half * -1.0f, half), at, 1.0f,
                                      mlVector3D(moment, moment, moment), velocity, material);
    mlQuaternion turn;
    turn.SetRotationAxisAndAngle(mlVectorX, tilt);
    e->body->SetOrientation(turn);
    e->Teleport();
    return e;
  }

  void Tick() {
    for (auto& body : world.bodies) {
      body->SetVelocity(body->GetVelocity() + kGravityPerTick);
      body->Tick(1.0f / 30.0f);
    }
    plCollisionManager::Tick(1.0f / 30.0f);
  }

  static constexpr float kGravity = 0.98f;
  const mlVector3D kGravityPerTick{0, 0, -kGravity};
  ts::CollisionWorld world;
  ts::CollisionSceneRun scene;
  plCollisionMaterial* material;
};

TEST(CollisionEntitySceneTest, ACrateLandingFlatIsHeldAtTwoPointsAboutItsMiddleAndStops) {
  // Flat, spinning a little about the vertical, 0.02 above the ground and coming down 0.05 this tick.
  GroundFixture f;
  plCollisionEntity* e = f.Crate(mlVector3D(2, 3, 0.52f), 0.0f, mlVector3D(0, 0, -1.5f + GroundFixture::kGravity));
  auto& body = static_cast<plPhysicsDynamicBody&>(*e->body);
  body.SetAngularVelocity(mlVector3D(0, 0, 0.5f));
  f.Tick();
  const auto events = SceneFixture::Events(e);
  ASSERT_EQ(events.size(), 2u);
  // The two points lie either side of the point under the middle, and share the push evenly.
  const mlVector3D middle = (events[0]->GetPosition() + events[1]->GetPosition()) * 0.5f;
  EXPECT_TRUE(ts::VectorNear(middle, mlVector3D(2, 3, 0), 1e-3f));
  EXPECT_GT((events[0]->GetPosition() - events[1]->GetPosition()).Magnitude(), 0.5f);
  EXPECT_NEAR(events[0]->GetImpulse(), events[1]->GetImpulse(), 1e-5f);
  // The fall stops without a bounce (the approach before this tick's gravity, 0.52, comes back as less than
  // a tick's gravity), and friction at the two points slows its spin: half of it goes in one tick (only the
  // friction's lean, pushing at the bottom face, tips it a little).
  EXPECT_NEAR(body.GetVelocity().z, 0.0f, 1e-4f);
  EXPECT_LT(std::fabs(body.GetAngularVelocity().z), 0.25f);
  EXPECT_LT(std::hypot(body.GetAngularVelocity().x, body.GetAngularVelocity().y), 0.05f);
  for (int tick = 0; tick < 30; ++tick) f.Tick();
  EXPECT_LT(body.GetAngularVelocity().Magnitude(), 1e-3f);
  EXPECT_NEAR(body.GetPosition().z, 0.52f, 1e-3f);
}

TEST(CollisionEntitySceneTest, ACrateOnAnEdgeIsHeldAtThatEdgeAndTurnsOntoItsFace) {
  for (const float tilt : {0.3f, -0.3f}) {
    SCOPED_TRACE(tilt);
    GroundFixture f;
    // Its lowest edge 0.02 above the ground, coming down 0.05 this tick.
    const float lowest = 0.5f * (std::cos(tilt) + std::sin(std::fabs(tilt)));
    plCollisionEntity* e =
        f.Crate(mlVector3D(0, 0, lowest + 0.02f), tilt, mlVector3D(0, 0, -1.5f + GroundFixture::kGravity));
    const float upBefore = e->body->GetMatrix().row2.z;
    f.Tick();
    const auto events = SceneFixture::Events(e);
    ASSERT_EQ(events.size(), 1u);
    // Held at the lowest edge: on the side the crate leans to, half a diagonal's reach out.
    EXPECT_NEAR(events[0]->GetPosition().y, (tilt > 0 ? -1.0f : 1.0f) * 0.5f * (std::cos(tilt) - std::sin(0.3f)),
                0.02f);
    for (int tick = 0; tick < 10; ++tick) f.Tick();
    EXPECT_GT(e->body->GetMatrix().row2.z, upBefore);
  }
}

TEST(CollisionEntitySceneTest, ABodyComingToRestDoesNotBounceAFallingOneDoes) {
  struct Case {
    const char* name;
    float speed;  // down, this tick's gravity included
    float after;
  };
  // The ground's rebound 1 and the body's 0.5 give 0.707; the rebound answers the speed before this tick's
  // gravity, and only when one tick of gravity would not take it back.
  const float e = std::sqrt(0.5f);
  const Case cases[] = {{"settling", 1.1f, 0.0f}, {"landing", 10.0f, e * (10.0f - 0.98f)}};
  for (const Case& c : cases) {
    GroundFixture f;
    plCollisionEntity* s = f.world.BodySphere(mlVector3D(0, 0, 0.2f + 0.01f), 0.2f, 1.0f,
                                              mlVector3D(0, 0, GroundFixture::kGravity - c.speed), f.material);
    f.Tick();
    EXPECT_NEAR(s->body->GetVelocity().z, c.after, 1e-3f) << c.name;
  }
}

}  // namespace plCollisionEntitySceneTest
