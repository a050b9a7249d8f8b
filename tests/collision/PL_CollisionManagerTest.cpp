/*
 * Checks the collision manager: its fixed pools of entities, events and materials, its tick, and
 * its line and swept-sphere queries. Most tests place spheres that overlap or will meet, run Tick,
 * and then read positions, velocities, events or handler counts. Within a tick a pair can be
 * tested in several passes, so many expected values depend on whether the first pass already
 * separated the pair. The manager's state is static and shared, so each test starts its own world.
 * Bodies are stepped by the test itself before each manager tick.
 */
#include "collision/PL_CollisionManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace plCollisionManagerTest {

// Counts the object contacts it hears of; may run an action on the first.
class CountingHandler : public plCollisionEntity_EventHandler {
 public:
  // The counter goes up before the action runs, and an empty action is skipped, so the same class
  // serves both for plain counting and for calling back into the manager during a tick.
  virtual ~CountingHandler() = default;
  void ObjectCollisionHandler(const plCollisionEvent&) override {
    ++objectContacts;
    if (onContact) onContact();
  }
  void NormalisationHandler() override { ++normalisations; }
  int objectContacts = 0;
  int normalisations = 0;
  std::function<void()> onContact;
};

TEST(CollisionManager, StartupHandsOutTheLastEntityAndTheFirstMaterialFirst) {
  ts::CollisionWorld world(1000, 1700, 1000, 80);
  // A reference to the live data, so the checks further down see later changes.
  const plCollisionManager::Data& d = plCollisionManager::s_data;
  EXPECT_EQ(d.pairPassCount, 2);
  EXPECT_EQ(d.maxSceneFacesPassCount, 2);
  EXPECT_EQ(d.frameCount, 0);
  EXPECT_TRUE(ts::VectorNear(d.gravityPerFrame, mlVector3D(0, 0, -0.3266667f), 0.0f));
  plCollisionMaterial* first = world.Material("Robot", 1);
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(first, &d.materialPool[0]);
  plCollisionEntity* entity = world.Sphere(mlVector3DZero, 1.0f, first);
  // Entities are handed out from the end of the pool, 999 and then 998 of 1000, while materials
  // start at index 0.
  EXPECT_EQ(entity - d.entityPool, 999);
  EXPECT_EQ(world.Sphere(mlVector3D(5, 0, 0), 1.0f, first) - d.entityPool, 998);
  // A second start while running changes nothing.
  plCollisionManager::Startup(10, 10, 10, 10);
  // Would be 10 if the second start had taken effect.
  EXPECT_EQ(d.maxEntities, 1000);
  EXPECT_EQ(plCollisionManager::GetActiveEntities().size(), 2u);
}

TEST(CollisionManager, EveryMaterialSlotCanBeUsed) {
  ts::CollisionWorld world(10, 10, 10, 80);
  // Names have to differ, since repeating one is fatal. Each new material takes the next index, up
  // to the last slot, 79.
  for (int i = 0; i < 80; ++i) {
    const plCollisionMaterial* m = world.Material("Material" + std::to_string(i), 1);
    ASSERT_EQ(m->index, i);
  }
  EXPECT_EQ(plCollisionManager::s_data.materialsUsed, 80);
  EXPECT_EQ(plCollisionManager::GetMaterial("Material79")->index, 79);
  // An unknown name gives null and is not an error.
  EXPECT_EQ(plCollisionManager::GetMaterial("Nothing"), nullptr);
}

TEST(CollisionManagerDeathTest, ExhaustedOrRepeatedResourcesAreFatal) {
  // The name alone decides: the second material has a different type value and is still refused.
  EXPECT_EXIT(
      {
        ts::CollisionWorld world(10, 10, 10, 80);
        world.Material("Robot", 1);
        world.Material("Robot", 2);
      },
      ::testing::ExitedWithCode(1), "plCollisionManager: a material is already named Robot");
  // The loop asks for 81 materials: 0 to 79 fill the pool and Material80 finds no slot.
  EXPECT_EXIT(
      {
        ts::CollisionWorld world(10, 10, 10, 80);
        for (int i = 0; i <= 80; ++i) world.Material("Material" + std::to_string(i), 1);
      },
      ::testing::ExitedWithCode(1), "plCollisionManager: no free material for Material80");
  // A different transform does not help; it is sharing the model path with a live entity that is
  // refused.
  EXPECT_EXIT(
      {
        ts::CollisionWorld world(10, 10, 10, 80);
        plCollisionEntity* e = world.Sphere(mlVector3DZero, 1.0f, world.Material("Robot", 1));
        mlTransform other;
        plCollisionManager::CreateCollisionEntity(&other, e->modelPath, e->material);
      },
      ::testing::ExitedWithCode(1), "plCollisionManager: a live entity already uses this model path");
}

