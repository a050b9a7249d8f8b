/*
 * Checks how a collision entity stores its events and what it does with them when it is updated.
 * Results built by hand go in through the entity's event-adding calls, so no sweep has to find a
 * contact; TickUpdate then turns them into pushes on the attached body or into a decision to put
 * it back at rest. The outcome is read from the event list, from a body that records its calls, or
 * from the entity's own fields. Each test starts a world before it creates anything, because the
 * materials and entities come from it.
 */
#include "collision/PL_CollisionEntity.h"

#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionResult.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

namespace plCollisionEntityTest {

// Sets the time and an upward normal and leaves the rest of the result as constructed, so the
// tests that use it differ only in what they pass alongside.
plCollisionResult At(float time) {
  plCollisionResult r;
  r.time = time;
  r.normal = mlVectorZ;
  return r;
}

TEST(CollisionEntity, EventsListInTimeOrderEqualTimesInArrival) {
  ts::CollisionWorld world;
  plCollisionMaterial* m = world.Material("Robot", 1);
  plCollisionEntity* e = world.Sphere(mlVector3DZero, 1.0f, m);
  plCollisionEntity* other = world.Sphere(mlVector3D(10, 0, 0), 1.0f, m);
  plCollisionEvent* first = e->GetEventObject(At(0.5f));
  plCollisionEvent* second = e->GetEventObject(At(0.2f));
  // Same time as the second event but added later, so it has to come after it: 0.2 (second), 0.2
  // (third), 0.5 (first).
  plCollisionEvent* third = e->GetEventObject(At(0.2f));
  const plCollisionEvent* order[] = {second, third, first};
  const plCollisionEvent* event = e->GetEvents();
  for (const plCollisionEvent* expected : order) {
    // Fatal on a mismatch, so a list that ends early is not followed through a null pointer on the
    // next line.
    ASSERT_EQ(event, expected);
    event = event->GetNext();
  }
  EXPECT_EQ(event, nullptr);
  // The earliest time so far, 0.1, puts this event at the head of the list, where the next two
  // checks look for it. Passing true reverses the normal: (0, 0, 1) is stored as (0, 0, -1).
  e->AddEventPair(At(0.1f), true, 1.0f, mlVectorX, other);
  EXPECT_EQ(e->GetEvents()->GetOtherEntity(), other);
  EXPECT_TRUE(ts::VectorNear(e->GetEvents()->GetNormal(), mlVector3D(0, 0, -1), 0.0f));
}

TEST(CollisionEntity, EveryContactPushesTheBodyAtItsOwnPoint) {
  // A body that records the pushes it is given, each with its point.
  struct Recorder : plPhysicsKinematicParticle {
    void ApplyForceAt(const mlVector3D& f, const mlVector3D& p) override {
      pushes.push_back(f);
      points.push_back(p);
    }
    // Only records the step. The body stays at (1, 2, 3), which the expected points below depend
    // on.
    void Integrate(float dt) override {
      step = dt;
      ++integrations;
    }
    std::vector<mlVector3D> pushes;
    std::vector<mlVector3D> points;
    float step = 0.0f;
    int integrations = 0;
  };
  ts::CollisionWorld world;
  plCollisionMaterial* m = world.Material("Robot", 1);
  plCollisionEntity* below = world.Sphere(mlVector3D(10, 0, 0), 1.0f, m);
  plCollisionEntity* above = world.Sphere(mlVector3D(20, 0, 0), 1.0f, m);
  Recorder body;
  body.SetPosition(mlVector3D(1, 2, 3));
  plCollisionModelPath* path = world.Path(std::make_unique<plCollisionModelSphere>(mlVector3DZero, 1.0f));
  plCollisionEntity* e = plCollisionManager::CreateCollisionEntity(&body, path, m);
  // A crate held by the one below and pressed by the one above, and touching the scene at an offset.
  e->AddEventPair(At(0.5f), false, 2.0f, mlVector3D(0, 0, 2), below);
  e->AddEventPair(At(0.6f), false, 1.0f, mlVector3D(0, 0, -1), above);
  e->AddEventScene(At(0.7f), 3.0f, mlVector3D(0, 0, 3), mlVector3D(0.5f, 0, -1));
  // Sub-entity events carry no impulse.
  e->AddEventPairSub(At(0.8f), false, nullptr, below, nullptr);
  e->TickUpdate();
  // Four events but three pushes: the sub-entity event adds none. Fatal, because the checks below
  // index the recorded pushes.
  ASSERT_EQ(body.pushes.size(), 3u);
  EXPECT_TRUE(ts::VectorNear(body.pushes[0], mlVector3D(0, 0, 2), 0.0f));
  EXPECT_TRUE(ts::VectorNear(body.pushes[1], mlVector3D(0, 0, -1), 0.0f));
  EXPECT_TRUE(ts::VectorNear(body.pushes[2], mlVector3D(0, 0, 3), 0.0f));
  // Pair contacts push through the centre of mass, a scene contact at its offset from it.
  EXPECT_TRUE(ts::VectorNear(body.points[0], mlVector3D(1, 2, 3), 0.0f));
  // The body's position plus the contact offset: (1, 2, 3) + (0.5, 0, -1) = (1.5, 2, 2).
  EXPECT_TRUE(ts::VectorNear(body.points[2], mlVector3D(1.5f, 2, 2), 0.0f));
  EXPECT_EQ(body.integrations, 1);
  EXPECT_EQ(body.step, 1.0f);
}

// A ball pushed out near its resting place is put back there only when what it touches holds it up: a
// contact under its centre; one off to its side (a slope), a wall, or none leaves it where it is.
TEST(CollisionEntity, ABodyPushedOutNearItsRestIsPutBackOnlyWhereItIsHeldUp) {
  // The contact point is given for a ball of radius 1 at the origin. A zero normal means that no
  // contact event is added.
  struct Case {
    const char* what;
    mlVector3D contact;
    mlVector3D normal;
    bool putBack;
  };
  // Unit length, as 0.36 + 0.64 = 1, so the slope's contact at minus the normal lies on the ball's
  // surface.
  const mlVector3D slope(0.6f, 0.0f, 0.8f);
  for (const Case& c : {Case{"on the ground", mlVector3D(0.05f, 0, -1), mlVectorZ, true},
                        Case{"on a slope", slope * -1.0f, slope, false},
                        Case{"against a wall", mlVector3D(-1, 0, 0), mlVectorX, false},
                        Case{"touching nothing", mlVector3DZero, mlVector3DZero, false}}) {
    SCOPED_TRACE(c.what);
    ts::CollisionWorld world;
    plCollisionMaterial* m = world.Material("Robot", 1);
    m->restPositionTolerance = 0.1f;
    plPhysicsKinematicParticle body;
    plCollisionModelPath* path = world.Path(std::make_unique<plCollisionModelSphere>(mlVector3DZero, 1.0f));
    plCollisionEntity* e = plCollisionManager::CreateCollisionEntity(&body, path, m);
    // Half the tolerance of 0.1 away from the rest position, so distance alone never rules out
    // putting it back.
    body.SetPosition(mlVector3D(0.05f, 0, 0));
    e->TickUpdate();
    EXPECT_EQ(body.GetPosition().x, 0.05f) << "not pushed out: not put back";
    // The rest position has only begun to follow the body: about 0.0045 of the 0.05 it moved. The
    // two values stay far enough apart for the last check to tell them from each other.
    EXPECT_NEAR(e->restPosition.x, 0.005f * 0.90909088f, 1e-7f);
    // Taken before the second update, since that update may move the rest position again.
    const float rest = e->restPosition.x;
    // Moves nothing, yet counts as being pushed out; without it the update above left the body in
    // place.
    e->Translate(mlVector3DZero);
    if (c.normal.MagnitudeSquared() > 0.0f) {
      plCollisionResult hit = At(0.5f);
      hit.point = c.contact;
      hit.normal = c.normal;
      e->AddEventScene(hit, 0.0f, mlVector3DZero, mlVector3DZero);
    }
    e->TickUpdate();
    EXPECT_EQ(body.GetPosition().x, c.putBack ? rest : 0.05f);
  }
}

TEST(CollisionEntity, VisibilityImmovabilityAndSubEntityUpdates) {
  ts::CollisionWorld world;
  plCollisionEntity* e = world.Sphere(mlVector3DZero, 1.0f, world.Material("Robot", 1));
  e->SetVisible(false);
  EXPECT_EQ(e->flags & 3, 3);
  e->SetVisible(true);
  EXPECT_EQ(e->flags & 3, 0);
  e->transform->SetTranslation(mlVector3D(4, 0, 0));
  // Fixing the entity poses its path at the transform's current place, hence x = 4.
  e->SetImmovable(true);
  EXPECT_EQ(e->modelPath->GetModelT0()->GetCenter().x, 4.0f);
  e->transform->SetTranslation(mlVector3D(8, 0, 0));
  // Already immovable, so the call does not pose the path again: the model stays at 4 although the
  // transform is at 8. The tick below does not move it either.
  e->SetImmovable(true);
  EXPECT_EQ(e->modelPath->GetModelT1()->GetCenter().x, 4.0f);
  plCollisionManager::Tick(1.0f);
  EXPECT_EQ(e->modelPath->GetModelT1()->GetCenter().x, 4.0f);

  struct Handler : plCollisionEntity_EventHandler {
    virtual ~Handler() = default;
    void DoUpdateSubEntities() override { ++updates; }
    int updates = 0;
  } handler;
  handler.UpdateSubEntities();
  // A second request within the same tick is ignored; after the manager has ticked, the next one
  // runs the update again.
  handler.UpdateSubEntities();
  EXPECT_EQ(handler.updates, 1);
  plCollisionManager::Tick(1.0f);
  handler.UpdateSubEntities();
  EXPECT_EQ(handler.updates, 2);
}

}  // namespace plCollisionEntityTest
