// Buildings that weapons knock down stage by stage: what each weapon and hit takes off each kind of
// building, the events of a stage's end, the stage that flies apart as rubble and the one that has none,
// the pillar's own answer; and the bunker's door cycle, its smoke and its fatal lack of a door.
#include "animation/AN_AnimationController.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "collision/PL_Physics.h"
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/world/GM_IncidentalObjectBunker.h"
#include "game/world/GM_IncidentalObjectPillar.h"
#include "tests/support/TS_WorldObjectScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Intact: a shell. Broken: the shell's stump and a "Pieces" node of three loose planks. Rubble: no pieces.
const char* const c_intact = "SceneNode Hut - 0 0 0 0 1\nSceneNode Roof Hut 0 0 3 0 1\n";
// The planks all sit at height 1, so a blast from far below the hut pushes each of them upwards;
// the launch test relies on that when it expects a positive z force on every piece.
const char* const c_broken =
    "SceneNode HutBroken - 0 0 0 0 1\n"
    "SceneNode Stump HutBroken 0 0 0 0 1\n"
    "SceneNode Hut_PIECES HutBroken 0 0 0 0 1\n"
    "SceneNode PlankA Hut_PIECES 1 0 1 0 1\n"
    "SceneNode PlankB Hut_PIECES -1 0 1 0 1\n"
    "SceneNode PlankC Hut_PIECES 0 1 1 0 1\n";
const char* const c_flat = "SceneNode HutFlat - 0 0 0 0 1\n";
// A bunker whose door its clip "Open" lifts in one second (half a second at the door's speed).
const char* const c_bunker =
    "SceneNode Bunker - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Bunker Bunker 0 0 0 0 1\n"
    "SceneNode Door AnimProto_Bunker 0 0 0 0 1\n"
    "anAnimationSourceSet BunkerMoves Bunker 0 0 0 0 1\n"
    "Clip Open BunkerMoves 0 0 0 0 1 lift 1 0 0 1 2 joint Door\n";

// The seed lies outside the fixture because the game asks for it through a plain function pointer,
// which can carry no object with it. SetUp puts it back to 1234, so the random draws of one test
// do not depend on which tests ran before it.
std::uint32_t g_buildingSeed = 1234;
std::uint32_t* BuildingSeedWord() { return &g_buildingSeed; }

// Hit type 1 is the default because types 2, 4, 64 and 128 take nothing off a building. A hit
// without a position lies at the world's origin, which matters where the rubble is blown away from
// the point that was hit.
gmDamageDetails Hit(int weapon, float amount, int hitType = 1, const mlVector3D& at = mlVector3DZero) {
  gmDamageDetails d;
  d.weaponType = weapon;
  d.amount = amount;
  d.hitType = hitType;
  d.position = at;
  return d;
}

// Each test gets a new world with the same five prototypes, and they differ in how many stages
// follow the intact one: two for Hut, one for Shed and Bunker, none for Block and Box. A test
// picks its prototype by the stages it needs and its type name by the material it needs.
class Buildings : public ::testing::Test {
 protected:
  // The seed word is installed before the world enters the game, so anything random from there on
  // draws from the test's own seed. In the prototypes with stages, the number before the list
  // matches the count of later scenes, which gives every later stage a collision box of its own.
  void SetUp() override {
    utLocalisation_ResetForTesting();
    SetRandomSeedWord(&BuildingSeedWord);
    g_buildingSeed = 1234;
    world.InGame();
    world.AddPrototype("Hut", c_intact, true, 2, {c_broken, c_flat});
    world.AddPrototype("Shed", c_intact, true, 1, {c_flat});
    world.AddPrototype("Block", c_intact, true);
    world.AddPrototype("Bunker", c_bunker, true, 1, {c_flat});
    world.AddPrototype("Box", "SceneNode Box - 0 0 0 0 1\n", true);
  }
  // The world is a member and is destroyed only after this has run, so its objects go at a time
  // when the seed function has already been taken back.
  void TearDown() override {
    SetRandomSeedWord(nullptr);
    utLocalisation_ResetForTesting();
  }
  // Health has to be in the database object before world.Make builds the building from it. The
  // world keeps the building and the caller gets a reference, valid until world.objects is
  // cleared. With the base class as the default T, one table can mix huts, pillars and plain
  // buildings.
  template <typename T = gmIncidentalObjectBuilding>
  T& Make(const char* type, const char* prototype, float health = 10.0f) {
    dbObject& o = world.Object(type, prototype);
    ts::AddFloat(o, "Health", health);
    return world.Make<T>(o);
  }