TEST(CollisionManager, APathFreedThisTickCanBeReusedAndDestroysQueueOnce) {
  ts::CollisionWorld world(10, 10, 10, 80);
  plCollisionMaterial* m = world.Material("Robot", 1);
  plCollisionEntity* a = world.Sphere(mlVector3DZero, 1.0f, m);
  // The centres are 1.5 apart and the radii add up to 2, so the pair overlaps by 0.5 and the
  // handler is called.
  world.Sphere(mlVector3D(1.5f, 0, 0), 1.0f, m)->eventHandler = nullptr;
  CountingHandler handler;
  a->eventHandler = &handler;
  plCollisionEntity* replacement = nullptr;
  mlTransform place;
  handler.onContact = [&] {
    // The handler may be called again in a later pass or for the replacement; the destroying and
    // creating must happen once.
    if (replacement != nullptr) return;
    plCollisionManager::DestroyCollisionEntity(a);
    // Asking twice must queue the entity once, otherwise its slot would be released twice.
    plCollisionManager::DestroyCollisionEntity(a);
    // Allowed because the path's former user is already marked for destruction; with a live user
    // the same call is fatal. The old entity can still be read here, as its removal is deferred.
    replacement = plCollisionManager::CreateCollisionEntity(&place, a->modelPath, m);
  };
  plCollisionManager::Tick(1.0f);
  ASSERT_NE(replacement, nullptr);
  // The queue is emptied before Tick returns.
  EXPECT_EQ(plCollisionManager::s_data.deferredDestroyCount, 0);
  const auto& active = plCollisionManager::GetActiveEntities();
  EXPECT_EQ(active.size(), 2u);
  // The replacement may be given the old entity's slot. In that case the address appears once, as
  // the new entity; otherwise it must be gone from the list.
  EXPECT_EQ(std::count(active.begin(), active.end(), a), a == replacement ? 1 : 0);
  EXPECT_EQ(active.back(), replacement);
}

TEST(CollisionManagerDeathTest, TickFromAHandlerIsFatal) {
  // The overlapping pair makes the outer tick call the handler, and the tick started from there
  // must end the process.
  EXPECT_EXIT(
      {
        ts::CollisionWorld world(10, 10, 10, 80);
        plCollisionMaterial* m = world.Material("Robot", 1);
        plCollisionEntity* a = world.Sphere(mlVector3DZero, 1.0f, m);
        world.Sphere(mlVector3D(1.5f, 0, 0), 1.0f, m);
        CountingHandler handler;
        handler.onContact = [] { plCollisionManager::Tick(1.0f); };
        a->eventHandler = &handler;
        plCollisionManager::Tick(1.0f);
      },
      ::testing::ExitedWithCode(1), "plCollisionManager: Tick entered from inside a tick");
}

// A sphere of radius 1 swept from x = -3 to 0 into one resting at x = 1.5: first touch at 5/6 of the step,
// depth 0.01 + 0.5.
struct Overlap {
  // The normalise masks are set for each side, the react mask for both. A mask of -1 has every bit
  // set and accepts all kinds; 0 accepts none.
  explicit Overlap(ts::CollisionWorld& world, int normaliseA, int normaliseB, int react) {
    plCollisionMaterial* ma = world.Material("A", 1);
    plCollisionMaterial* mb = world.Material("B", 2);
    ma->SetNormaliseTypeMask(normaliseA);
    mb->SetNormaliseTypeMask(normaliseB);
    ma->SetReactTypeMask(react);
    mb->SetReactTypeMask(react);
    a = world.Sphere(mlVector3D(-3, 0, 0), 1.0f, ma);
    b = world.Sphere(mlVector3D(1.5f, 0, 0), 1.0f, mb);
    // Moved after creation, so the next tick sees a sweep of 3 units from x = -3. The spheres
    // touch when the centres are 2 apart, at x = -0.5, which is 2.5 / 3 = 5/6 of the way.
    a->transform->SetTranslation(mlVector3DZero);
  }
  plCollisionEntity* a;
  plCollisionEntity* b;
};

