// The destruction logics of the in-game scene: a demolished prop's pieces (how many, which keep colliding,
// how hard they fly), the pieces' life and end, crumbling, and building rubble.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_Physics.h"
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/world/incidental/GM_DestructoTweakers.h"
#include "game/world/incidental/GM_IncidentalSceneInGame.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "tests/support/TS_IncidentalScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// The shared generator's word, held here so that every draw can be repeated.
std::uint32_t g_seed = 1234;
// SetRandomSeedWord takes this function, so random draws work on g_seed. A test that puts the same
// number there before two hits gets the same launch from both.
std::uint32_t* SeedWord() { return &g_seed; }

// A whole collision manager and in-game scene are built for each test. SetUp and TearDown must
// stay repeatable as a pair, because one test calls them itself between its cases.
class IncidentalDestruction : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager has to be up before the materials are created and before the scene starts.
    plCollisionManager::Startup(256, 64, 256, gmCollisionMaterial::c_count + 4);
    gmCollisionMaterial::CreateAll();
    utLocalisation_ResetForTesting();
    SetRandomSeedWord(&SeedWord);
    g_seed = 1234;
    scene = std::make_unique<gmIncidentalSceneInGame>();
    scene->Startup();
  }
  void TearDown() override {
    // The scene is shut down and destroyed while the collision manager still exists, because its
    // records hold collision entities. The manager goes last.
    scene->Shutdown();
    scene.reset();
    SetRandomSeedWord(nullptr);
    utLocalisation_ResetForTesting();
    plCollisionManager::Shutdown();
  }

  // "Crate": a box, mass 2, and (with pieces above 0) one alternative model of that many children, each a
  // hair apart along x.
  void AddCrate(int pieces) {
    // The crate is given no main model, so with pieces at 0 there is nothing to split and a
    // demolished crate flies as one piece.
    gmIncidentalPrototype p;
    p.name = "Crate";
    p.collisionModel = new plCollisionModelBox(mlVector3D(-0.5f, -0.5f, 0.0f), mlVector3D(0.5f, 0.5f, 1.0f));
    p.mass = 2.0f;
    p.bounds.lower = mlVector3D(-0.5f, -0.5f, 0.0f);
    p.bounds.upper = mlVector3D(0.5f, 0.5f, 1.0f);
    if (pieces > 0) {
      auto* broken = new gxSceneNode;
      for (int i = 0; i < pieces; ++i) {
        auto* child = new gxSceneNode;
        child->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.1f * i, 0.0f, 0.5f), 1.0f));
        // Adding at the end keeps the children in the order of i: with 3 pieces they stand at x 0,
        // 0.1 and 0.2, at half the crate's height.
        child->SetParent(broken, gxSceneNode::kLastChild);
      }
      p.alternativeScenes[0] = broken;
      p.alternativeSceneCount = 1;
    }
    scene->AddPrototype(p);
  }

  // A gathered crate at (10, 0, 0): cull "Normal", collision `logic`.
  gmIncidentalObject& Crate(const char* logic) {
    // The first argument asks for a body, the second lets the array of records grow. The crate
    // takes no body, so it stands at its transform, and its pieces take their mass from the
    // prototype. Prototype and place are set before the reaction logic is applied, because
    // applying it gives the record its collision entity.
    gmIncidentalObject* record = scene->CreateObject(false, true);
    record->prototypeIndex = 0;
    record->transform.SetTranslation(mlVector3D(10.0f, 0.0f, 0.0f));
    gmIncidentalUtil::ApplyCullLogic(*record, *scene, "Normal", true);
    gmIncidentalUtil::ApplyReactionLogic(*record, *scene, gmIncidentalEvent_Collision, logic, true);
    return *record;
  }

  // A hit by another entity (the crate's own stands in) of the impulse.
  plCollisionEvent Hit(const gmIncidentalObject& crate, float impulse) {
    // The other entity must be set, since an event without one counts as a hit by the scenery and
    // breaks nothing. The contact lies in the middle of the crate's +y face: the box reaches from
    // -0.5 to 0.5 in y around (10, 0, 0). Pieces that start at y 0 are therefore pushed towards
    // -y.
    plCollisionEvent event;
    event.otherEntity = crate.collisionEntity;
    event.impulse = impulse;
    event.position = mlVector3D(10.0f, 0.5f, 0.5f);
    return event;
  }

  // Runs the record's collision logic directly, without queuing the event on the entity or running
  // a scene update, so no count or body moves on in between.
  void Collide(gmIncidentalObject& record, const plCollisionEvent& event) {
    scene->LogicSet().CollisionLogic(record.reactionLogic[gmIncidentalEvent_Collision])->Execute(record, *scene, event);
  }

  // The live records other than `except`.
  std::vector<gmIncidentalObject*> Pieces() {
    // Counts each active record, an unbroken crate included, so a crate that survives its hit
    // gives a size of 1. The pointers can still be read after a record is freed, because its slot
    // stays in place.
    std::vector<gmIncidentalObject*> pieces;
    for (int i = 0; i < scene->ObjectCount(); ++i)
      if (scene->Object(i)->state == gmIncidentalObject::c_stateActive) pieces.push_back(scene->Object(i));
    return pieces;
  }

  // Records hold their logics as indices into the set, so the tests compare with the index found
  // for a name. A kind other than "update" is looked up among the collision logics.
  int Logic(const char* kind, const char* name) {
    gmIncidentalLogicSet& set = scene->LogicSet();
    return std::string(kind) == "update" ? set.FindUpdater(name) : set.FindCollisionLogic(name);
  }

  // Held by pointer so that TearDown can destroy it ahead of the collision manager and SetUp can
  // build a new one.
  std::unique_ptr<gmIncidentalSceneInGame> scene;
};