  ts::WorldObjectScene world;
};

// The numbers in the table come from a hit of 4: 4 x 2.25 = 9, 4 x 1.75 = 7, and 4 for the plain
// amount. A rocket on wood ignores the amount and takes the stage's whole 100.
TEST_F(Buildings, EachKindOfBuildingTakesWhatItsWeaponAndHitDeal) {
  const struct {
    const char* type;
    int weapon;
    int hitType;
    float taken;  // of a hit of 4 on health 100
  } kCases[] = {
      {"IncidentalObjectHut", 6, 1, 100.0f},       // rocket on wood: the whole stage
      {"IncidentalObjectHut", 9, 1, 9.0f},         // beam on wood: 2.25 a
      {"IncidentalObjectHut", 3, 1, 7.0f},         // other on wood: 1.75 a
      {"IncidentalObjectHut", 6, 64, 0.0f},        // hit types 2, 4, 64 and 128 never damage
      {"IncidentalObjectHut", 6, 2, 0.0f},
      {"IncidentalObjectHut", 6, 4, 0.0f},
      {"IncidentalObjectHut", 6, 128, 0.0f},
      {"IncidentalObjectBuilding", 7, 1, 0.0f},    // metal: homing missile nothing
      {"IncidentalObjectBuilding", 6, 1, 4.0f},    // rocket the plain amount
      {"IncidentalObjectBuilding", 2, 1, 9.0f},    // blast 2.25 a
      {"IncidentalObjectBuilding", 15, 1, 7.0f},   // grenade 1.75 a
      {"IncidentalObjectBuilding", 9, 1, 0.0f},    // beams only hurt what is fragile
      {"IncidentalObjectBuilding", 5, 1, 7.0f},    // the third machine gun 1.75 a
      {"IncidentalObjectBuilding", 3, 1, 0.0f},
      {"IncidentalObjectPillar", 7, 1, 9.0f},      // medium: explosive 2.25 a
      {"IncidentalObjectPillar", 5, 1, 4.0f},      // the third machine gun a
      {"IncidentalObjectPillar", 4, 1, 0.0f},
      {"IncidentalObjectPillar", 10, 1, 0.0f},
      {"IncidentalObjectSomethingElse", 6, 1, 9.0f},  // the plain material is medium
  };
  // Every case makes a new building, so damage from one row does not carry over into the next.
  for (const auto& c : kCases) {
    auto& b = Make(c.type, "Hut", 100.0f);
    // CalculateDamage only works out the loss and leaves the health alone, so it can be asked
    // before DoTakeDamage applies the same hit.
    EXPECT_FLOAT_EQ(b.CalculateDamage(Hit(c.weapon, 4.0f, c.hitType)), c.taken) << c.type << " " << c.weapon << " "
                                                                                << c.hitType;
    b.DoTakeDamage(Hit(c.weapon, 4.0f, c.hitType));
    // When the whole 100 is taken, the hut moves on to stage 1, which is not its last and starts
    // again at full health. That is why 100 is expected here both for no damage and for total
    // damage, and why the stage is checked as well.
    EXPECT_FLOAT_EQ(b.health, c.taken >= 100.0f ? 100.0f : 100.0f - c.taken) << c.type << " " << c.weapon;
    EXPECT_EQ(b.currentStage, c.taken >= 100.0f ? 1 : 0) << c.type << " " << c.weapon;
  }
}