TEST(CollisionManager, SeparationSharesThePushByMass) {
  // The depth of 0.51 plus a further 0.01 of clearance, 0.52 in all.
  const float push = 0.51f + 0.01f;
  struct Case {
    const char* name;
    int normaliseA, normaliseB;
    float moveA, moveB;
  };
  // When both sides normalise, each moves 0.26 in opposite directions; when one does, it moves the
  // whole 0.52 and the other stays. Either way the centres end 2.02 apart, beyond the 2 at which
  // they touch, so a second pass adds nothing.
  const Case cases[] = {
      {"both normalise, equal masses", -1, -1, -push / 2, push / 2},
      {"only the first normalises", -1, 0, -push, 0.0f},
      {"only the second normalises", 0, -1, 0.0f, push},
  };
  for (const Case& c : cases) {
    ts::CollisionWorld world;
    Overlap o(world, c.normaliseA, c.normaliseB, -1);
    plCollisionManager::Tick(1.0f);
    EXPECT_NEAR(o.a->GetPosition().x, c.moveA, 1e-5f) << c.name;
    EXPECT_NEAR(o.b->GetPosition().x, 1.5f + c.moveB, 1e-5f) << c.name;
    // A push that has been applied must be cleared, or it would move the entity again later.
    EXPECT_TRUE(ts::VectorNear(o.a->pendingNormalisation, mlVector3DZero, 0.0f)) << c.name;
    // The flag marks the entities that were really moved, not everyone in the contact.
    EXPECT_EQ((o.a->flags & plCollisionEntity::kFlagPushedOut) != 0, c.moveA != 0.0f) << c.name;
  }
}

TEST(CollisionManager, SeparationFollowsTheDirectionScale) {
  ts::CollisionWorld world;
  Overlap o(world, -1, 0, -1);
  o.a->material->SetNormaliseDirectionScale(mlVector3D(0.5f, 1, 1));
  // Half the push, 0.52 x 0.5 = 0.26, leaves the spheres overlapping by 0.24. With a second pass
  // the entity could be pushed again, so the test allows one.
  plCollisionManager::SetPairPassCount(1);
  plCollisionManager::Tick(1.0f);
  EXPECT_NEAR(o.a->GetPosition().x, -0.26f, 1e-5f);
}

TEST(CollisionManager, APassWithoutReactionLeavesThePushesPending) {
  ts::CollisionWorld world;
  // Both sides would normalise, but neither reacts to the other.
  Overlap o(world, -1, -1, 0);
  CountingHandler handler;
  o.a->eventHandler = &handler;
  plCollisionManager::Tick(1.0f);
  EXPECT_EQ(o.a->GetPosition().x, 0.0f);
  EXPECT_EQ(o.b->GetPosition().x, 1.5f);
  // The shares are worked out and kept, 0.26 each way, but not applied. They are also not doubled
  // by another pass.
  EXPECT_NEAR(o.a->pendingNormalisation.x, -0.26f, 1e-5f);
  EXPECT_NEAR(o.b->pendingNormalisation.x, 0.26f, 1e-5f);
  EXPECT_EQ(handler.objectContacts, 1);
}

TEST(CollisionManager, EventsOfOneTickAreCountedAgainstThePool) {
  ts::CollisionWorld world(10, 10, 1000, 10);
  // Takes the whole pool of 1000 events; the next request gets null and is counted as dropped,
  // without being fatal.
  for (int i = 0; i < 1000; ++i) ASSERT_NE(plCollisionManager::GetNextFreeEvent(), nullptr);
  EXPECT_EQ(plCollisionManager::GetNextFreeEvent(), nullptr);
  EXPECT_EQ(plCollisionManager::s_data.eventsDropped, 1);
  plCollisionManager::Tick(1.0f);
  // A tick gives the events back, even when there are no entities, so the pool limits one tick and
  // not the whole run.
  EXPECT_EQ(plCollisionManager::s_data.eventsUsed, 0);
  EXPECT_NE(plCollisionManager::GetNextFreeEvent(), nullptr);
}