// Of the children, the first five at most collide and the rest fly without collision: 12 children
// give 12 pieces, 5 of them colliding. Without children the one piece is the whole model, and it
// collides.
TEST_F(IncidentalDestruction, ADemolishedCrateLaunchesFiveMainPiecesAtMostOrItsWholeModel) {
  const struct {
    int children;
    int pieces;
    int colliding;
  } cases[] = {{0, 1, 1}, {3, 3, 3}, {5, 5, 5}, {12, 12, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    // Crate() takes prototype 0, so each case needs a new scene in which its own model is that
    // prototype. The calls start with TearDown because the framework has already run SetUp.
    TearDown();
    SetUp();
    AddCrate(c.children);
    gmIncidentalObject& crate = Crate("Demolish");
    ASSERT_NE(crate.collisionEntity, nullptr);
    Collide(crate, Hit(crate, 1.0f));
    // This also shows that no piece was given the crate's slot, which would be active again.
    EXPECT_EQ(crate.state, gmIncidentalObject::c_stateFree) << "the crate itself is gone";
    const std::vector<gmIncidentalObject*> pieces = Pieces();
    ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
    int colliding = 0;
    for (const gmIncidentalObject* piece : pieces) {
      ASSERT_NE(piece->physics, nullptr);
      EXPECT_EQ(piece->updateLogic, Logic("update", "Gib"));
      EXPECT_EQ(piece->cullLogic, 0);
      EXPECT_FLOAT_EQ(piece->physics->GetMass(), 2.0f) << "a record without a body: its prototype's mass";
      // The whole model flies as the prototype, a child as its node.
      EXPECT_EQ(piece->prototypeIndex >= 0, c.children == 0);
      EXPECT_EQ(piece->node != nullptr, c.children > 0);
      if (piece->reactionLogic[gmIncidentalEvent_Collision] == Logic("collision", "Gib")) {
        ++colliding;
        EXPECT_NE(piece->collisionEntity, nullptr);
      }
    }
    EXPECT_EQ(colliding, c.colliding);
  }
}

// The force is scaled by the impulse, but by no less than 1: an impulse of 0.5 launches like 1,
// and 4 launches four times as hard.
TEST_F(IncidentalDestruction, AnImpulseAboveOneScalesTheLaunchForce) {
  AddCrate(0);
  // The launch force of the whole piece from its speed after one step: (bias + force) / mass × step.
  const auto force = [&](float impulse) {
    // The same seed before each hit repeats the random part of the launch, so the impulse is the
    // one thing that differs between calls.
    g_seed = 99;
    gmIncidentalObject& crate = Crate("Demolish");
    Collide(crate, Hit(crate, impulse));
    const std::vector<gmIncidentalObject*> pieces = Pieces();
    EXPECT_EQ(pieces.size(), 1u);
    // Turns the formula above round: speed times mass over step gives bias plus force. The 2.0
    // must match the mass set in AddCrate. With a step of 1/30, a speed of 1 would stand for 60.
    const mlVector3D v = pieces[0]->physics->GetVelocity() * (2.0f / utLocalisation::GetTimeStep());
    // The piece has to go before the next call, which expects to find a single active record.
    gmIncidentalUtil::DecommissionObject(*pieces[0], *scene);
    return v - g_destructoTweakers.launchForceBias;
  };
  const mlVector3D once = force(1.0f);
  const mlVector3D half = force(0.5f);
  const mlVector3D four = force(4.0f);
  // Guards the comparisons below, which would hold for any factor if the force were zero.
  EXPECT_GT(std::fabs(once.x) + std::fabs(once.y) + std::fabs(once.z), 1.0f);
  for (int axis = 0; axis < 3; ++axis) {
    const float a = (&once.x)[axis];
    EXPECT_NEAR((&half.x)[axis], a, 0.01f) << axis;
    EXPECT_NEAR((&four.x)[axis], 4.0f * a, 0.05f) << axis;
  }
}

TEST_F(IncidentalDestruction, DisabledTweakersLeaveTheCrateWhole) {
  AddCrate(3);
  gmIncidentalObject& crate = Crate("Demolish");
  // The tweakers are global and SetUp does not restore them, so the flag is set back right after
  // the hit.
  g_destructoTweakers.enabled = false;
  Collide(crate, Hit(crate, 1.0f));
  g_destructoTweakers.enabled = true;
  EXPECT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(crate.reactionLogic[gmIncidentalEvent_Collision], Logic("collision", "Demolish"));
  EXPECT_NE(crate.collisionEntity, nullptr);
  // A hit by nothing (the scene) does not break it either.
  plCollisionEvent scenery;
  // The tweakers are on again here, so it is the event that spares the crate and not the flag.
  Collide(crate, scenery);
  EXPECT_EQ(Pieces().size(), 1u);
}

TEST_F(IncidentalDestruction, AGibNotDrawnInItsLastCullIsGoneAtTheNextUpdate) {
  AddCrate(3);
  gmIncidentalObject& crate = Crate("Demolish");
  Collide(crate, Hit(crate, 1.0f));
  std::vector<gmIncidentalObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  // Set by hand in place of a cull. The other two pieces have not been culled either and stay, so
  // a new record does not count as not drawn.
  pieces[1]->visibility = gmIncidentalObject::c_visibilityNotDrawn;
  const float height = pieces[0]->transform.GetTranslation().z;
  scene->UpdateIncidentals(1.0f / 30.0f);
  EXPECT_EQ(pieces[1]->state, gmIncidentalObject::c_stateFree);
  EXPECT_EQ(Pieces().size(), 2u);
  // The others follow their bodies.
  EXPECT_EQ(pieces[0]->transform.GetTranslation().z, pieces[0]->physics->GetPosition().z);
  EXPECT_NE(pieces[0]->transform.GetTranslation().z, height);
}

// The limits are counts of updates. At 30 updates a second six seconds are 180 and fifteen are
// 450; at 60 they are 360 and 900. Each number in the table is one lower, the last count at which
// the piece still collides or lives.
TEST_F(IncidentalDestruction, AGibStopsCollidingAfterSixSecondsAndGoesAfterFifteen) {
  const struct {
    bool halfRate;
    int life;
    int colliding;
  } rates[] = {{true, 449, 179}, {false, 899, 359}};
  for (const auto& rate : rates) {
    SCOPED_TRACE(rate.life);
    utLocalisation::SetHalfFrameRate(rate.halfRate);
    AddCrate(3);
    gmIncidentalObject& crate = Crate("Demolish");
    Collide(crate, Hit(crate, 1.0f));
    gmIncidentalObject* gib = nullptr;
    for (gmIncidentalObject* piece : Pieces())
      if (piece->collisionEntity != nullptr) gib = piece;
    ASSERT_NE(gib, nullptr);
    const gmIncidentalUpdateLogic& update = *scene->LogicSet().UpdateLogic(gib->updateLogic);
    // The logic is executed directly, so the scene does not add to the count and the logic sees
    // exactly the number given. The velocity is set again each time so that the runs differ in the
    // count alone.
    const auto run = [&](int count) {
      gib->updateCount = count;
      gib->physics->SetVelocity(mlVector3D(20.0f, 0.0f, 0.0f));
      update.Execute(*gib, *scene);
    };
    run(rate.colliding);
    EXPECT_NE(gib->collisionEntity, nullptr) << "still colliding at the limit";
    run(rate.colliding + 1);
    EXPECT_EQ(gib->collisionEntity, nullptr);
    EXPECT_NE(gib->physics, nullptr) << "the body stays for the update";
    run(rate.life);
    EXPECT_EQ(gib->state, gmIncidentalObject::c_stateActive);
    run(rate.life + 1);
    EXPECT_EQ(gib->state, gmIncidentalObject::c_stateFree);
    // Frees the two pieces that were not run, so that the next rate finds only its own.
    for (gmIncidentalObject* piece : Pieces()) gmIncidentalUtil::DecommissionObject(*piece, *scene);
  }
}

TEST_F(IncidentalDestruction, CrumbledPiecesAllCollideAndKeepTheirBodiesWhenTheyStop) {
  AddCrate(3);
  gmIncidentalObject& crate = Crate("Crumble");
  Collide(crate, Hit(crate, 1.0f));
  std::vector<gmIncidentalObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  for (gmIncidentalObject* piece : pieces) {
    EXPECT_EQ(piece->reactionLogic[gmIncidentalEvent_Collision], Logic("collision", "CrumbleGib"));
    EXPECT_EQ(piece->updateLogic, Logic("update", "CrumbleGib"));
    ASSERT_NE(piece->collisionEntity, nullptr);
    // Pushed away from the contact, along -y.
    EXPECT_LT(piece->physics->GetVelocity().y, 0.0f);
  }
  // At rest the piece drops its collision, not its body; the next updates still move it.
  pieces[0]->physics->SetVelocity(mlVector3DZero);
  scene->LogicSet().UpdateLogic(pieces[0]->updateLogic)->Execute(*pieces[0], *scene);
  EXPECT_EQ(pieces[0]->collisionEntity, nullptr);
  ASSERT_NE(pieces[0]->physics, nullptr);
  scene->UpdateIncidentals(1.0f / 30.0f);
  EXPECT_EQ(pieces[0]->state, gmIncidentalObject::c_stateActive);
}

// The scene counts a record after its logic has run. The update that finds 150 leaves the rubble
// active and raises the count to 151; the next one finds 151 and ends it.
TEST_F(IncidentalDestruction, RubbleEndsInTheUpdateThatFindsItsCountAt151) {
  AddCrate(1);
  gmIncidentalObject* rubble = scene->CreateObject(true, false);
  // The rubble has no prototype index of its own. It is drawn from this single child, which is why
  // a crate with one piece is added first.
  rubble->node = scene->Prototype(0)->alternativeScenes[0]->GetFirstChild();
  rubble->physics->SetMass(3.0f);
  gmIncidentalUtil::ApplyUpdateLogic(*rubble, *scene, "BuildingRubble", true);
  gmIncidentalUtil::ApplyReactionLogic(*rubble, *scene, gmIncidentalEvent_Collision, "BuildingRubble", true);
  ASSERT_NE(rubble->collisionEntity, nullptr);
  const float before = rubble->physics->GetPosition().z;
  scene->UpdateIncidentals(1.0f / 30.0f);
  EXPECT_LT(rubble->physics->GetPosition().z, before) << "it falls";
  EXPECT_EQ(rubble->transform.GetTranslation().z, before) << "the drawn rubble lags its body by a frame";
  rubble->updateCount = 150;
  scene->UpdateIncidentals(1.0f / 30.0f);
  EXPECT_EQ(rubble->state, gmIncidentalObject::c_stateActive);
  EXPECT_EQ(rubble->updateCount, 151);
  scene->UpdateIncidentals(1.0f / 30.0f);
  EXPECT_EQ(rubble->state, gmIncidentalObject::c_stateFree);
}

}  // namespace