// Weapon 9 takes nothing off a plain building that has collision; without collision the same
// building counts as fragile and loses 4 x 2.25 = 9.
TEST_F(Buildings, ABuildingWithoutCollisionCountsAsFragile) {
  world.AddPrototype("Ghost", c_intact, false);
  auto& b = Make("IncidentalObjectBuilding", "Ghost");
  EXPECT_EQ(b.GetHardness(), gmIncidentalObjectBuilding::Hardness_Fragile);
  EXPECT_FLOAT_EQ(b.CalculateDamage(Hit(9, 4.0f)), 9.0f);
}

// Health by hit, starting at 10: the 12 leaves -2, passing half and zero at once, and stage 1
// begins at 10. Three hits of 4 then leave 6, 2 and -2: the first fires HutHit, the second passes
// 5 and fires HutHalf, the third ends the stage and fires HutDown.
TEST_F(Buildings, OneHitFromAboveHalfToNothingFiresHalfDeadThenDeadAndEveryStageHasItsFirstHit) {
  // The three counters write into one log, which is how their order is checked and not just their
  // number. It is declared before them so that it outlives them.
  std::vector<std::string> log;
  ts::EventCounter first("HutHit", &log);
  ts::EventCounter half("HutHalf", &log);
  ts::EventCounter dead("HutDown", &log);
  dbObject& o = world.Object("IncidentalObjectBuilding", "Hut");
  ts::AddFloat(o, "Health", 10.0f);
  ts::AddString(o, "FirstHitEvent", "HutHit");
  ts::AddString(o, "HalfDeadEvent", "HutHalf");
  ts::AddString(o, "DeadEvent", "HutDown");
  auto& b = world.Make<gmIncidentalObjectBuilding>(o);
  b.DoTakeDamage(Hit(6, 12.0f));  // metal, rocket: the plain amount, 12 of 10
  EXPECT_EQ(log, (std::vector<std::string>{"HutHit", "HutHalf", "HutDown"}));
  EXPECT_EQ(b.currentStage, 1);
  EXPECT_FLOAT_EQ(b.health, 10.0f) << "an intermediate stage comes back at full health";
  b.DoTakeDamage(Hit(6, 4.0f));
  EXPECT_EQ(first.count, 2) << "the first hit of the next stage";
  b.DoTakeDamage(Hit(6, 4.0f));
  EXPECT_EQ(half.count, 2);
  b.DoTakeDamage(Hit(6, 4.0f));
  EXPECT_EQ(b.currentStage, 2);
  EXPECT_LE(b.health, 0.0f) << "at the last stage the health stays spent";
  // Stage 2 is the last, and its health stays at or below zero. The 40 would be enough for another
  // stage, yet neither the dead event nor the first-hit event fires again.
  b.DoTakeDamage(Hit(6, 40.0f));
  EXPECT_EQ(dead.count, 2) << "a fully destroyed building ignores hits";
  EXPECT_EQ(first.count, 2);
}