TEST(CollisionManager, ATriggerIsHeardOncePerTickAReactingPairOncePerPass) {
  ts::CollisionWorld world;
  plCollisionMaterial* trigger = world.Material("Trigger", 1);
  // The masks 1 and 2 match the type values given to the two materials, so triggers test triggers
  // and solids test solids.
  trigger->SetTestTypeMask(1);
  trigger->SetReactTypeMask(0);
  trigger->SetNormaliseTypeMask(0);
  plCollisionMaterial* solid = world.Material("Solid", 2);
  solid->SetTestTypeMask(2);
  // Without a push the solids still overlap in the second pass, which is why their handler hears
  // of the contact twice.
  solid->SetNormaliseTypeMask(0);
  plCollisionEntity* a = world.Sphere(mlVector3DZero, 1.0f, trigger);
  world.Sphere(mlVector3D(1.5f, 0, 0), 1.0f, trigger);
  // Far from the triggers, so the two pairs cannot mix.
  plCollisionEntity* c = world.Sphere(mlVector3D(20, 0, 0), 1.0f, solid);
  world.Sphere(mlVector3D(21.5f, 0, 0), 1.0f, solid);
  CountingHandler triggerHandler, solidHandler;
  a->eventHandler = &triggerHandler;
  c->eventHandler = &solidHandler;
  plCollisionManager::Tick(1.0f);
  int triggerEvents = 0;
  for (const plCollisionEvent* e = a->GetEvents(); e != nullptr; e = e->GetNext()) ++triggerEvents;
  // Each of the two passes adds an event to the list, although the trigger's handler is called
  // only once.
  EXPECT_EQ(triggerEvents, 2);
  EXPECT_EQ(triggerHandler.objectContacts, 1);
  EXPECT_EQ(solidHandler.objectContacts, 2);
  // The argument selects events by the type of the material that was touched; this entity touched
  // no solid.
  EXPECT_EQ(a->GetFirstEvent(1)->GetMaterial(), trigger);
  EXPECT_EQ(a->GetFirstEvent(2), nullptr);
}

TEST(CollisionManager, FirstContactOnlyMaterialsHearOnlyTheFirstPass) {
  ts::CollisionWorld world;
  plCollisionMaterial* m = world.Material("Solid", 1);
  // The pair is never pushed apart, so the contact lasts through both passes and into the second
  // tick.
  m->SetNormaliseTypeMask(0);
  m->flags |= plCollisionMaterial::kFlagFirstContactOnly;
  plCollisionEntity* a = world.Sphere(mlVector3DZero, 1.0f, m);
  world.Sphere(mlVector3D(1.5f, 0, 0), 1.0f, m);
  CountingHandler handler;
  a->eventHandler = &handler;
  plCollisionManager::Tick(1.0f);
  EXPECT_EQ(handler.objectContacts, 1);
  // The contact is still going on and is not a first one, so the count must stay at 1.
  plCollisionManager::Tick(1.0f);
  EXPECT_EQ(handler.objectContacts, 1);
}