// A shot or blast meets a building's box in the dynamic collision scene: the scene's report names the box, and the
// box names its building, which the hit then damages (a rocket takes a whole stage off a wooden hut). Every stage's
// box leads to it; once the building has gone its boxes, which the collision scene keeps, lead nowhere.
TEST_F(Buildings, AHitOnAStageBoxFindsItsBuildingAndTheBoxesForgetItOnceItHasGone) {
  auto& hut = Make("IncidentalObjectHut", "Hut");
  ASSERT_EQ(hut.stageCount, 2);
  std::vector<plCollisionSceneDynamic_Object*> boxes;
  // A stage may have no box, so empty entries are skipped; at least two boxes must remain or the
  // loops below would prove little.
  for (plCollisionSceneDynamic_Object* box : hut.stageCollision)
    if (box != nullptr) boxes.push_back(box);
  ASSERT_GE(boxes.size(), 2u);
  for (plCollisionSceneDynamic_Object* box : boxes) {
    plCollisionEvent report;
    report.userData = box;
    mlVector3D centre;
    float radius = 0.0f;
    // The cast turns the hut's address into that of its gmTakeDamageBase part, the type the
    // handler returns, so that both sides compare as the same pointer type.
    EXPECT_EQ(gmAreaDamageCollisionHandler::SceneDamageTaker(report, centre, radius),
              static_cast<gmTakeDamageBase*>(&hut));
  }
  plCollisionEvent report;
  report.userData = boxes[0];
  mlVector3D centre;
  float radius = 0.0f;
  gmTakeDamageBase* taker = gmAreaDamageCollisionHandler::SceneDamageTaker(report, centre, radius);
  ASSERT_NE(taker, nullptr);
  // An amount of 1 against a health of 10 would not end a stage by itself; weapon 6 on wood does,
  // whatever the amount.
  taker->TakeDamage(Hit(6, 1.0f));
  EXPECT_EQ(hut.currentStage, 1) << "the rocket took the stage off through the box";
  // This destroys the hut, so from here on neither hut nor taker may be used. The box pointers
  // stay valid because the collision scene keeps the boxes; what must be gone is their way back to
  // the building.
  world.objects.clear();
  for (plCollisionSceneDynamic_Object* box : boxes) {
    report.userData = box;
    EXPECT_EQ(gmAreaDamageCollisionHandler::SceneDamageTaker(report, centre, radius), nullptr);
  }
}

TEST_F(Buildings, AStageOfPiecesLaunchesThemAsRubbleAndOneWithoutGoesStraightToFinished) {
  auto& hut = Make("IncidentalObjectHut", "Hut");
  ASSERT_EQ(hut.stageCount, 2);
  // rubbleNodes starts counting at the first stage after the intact one, while stageStates,
  // stageNodes and stageCollision count the intact stage as 0. Entry 0 here therefore holds the
  // pieces of stage 1, and the empty entry 1 belongs to stage 2.
  ASSERT_EQ(hut.rubbleNodes[0].size(), 3u);
  EXPECT_TRUE(hut.rubbleNodes[1].empty());
  EXPECT_TRUE(hut.stageCollision[0]->IsActive());
  EXPECT_FALSE(hut.stageCollision[1]->IsActive());
  // Taken after the hut was made, so the difference later on is the rubble alone.
  const int before = world.Scene().ObjectCount();
  // The blast comes from 5 below the hut, which makes the direction of the push easy to tell:
  // every plank must go up.
  hut.DoTakeDamage(Hit(6, 1.0f, 1, mlVector3D(0.0f, 0.0f, -5.0f)));
  EXPECT_EQ(hut.stageStates[0], gmIncidentalObjectBuilding::Stage_Finished);
  EXPECT_EQ(hut.stageStates[1], gmIncidentalObjectBuilding::Stage_RubbleToLaunch);
  EXPECT_EQ(hut.node, hut.stageNodes[1]);
  EXPECT_FALSE(hut.stageCollision[0]->IsActive());
  EXPECT_TRUE(hut.stageCollision[1]->IsActive());
  // The hit only marks the stage as ready to launch; the rubble objects come into being in the
  // next update. Checking the object count before this call would find no new ones.
  hut.Update(ts::WorldObjectScene::c_frame);
  EXPECT_EQ(hut.stageStates[1], gmIncidentalObjectBuilding::Stage_RubbleLaunched);
  ASSERT_EQ(world.Scene().ObjectCount(), before + 3);
  // Rubble objects join the end of the scene's list in the order of their nodes, so the object at
  // before + 1 carries the second plank.
  for (int i = before; i < before + 3; ++i) {
    const gmIncidentalObject& rubble = *world.Scene().Object(i);
    EXPECT_EQ(rubble.node, hut.rubbleNodes[0][static_cast<std::size_t>(i - before)]);
    ASSERT_NE(rubble.physics, nullptr);
    EXPECT_GT(rubble.physics->GetForce().z, 0.0f) << "blown up and away from below";
    EXPECT_FLOAT_EQ(rubble.physics->GetMaxSpeed(), 75.398224f);
    if (rubble.collisionEntity != nullptr)
      EXPECT_NE(rubble.collisionEntity->flags & plCollisionEntity::kFlagHiddenFromScene, 0) << "not before its tenth update";
  }
  // The second stage has no pieces: reached, it is finished at once.
  hut.DoTakeDamage(Hit(6, 1.0f));
  // With no pieces there is nothing to wait for, so the state is already finished after the hit,
  // without an Update in between.
  EXPECT_EQ(hut.stageStates[2], gmIncidentalObjectBuilding::Stage_Finished);
}

// The building stands at the origin and the hit lands at (1, 2, 3). Style 0 takes the point of the
// hit, style 1 the building's own origin and style 2 a point 3 above it. Health is not set, since
// one rocket ends a wooden stage anyway.
TEST_F(Buildings, TheDeathStyleSaysWhereTheRubbleIsBlownFrom) {
  const struct {
    int style;
    mlVector3D origin;
  } kCases[] = {{0, mlVector3D(1, 2, 3)}, {1, mlVector3D(0, 0, 0)}, {2, mlVector3D(0, 0, 3)}};
  for (const auto& c : kCases) {
    dbObject& o = world.Object("IncidentalObjectHut", "Shed");
    ts::AddEnum(o, "DeathStyle", c.style);
    auto& b = world.Make<gmIncidentalObjectBuilding>(o);
    b.DoTakeDamage(Hit(6, 1.0f, 1, mlVector3D(1, 2, 3)));
    EXPECT_FLOAT_EQ(b.destructionOrigin.x, c.origin.x) << c.style;
    EXPECT_FLOAT_EQ(b.destructionOrigin.y, c.origin.y) << c.style;
    EXPECT_FLOAT_EQ(b.destructionOrigin.z, c.origin.z) << c.style;
  }
}

// With no stage to move on to, the building keeps its scene and stage 0 after its death, and the
// second rocket must not fire the event again.
TEST_F(Buildings, ABuildingWithoutStagesFiresItsDeadEventOnceAndKeepsItsScene) {
  ts::EventCounter dead("BlockDown");
  dbObject& o = world.Object("IncidentalObjectHut", "Block");
  ts::AddString(o, "DeadEvent", "BlockDown");
  auto& b = world.Make<gmIncidentalObjectBuilding>(o);
  gxSceneNode* scene = b.node;
  b.DoTakeDamage(Hit(6, 1.0f));
  b.DoTakeDamage(Hit(6, 1.0f));
  EXPECT_EQ(dead.count, 1);
  EXPECT_EQ(b.node, scene);
  EXPECT_EQ(b.currentStage, 0);
}

// This yes or no is separate from the amount of damage: types 2, 4, 64 and 128 can get a yes here
// although a hut loses nothing to them. With type 2 the weapon still decides, yes for 5 and no for
// 6. The plain building says yes to all ten rows.
TEST_F(Buildings, ThePillarAnswersWhatCanDamageIt) {
  auto& pillar = Make<gmIncidentalObjectPillar>("IncidentalObjectPillar", "Box");
  auto& building = Make("IncidentalObjectBuilding", "Box");
  const struct {
    int hitType;
    int weapon;
    bool can;
  } kCases[] = {{64, 30, true}, {128, -1, true}, {2, 5, true}, {4, 7, true}, {2, 6, false},
                {1, 26, true},  {1, 47, true},   {1, 3, false}, {8, 50, true}, {1, 9, false}};
  for (const auto& c : kCases) {
    EXPECT_EQ(pillar.CanDamageBuilding(Hit(c.weapon, 1.0f, c.hitType)), c.can) << c.hitType << " " << c.weapon;
    EXPECT_TRUE(building.CanDamageBuilding(Hit(c.weapon, 1.0f, c.hitType)));
  }
}