TEST(CollisionManager, QueriesFindEntitiesByLineAndSweptSphere) {
  ts::CollisionWorld world;
  plCollisionMaterial* m = world.Material("Robot", 1);
  plCollisionEntity* near = world.Sphere(mlVector3D(5, 0, 0), 1.0f, m);
  plCollisionEntity* far = world.Sphere(mlVector3D(10, 0, 0), 1.0f, m);
  // Immovable and hidden entities must still be found by the queries.
  near->SetImmovable(true);
  near->SetVisible(false);
  plCollisionEntity* hit = nullptr;
  float t = 0.0f;
  ASSERT_TRUE(plCollisionManager::TestLine(hit, t, mlVector3DZero, mlVector3D(20, 0, 0), 1, nullptr, nullptr));
  EXPECT_EQ(hit, near);
  // The distance is a fraction of the line: the near sphere's surface is at x = 4, and 4 / 20 =
  // 0.2.
  EXPECT_NEAR(t, 0.2f, 1e-6f);
  // Any unique address would do as user data; passing the same one to the query makes it skip this
  // entity, as a caller would skip itself.
  near->userData = &world;
  ASSERT_TRUE(plCollisionManager::TestLine(hit, t, mlVector3DZero, mlVector3D(20, 0, 0), 1, &world, nullptr));
  EXPECT_EQ(hit, far);
  // The mask 2 does not match the material's type 1, so the line passes through both spheres.
  EXPECT_FALSE(plCollisionManager::TestLine(hit, t, mlVector3DZero, mlVector3D(20, 0, 0), 2, nullptr, nullptr));

  plCollisionEntity* found[2] = {};
  int count = 0;
  // Both spheres lie on the path, but there is room for one result, so the search must stop at 1
  // and not write past it.
  plCollisionManager::GetEntitiesInSweptSphere(found, count, 1, mlVector3DZero, mlVector3D(20, 0, 0), 0.5f, 0.5f, 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(found[0], near);
  // This path runs 3 away from both centres, more than the radii 0.5 + 1 = 1.5, so nothing is
  // found.
  plCollisionManager::GetEntitiesInSweptSphere(found, count, 2, mlVector3D(0, 3, 0), mlVector3D(20, 3, 0), 0.5f, 0.5f,
                                               1);
  EXPECT_EQ(count, 0);
}

// Two dynamic spheres of radius 1 meeting with no friction: momentum is kept, kinetic energy never grows and
// is kept whole at rebound 1.
TEST(CollisionManager, BodiesExchangeMomentumWithoutMakingEnergy) {
  struct Case {
    const char* name;
    float massB;
    float rebound;
    float offsetY;
  };
  // The sideways offset must stay below 2, the sum of the radii, for the spheres to meet at all;
  // 1.9 is barely a graze.
  const Case cases[] = {
      {"head-on 1:1 elastic", 1.0f, 1.0f, 0.0f},
      {"head-on 1:1 half", 1.0f, 0.5f, 0.0f},
      {"head-on 1:1 plastic", 1.0f, 0.0f, 0.0f},
      {"head-on 1:4 elastic", 4.0f, 1.0f, 0.0f},
      {"head-on 1:4 half", 4.0f, 0.5f, 0.0f},
      {"glancing 1:1 elastic", 1.0f, 1.0f, 1.2f},
      {"glancing 1:4 half", 4.0f, 0.5f, 1.2f},
      {"glancing 1:4 plastic", 4.0f, 0.0f, 1.0f},
      {"glancing 1:1 elastic, shallow", 1.0f, 1.0f, 1.9f},
  };
  for (const Case& c : cases) {
    ts::CollisionWorld world;
    plCollisionMaterial* m = world.Material("Ball", 1);
    // Friction would take energy out, and the elastic cases could not be expected to keep it.
    m->SetFriction(0.0f);
    m->SetRebound(c.rebound);
    const mlVector3D va(0.3f, 0, 0);
    const mlVector3D vb(-0.3f, 0, 0);
    // The gap between the surfaces is 8 and closes by 0.6 a tick, so a head-on pair meets in the
    // 14th tick, well within the 40 that are run.
    world.BodySphere(mlVector3D(-5, 0, 0), 1.0f, 1.0f, va, m);
    world.BodySphere(mlVector3D(5, c.offsetY, 0), 1.0f, c.massB, vb, m);
    plPhysicsDynamicBody& a = *world.bodies[0];
    plPhysicsDynamicBody& b = *world.bodies[1];
    // Captures the bodies by reference, so each call reads their current velocities.
    const auto momentum = [&] { return a.GetVelocity() * a.GetMass() + b.GetVelocity() * b.GetMass(); };
    const auto energy = [&] {
      return 0.5f *
             (a.GetMass() * a.GetVelocity().MagnitudeSquared() + b.GetMass() * b.GetVelocity().MagnitudeSquared());
    };
    const mlVector3D p0 = momentum();
    const float e0 = energy();
    float previous = e0;
    bool collided = false;
    for (int tick = 0; tick < 40; ++tick) {
      // The bodies move first; the manager's tick then finds the sweep and changes their
      // velocities.
      a.Tick(1.0f);
      b.Tick(1.0f);
      plCollisionManager::Tick(1.0f);
      ASSERT_TRUE(ts::VectorNear(momentum(), p0, 1e-4f)) << c.name << " tick " << tick;
      // Compared with the previous tick and not with the start, so energy lost in one tick cannot
      // hide a gain in a later one.
      ASSERT_LE(energy(), previous + 1e-5f) << c.name << " tick " << tick;
      previous = energy();
      // Nothing but a contact changes the velocity here, so an exact comparison is enough. Without
      // this check a pair that missed each other would pass.
      collided = collided || a.GetVelocity().x != va.x;
    }
    EXPECT_TRUE(collided) << c.name;
    // The impulse counts the bodies' turning about the contact point, found where they met within the tick,
    // while the push goes through the centres of mass where they end it: a grazing contact keeps a little
    // less than all of its energy.
    const float kept = c.offsetY > 1.5f ? 2e-2f : 1e-3f;
    if (c.rebound == 1.0f) {
      EXPECT_NEAR(energy(), e0, kept * e0) << c.name;
    }
    // Equal masses meeting head-on without loss swap their velocities.
    if (c.rebound == 1.0f && c.massB == 1.0f && c.offsetY == 0.0f) {
      EXPECT_TRUE(ts::VectorNear(a.GetVelocity(), vb, 1e-5f)) << c.name;
      EXPECT_TRUE(ts::VectorNear(b.GetVelocity(), va, 1e-5f)) << c.name;
    }
  }
}

TEST(CollisionManager, ACrateLandingOnACrateThatRestsOnTheGroundStopsOnIt) {
  // Crate 0 rests on strip ground at z = 0; crate 1 comes down on it off its middle, at 1.5 a tick after
  // this tick's gravity (velocities in units a second, 30 ticks a second). Crate 0 passes the push on to the
  // ground: it neither sinks nor moves, crate 1 takes the whole separation and stops on it, and neither
  // turns (crate 1 lands on a face and is held where one push stops both its fall and any turn).
  for (const float offset : {0.0f, 0.3f}) {
    SCOPED_TRACE(offset);
    // Declared before the world and therefore destroyed after it.
    ts::CollisionSceneRun scene;
    ts::CollisionWorld world;
    ASSERT_NE(ts::LoadStripScene({ts::FlatStrip(-10, -10, 10, 10, 0, "Ground")}, {"Ground"}), nullptr);
    const mlVector3D gravity(0, 0, -0.98f);
    plCollisionManager::SetGravityAccelerationPerFrame(gravity);
    plCollisionMaterial* crate = world.Material("Crate", 1);
    const mlVector3D half(0.5f, 0.5f, 0.5f);
    // The moment of a solid cube about its centre, mass x side squared / 6, with mass 1 and side
    // 1.
    const float moment = 1.0f / 6.0f;
    // The lower crate starts 0.02 above the ground. The upper one's bottom is at 1.05 and the
    // lower one's top at 1.02, a gap of 0.03.
    for (const mlVector3D& at : {mlVector3D(0, 0, 0.52f), mlVector3D(offset, 0, 1.55f)}) {
      world.Body(std::make_unique<plCollisionModelBox>(half * -1.0f, half), at, 1.0f,
                 mlVector3D(moment, moment, moment), mlVector3DZero, crate);
    }
    plPhysicsDynamicBody& below = *world.bodies[0];
    plPhysicsDynamicBody& above = *world.bodies[1];
    // Leaves out the gravity that the tick is about to add: -0.52 - 0.98 = -1.5. Over 1/30 of a
    // second that is a fall of 0.05, enough to cross the gap of 0.03.
    above.SetVelocity(mlVector3D(0, 0, -1.5f) - gravity);
    // The order matters: gravity goes into the velocity, the body moves with it, and the manager
    // then resolves the contacts that this caused.
    const auto tick = [&] {
      for (auto& body : world.bodies) {
        body->SetVelocity(body->GetVelocity() + gravity);
        body->Tick(1.0f / 30.0f);
      }
      plCollisionManager::Tick(1.0f / 30.0f);
    };
    tick();
    // Gravity alone would have carried the lower crate down by about 0.033, into the ground; it
    // must be back at its starting height in spite of the load.
    EXPECT_NEAR(below.GetPosition().z, 0.52f, 1e-3f);
    EXPECT_TRUE(ts::VectorNear(below.GetVelocity(), mlVector3DZero, 1e-4f));
    EXPECT_NEAR(above.GetVelocity().z, 0.0f, 1e-4f);
    // The crates are 1 high, so centres at least 1 apart mean that they do not overlap.
    EXPECT_GE(above.GetPosition().z - below.GetPosition().z, 1.0f - 1e-3f);
    EXPECT_TRUE(ts::VectorNear(below.GetAngularVelocity(), mlVector3DZero, 1e-5f));
    EXPECT_TRUE(ts::VectorNear(above.GetAngularVelocity(), mlVector3DZero, 1e-5f));
    // And so they stay.
    for (int i = 0; i < 60; ++i) tick();
    // Two seconds later, small errors in each tick would have added up to a visible sinking or
    // drifting.
    EXPECT_NEAR(below.GetPosition().z, 0.52f, 1e-3f);
    // The distance may vary a little more than the height above ground, by up to 0.011 either way.
    EXPECT_NEAR(above.GetPosition().z - below.GetPosition().z, 1.0f, 0.011f);
    EXPECT_LT(above.GetVelocity().Magnitude(), 1e-3f);
  }
}

}  // namespace plCollisionManagerTest