// The finished event takes its name from OpenDoorEvent with "_Finished" added, so "Gate" opens the
// door and "Gate_Finished" reports the end. The clip of one second at speed 2 takes half a second,
// or 15 frames.
TEST_F(Buildings, TheBunkersDoorOpensHoldsClosesAndThenSaysItIsFinished) {
  ts::EventCounter finished("Gate_Finished");
  dbObject& o = world.Object("IncidentalObjectBunker", "Bunker");
  ts::AddString(o, "OpenDoorEvent", "Gate");
  auto& bunker = world.Make<gmIncidentalObjectBunker>(o);
  EXPECT_FLOAT_EQ(bunker.door->GetSpeed(), 2.0f);
  ts::Trigger("Gate");
  EXPECT_EQ(bunker.doorState, gmIncidentalObjectBunker::Door_Opening);
  // The states compared as numbers are 2 for open, 3 for closing and 0 for closed. Each
  // FramesUntil counts from its own call, so 15, 45 and 15 are the lengths of the phases and not
  // times since the trigger.
  const int open = ts::WorldObjectScene::FramesUntil(bunker, [&] { return bunker.doorState == 2; });
  EXPECT_NEAR(open, 15, 1) << "half a second";
  const int closing = ts::WorldObjectScene::FramesUntil(bunker, [&] { return bunker.doorState == 3; });
  EXPECT_NEAR(closing, 45, 1) << "open for 1.5 s";
  EXPECT_EQ(finished.count, 0);
  const int shut = ts::WorldObjectScene::FramesUntil(bunker, [&] { return bunker.doorState == 0; });
  EXPECT_NEAR(shut, 15, 1);
  EXPECT_EQ(finished.count, 1);
  // A whole cycle takes about 75 frames, so 90 more would show a second one if the door started
  // again by itself.
  ts::WorldObjectScene::Frames(bunker, 90);
  EXPECT_EQ(finished.count, 1) << "once a cycle";
}

// With f as health over full health, 25 of 100 gives (1 - 0.25 / 0.5) x 300 = 150 and 0 gives the
// full 300. Exactly half does not smoke yet. The row of 60 after 25 checks that the smoke also
// goes off again once health rises.
TEST_F(Buildings, TheBunkerSmokesBelowHalfHealthTheThickerTheLower) {
  auto& bunker = Make<gmIncidentalObjectBunker>("IncidentalObjectBunker", "Bunker", 100.0f);
  const struct {
    float health;
    bool smoking;
    int particles;
    // (1 - f / 0.5) x 300, truncated: 49 of 100 gives 5.99..., so 5.
  } kCases[] = {{100.0f, false, 0}, {50.0f, false, 0}, {49.0f, true, 5}, {25.0f, true, 150}, {60.0f, false, 150},
                {0.0f, true, 300}};
  for (const auto& c : kCases) {
    // Health is set directly and not through DoTakeDamage, so a row can raise it as well as lower
    // it; one frame is enough for the smoke to follow.
    bunker.health = c.health;
    ts::WorldObjectScene::Frames(bunker, 1);
    EXPECT_EQ(bunker.smokeOn, c.smoking) << c.health;
    if (c.smoking) EXPECT_EQ(static_cast<int>(bunker.smokeParameters.activeParticleCount), c.particles) << c.health;
  }
}

// EXPECT_EXIT runs the statement in a child process, so the exit with code 1 does not end the test
// run. Box has no animation prototype node and thus no actor for a door; the object was given no
// ObjectIdentifier, and the message shows -1.
TEST_F(Buildings, ABunkerWithoutADoorActorStopsTheProgram) {
  EXPECT_EXIT(Make<gmIncidentalObjectBunker>("IncidentalObjectBunker", "Box"), ::testing::ExitedWithCode(1),
              "gmIncidentalObjectBunker -1: no animation actor for the bunker's door");
}

}  // namespace
