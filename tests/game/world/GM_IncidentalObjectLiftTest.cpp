// Lifts between evenly spaced stops: where each call sends the lift, the events it fires on the way, the
// level events that send it to a stop, its sounds, its lock after one use, its door events and its portals;
// the lift door's leaves and the crater that shows only once the episode is completed.
#include "animation/AN_AnimationController.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/data/DB_Database.h"
#include "game/world/GM_IncidentalObjectCrater.h"
#include "game/world/GM_IncidentalObjectLiftDoor.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "graphics/scene/GX_Portal.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_CellWorld.h"
#include "tests/support/TS_WorldObjectScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A platform that its clip "Rise" lifts by 10 in one second (ten seconds at the lift's rate), a switch (the
// third of the switch names) and two door leaves.
const char* const c_liftFigure =
    "SceneNode Shaft - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Shaft Shaft 0 0 0 0 1\n"
    "SceneNode Platform_NULL AnimProto_Shaft 0 0 0 0 1\n"
    "SceneNode switchNode_2 AnimProto_Shaft 2 0 1 0 1\n"
    "SceneNode doorcollisionone Platform_NULL 0 -1 0 0 1\n"
    "SceneNode doorcollisiontwo AnimProto_Shaft 0 1 0 0 1\n"
    "anAnimationSourceSet ShaftMoves Shaft 0 0 0 0 1\n"
    "Clip Rise ShaftMoves 0 0 0 0 1 lift 1 0 0 1 10 joint Platform_NULL\n";
// The same shaft without its platform node.
const char* const c_noPlatformFigure =
    "SceneNode Empty - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Empty Empty 0 0 0 0 1\n"
    "SceneNode Beam AnimProto_Empty 0 0 0 0 1\n"
    "SceneNode switchNode_0 AnimProto_Empty 2 0 1 0 1\n"
    "anAnimationSourceSet EmptyMoves Empty 0 0 0 0 1\n"
    "Clip Rise EmptyMoves 0 0 0 0 1 lift 1 0 0 1 10 joint Beam\n";

// A lift's Levels counts the gaps between its stops, so a lift of 3 levels has the stops 0 to 3.
// The platform rises 10 in all, which puts stop n at 10 x n / Levels.
class Lifts : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddPrototype("Shaft", c_liftFigure, true, 2);
    world.AddPrototype("Empty", c_noPlatformFigure, true);
  }
  // The identifier 7 comes back in the names of the lift's level events, such as "Shaft_7_level2",
  // and in its fatal message. Further keys have to be added before Lift() makes the lift from the
  // object.
  dbObject& LiftObject(int levels, int start = 0, const char* prototype = "Shaft") {
    dbObject& o = world.Object("IncidentalObjectLift", prototype);
    ts::AddLong(o, "Levels", levels);
    ts::AddLong(o, "StartLevel", start);
    ts::AddLong(o, "ObjectIdentifier", 7);
    return o;
  }
  gmIncidentalObjectLift& Lift(dbObject& o) { return world.Make<gmIncidentalObjectLift>(o); }
  // Frames until the lift stands still again: how many, or -1.
  static int RunToStop(gmIncidentalObjectLift& lift) {
    return ts::WorldObjectScene::FramesUntil(lift, [&] { return lift.liftState == gmIncidentalObjectLift::State_Idle; });
  }
  // A call by the prompt's button, run until the lift stops: the stop it reached.
  static int Call(gmIncidentalObjectLift& lift) {
    // This does what the player's button does, without a player. The lift starts at once, so its
    // state can be checked before any update has run.
    lift.ContextCallback(nullptr);
    EXPECT_EQ(lift.liftState, gmIncidentalObjectLift::State_Moving);
    EXPECT_GT(RunToStop(lift), 0);
    // The target stays set after the arrival, so it names the stop where the lift now stands.
    return lift.targetLevel;
  }
  // Reads the platform's collision and not its node, so the height also proves that what carries
  // the player moves along.
  static float PlatformHeight(const gmIncidentalObjectLift& lift) {
    return lift.platformCollision->transform.GetTranslation().z;
  }

  ts::WorldObjectScene world;
};

// A lift keeps its direction until it reaches an end. With 3 levels from stop 0 it goes up to 3,
// back down to 0 and up again; started at the top, it has nowhere to go but down.
TEST_F(Lifts, CallsWalkTheStopsUpAndDownTurningAtTheEnds) {
  const struct {
    int levels;
    int start;
    std::vector<int> visits;
  } kCases[] = {
      {3, 0, {1, 2, 3, 2, 1, 0, 1}},
      {1, 0, {1, 0, 1, 0}},
      {2, 2, {1, 0, 1, 2, 1}},  // from the top it goes down first
      {1, 1, {0, 1}},
  };
  for (const auto& c : kCases) {
    auto& lift = Lift(LiftObject(c.levels, c.start));
    ASSERT_NE(lift.platformCollision, nullptr);
    // One update is needed before the platform's collision stands at the start stop.
    ts::WorldObjectScene::Frames(lift, 1);
    EXPECT_NEAR(PlatformHeight(lift), 10.0f * c.start / c.levels, 1e-3f) << "its start stop";
    std::vector<int> visited;
    for (std::size_t i = 0; i < c.visits.size(); ++i) {
      visited.push_back(Call(lift));
      // The platform travels 10 in ten seconds, about 0.033 a frame, so the tolerance of 0.06
      // allows for less than two frames of overshoot.
      EXPECT_NEAR(PlatformHeight(lift), 10.0f * visited.back() / c.levels, 0.06f) << "the platform rode along";
    }
    EXPECT_EQ(visited, c.visits) << c.levels << " from " << c.start;
  }
}

// From two levels on, an up event is named after the stop it leads to: the calls to 1 and 2 fire
// Up_1 and Up_2. With a single level there is just one way up, and the name is used as it stands.
TEST_F(Lifts, UpEventsArePerStopFromTwoLevelsOnAndThePlainNameOtherwise) {
  ts::EventCounter plain("Up");
  // The counters are held by pointer, so they stay where they are while the vector grows.
  std::vector<std::unique_ptr<ts::EventCounter>> perStop;
  for (int i = 0; i <= 3; ++i) perStop.push_back(std::make_unique<ts::EventCounter>("Up_" + std::to_string(i)));
  dbObject& three = LiftObject(3);
  ts::AddString(three, "EventToTrigger", "Up");
  auto& lift = Lift(three);
  ASSERT_EQ(lift.upEventsPerLevel.size(), 4u);
  EXPECT_EQ(lift.upEvent, nullptr);
  Call(lift);
  Call(lift);
  EXPECT_EQ(plain.count, 0) << "never fired with per-stop names";
  EXPECT_EQ(perStop[1]->count, 1);
  EXPECT_EQ(perStop[2]->count, 1);

  dbObject& one = LiftObject(1);
  ts::AddString(one, "EventToTrigger", "Up");
  ts::AddString(one, "EventToTriggerDown", "Down");
  ts::EventCounter down("Down");
  auto& single = Lift(one);
  EXPECT_TRUE(single.upEventsPerLevel.empty());
  Call(single);
  Call(single);
  // The plain counter has been listening since the start, so this 1 also confirms that the lift
  // with three levels never fired the plain name.
  EXPECT_EQ(plain.count, 1);
  EXPECT_EQ(down.count, 1);
}

// Call by call: the first goes up and fires Hello in place of Up, the second fires Down, the third
// fires Up. Three is the limit, so the fourth and fifth fire nothing, though they still count as
// uses.
TEST_F(Lifts, TheEventsGoWithTheFirstCallsOnlyAndTheFirstUpEventReplacesThemOnce) {
  ts::EventCounter up("Up");
  ts::EventCounter down("Down");
  ts::EventCounter first("Hello");
  dbObject& o = LiftObject(1);
  ts::AddString(o, "EventToTrigger", "Up");
  ts::AddString(o, "EventToTriggerDown", "Down");
  ts::AddLong(o, "TimesToTriggerEvent", 3);
  ts::AddString(o, "FirstEventUp", "Hello");
  auto& lift = Lift(o);
  for (int i = 0; i < 5; ++i) Call(lift);
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(up.count, 1) << "the first call went up with the first event only, and still counted";
  EXPECT_EQ(down.count, 1);
  EXPECT_EQ(lift.useCount, 5);
}

TEST_F(Lifts, ALevelEventSendsTheLiftToItsStopAndOneWhileMovingIsServedOnArrival) {
  auto& lift = Lift(LiftObject(3));
  // The name is made of the prototype, the object's identifier and the stop. Unlike the button,
  // such an event names its stop directly and may skip others on the way.
  ts::Trigger("Shaft_7_level2");
  EXPECT_EQ(lift.liftState, gmIncidentalObjectLift::State_Moving);
  EXPECT_EQ(lift.targetLevel, 2);
  ts::WorldObjectScene::Frames(lift, 10);
  ts::Trigger("Shaft_7_level3");
  ts::Trigger("Shaft_7_level0");
  // There is room for one waiting request: level 3 was noted first and then replaced by level 0.
  EXPECT_EQ(lift.queuedLevel, 0) << "the latest request wins";
  // It reaches stop 2, turns at once and comes down to 0 without standing still in between.
  int idleFrames = 0;
  bool wentDown = false;
  // The run ends at the first frame in which the lift is idle. A halt at stop 2 would end it there
  // with the target still 2, so the checks of the target are what show that it went on to 0.
  ts::WorldObjectScene::FramesUntil(lift, [&] {
    idleFrames += lift.liftState == gmIncidentalObjectLift::State_Idle ? 1 : 0;
    wentDown = wentDown || lift.targetLevel == 0;
    return lift.liftState == gmIncidentalObjectLift::State_Idle;
  });
  EXPECT_TRUE(wentDown);
  EXPECT_EQ(idleFrames, 1);
  EXPECT_EQ(lift.targetLevel, 0);
  EXPECT_EQ(lift.useCount, 0) << "events do not count as uses";
}

// The stop is read from the digits at the end of the name: "level10" gives 10, and the 7 in the
// middle is not taken for a stop. A name that does not end in a digit gives -1.
TEST_F(Lifts, StopsAboveNineAreReachedByTheirWholeNumber) {
  const struct {
    const char* name;
    int stop;
  } kCases[] = {{"Shaft_7_level10", 10}, {"Shaft_7_level3", 3}, {"Shaft_7_level", -1}, {"x12", 12}, {"", -1}};
  for (const auto& c : kCases) EXPECT_EQ(gmIncidentalObjectLift::StopFromEventName(c.name), c.stop) << c.name;
  auto& lift = Lift(LiftObject(12));
  ts::Trigger("Shaft_7_level10");
  EXPECT_EQ(lift.targetLevel, 10) << "not stop 0";
  ASSERT_GT(RunToStop(lift), 0);
  // Stop 10 of 12 lies at 10 x 10 / 12, about 8.33; reading only the last digit would have left
  // the platform at 0.
  EXPECT_NEAR(PlatformHeight(lift), 10.0f * 10.0f / 12.0f, 0.06f);
}

TEST_F(Lifts, TheStopSoundWaitsForThreeUpdatesOfTheLiftSound) {
  tsSoundGame sounds;
  sounds.Start(tsSoundListFile({{"Spaceship_Lift_Central", 10.0f, 1.0f, 1.0f, 1.0f, 2, {"Hum"}},
                                {"Spaceship_Door", 10.0f, 1.0f, 1.0f, 1.0f, 2, {"Clunk"}}}));
  dbObject& o = LiftObject(3);
  ts::AddString(o, "Sound", "Spaceship_Lift_Central");
  ts::AddString(o, "StopSound", "Spaceship_Door");
  auto& lift = Lift(o);
  // An event for the stop where the lift already stands still sets it moving and plays its sound,
  // and the first update ends the movement. That is the shortest ride there is, too short for the
  // stop sound.
  ts::Trigger("Shaft_7_level0");  // where it stands: it arrives at its first update
  EXPECT_EQ(tsSoundGame::Voices("Spaceship_Lift_Central"), 1);
  ts::WorldObjectScene::Frames(lift, 1);
  EXPECT_EQ(lift.liftState, gmIncidentalObjectLift::State_Idle);
  EXPECT_EQ(tsSoundGame::Voices("Spaceship_Door"), 0) << "stopped within 3 updates";
  ts::Trigger("Shaft_7_level1");
  // One of three levels takes about 100 frames, far more than the three updates of the lift sound
  // that the stop sound waits for.
  ASSERT_GT(RunToStop(lift), 3);
  EXPECT_EQ(tsSoundGame::Voices("Spaceship_Door"), 1);
}

TEST_F(Lifts, AUseOnceLiftAndABrokenLiftAtStopOneOfferNoPromptOnceLocked) {
  // The player stands exactly at the switch node, so wherever a prompt is missing below, distance
  // is not the reason.
  world.PlayerAt(mlVector3D(2.0f, 0.0f, 1.0f));
  auto& fresh = Lift(LiftObject(1));
  EXPECT_FLOAT_EQ(fresh.switchRadiusSquared, 16.0f);
  // Taking the prompt also clears it. Doing so before the frame makes sure that what is found
  // afterwards comes from this lift and this update.
  ts::WorldObjectScene::TakePrompt();
  ts::WorldObjectScene::Frames(fresh, 1);
  EXPECT_EQ(ts::WorldObjectScene::TakePrompt(), &fresh.contextMessage) << "at its switch node, not its origin";

  dbObject& once = LiftObject(1);
  ts::AddBool(once, "UseOnce", true);
  auto& lift = Lift(once);
  ts::WorldObjectScene::TakePrompt();
  ts::WorldObjectScene::Frames(lift, 1);
  ASSERT_NE(ts::WorldObjectScene::TakePrompt(), nullptr);
  Call(lift);
  // Clears whatever was offered during the ride, so that only the locked lift's next update is
  // judged.
  ts::WorldObjectScene::TakePrompt();
  ts::WorldObjectScene::Frames(lift, 1);
  EXPECT_EQ(ts::WorldObjectScene::TakePrompt(), nullptr) << "the episode is not completed";
  lift.Reset();
  ts::WorldObjectScene::Frames(lift, 1);
  EXPECT_NE(ts::WorldObjectScene::TakePrompt(), nullptr) << "a reset forgets the use";

  // This lift starts at stop 1, and being broken it offers no prompt there, although it has not
  // been used even once.
  dbObject& broken = LiftObject(1, 1);
  ts::AddBool(broken, "Broken", true);
  ts::AddString(broken, "BrokenEffect", "Sparks");
  auto& wreck = Lift(broken);
  EXPECT_TRUE(wreck.broken);
  ts::WorldObjectScene::TakePrompt();
  ts::WorldObjectScene::Frames(wreck, 1);
  EXPECT_EQ(ts::WorldObjectScene::TakePrompt(), nullptr);
}

// DoorOpenPercentage is a fraction of the whole way, so 0.5 is the middle of the shaft. Passing it
// on the way up fires the open event and passing it on the way down the close event, each once per
// ride.
TEST_F(Lifts, DoorEventsFireOnceAsThePlatformPassesTheDoorFraction) {
  ts::EventCounter open("DoorsOpen");
  ts::EventCounter close("DoorsClose");
  dbObject& o = LiftObject(1);
  ts::AddFloat(o, "DoorOpenPercentage", 0.5f);
  ts::AddString(o, "DoorOpenEvent", "DoorsOpen");
  ts::AddString(o, "DoorCloseEvent", "DoorsClose");
  auto& lift = Lift(o);
  EXPECT_FALSE(lift.doorsOpen);
  Call(lift);
  EXPECT_EQ(open.count, 1);
  EXPECT_EQ(close.count, 0);
  Call(lift);
  EXPECT_EQ(open.count, 1);
  EXPECT_EQ(close.count, 1);
  dbObject& top = LiftObject(1, 1);
  ts::AddFloat(top, "DoorOpenPercentage", 0.5f);
  // Stop 1 of 1 is the fraction 1, above 0.5, so the doors count as open from the start and no
  // event is needed to get there.
  EXPECT_TRUE(Lift(top).doorsOpen) << "starting above the fraction";
}

TEST_F(Lifts, StandingAtAStopClosesOnlyThatStopsPortalAndMovingOpensThemAll) {
  ts::CellWorld cells;
  cells.Corridor();
  dbDatabase portals;
  const auto info = [&](unsigned int id, int level, const char* a, const char* b) {
    auto object = ts::DataObject("IncidentalPortalInfo");
    object->SetId(static_cast<std::uint16_t>(id));
    ts::AddLong(*object, "Level", level);
    ts::AddString(*object, "AdjoiningCell0", a);
    ts::AddString(*object, "AdjoiningCell1", b);
    // The database takes over the object with release(), so the plain pointer is kept here to link
    // the entries to one another afterwards.
    dbObject* kept = object.get();
    portals.AddObject(object.release());
    return kept;
  };
  // The three entries form a ring. The lift starts at the entry with its PortalInfoID, follows the
  // links, passes over level 5, which it does not have, and must stop when it comes back to stop 0
  // instead of going round for ever.
  dbObject* first = info(1, 0, "A", "B");
  dbObject* second = info(2, 5, "A", "B");  // outside 0 to 1: skipped
  dbObject* third = info(3, 1, "B", "C");
  ts::AddLink(*first, "NextPortalInfo", second);
  ts::AddLink(*second, "NextPortalInfo", third);
  ts::AddLink(*third, "NextPortalInfo", first);  // back to a filled stop: the walk ends
  // The lift looks its portals up while it is being made, so the global pointer is needed only for
  // that moment. It is cleared right after, because the database is a local of this test.
  g_incidentalPortalDatabase = &portals;
  dbObject& o = LiftObject(1);
  ts::AddLong(o, "PortalInfoID", 1);
  auto& lift = Lift(o);
  g_incidentalPortalDatabase = nullptr;
  ASSERT_EQ(lift.levelPortals.size(), 2u);
  ASSERT_NE(lift.levelPortals[0], nullptr);
  ASSERT_NE(lift.levelPortals[1], nullptr);
  ts::WorldObjectScene::Frames(lift, 1);
  EXPECT_FALSE(lift.levelPortals[0]->open);
  EXPECT_TRUE(lift.levelPortals[1]->open);
  lift.ContextCallback(nullptr);
  ts::WorldObjectScene::Frames(lift, 1);
  EXPECT_TRUE(lift.levelPortals[0]->open);
  EXPECT_TRUE(lift.levelPortals[1]->open);
  ASSERT_GT(RunToStop(lift), 0);
  // One more update after the arrival, so that the portals are judged with the lift already at
  // rest.
  ts::WorldObjectScene::Frames(lift, 1);
  EXPECT_TRUE(lift.levelPortals[0]->open);
  EXPECT_FALSE(lift.levelPortals[1]->open);
}

// This figure has a switch and a clip, so only the missing platform node can keep the lift still.
// The player stands at the switch, and the button is pressed as well: neither gets the clip to
// move off 0.
TEST_F(Lifts, ALiftWithoutItsPlatformNodeNeverMovesNorPrompts) {
  world.PlayerAt(mlVector3D(2.0f, 0.0f, 1.0f));
  auto& lift = Lift(LiftObject(1, 0, "Empty"));
  EXPECT_EQ(lift.platformNode, nullptr);
  ts::WorldObjectScene::TakePrompt();
  ts::WorldObjectScene::Frames(lift, 1);
  EXPECT_EQ(ts::WorldObjectScene::TakePrompt(), nullptr);
  lift.ContextCallback(nullptr);
  ts::WorldObjectScene::Frames(lift, 100);
  EXPECT_FLOAT_EQ(lift.controller->GetTime(), 0.0f);
}

TEST_F(Lifts, LevelsBelowOneStopTheProgramNamingTheLift) {
  // The exit happens in a child process, so the tests after this one still run. The pattern is a
  // regular expression, which is why the brackets of the message are escaped.
  EXPECT_EXIT(
      {
        dbObject& o = LiftObject(0);
        Lift(o);
      },
      ::testing::ExitedWithCode(1), "gmIncidentalObjectLift 7 \\(\"Shaft\"\\): \"Levels\" is 0, below 1");
}

// The first leaf hangs on the platform node and rises with it to 10; the second hangs on the shaft
// and stays at 0. Each collision shape follows its own node, wherever that is attached.
TEST_F(Lifts, ALiftDoorsLeavesRideWithTheAnimation) {
  dbObject& o = world.Object("IncidentalObjectLiftDoor", "Shaft");
  ts::AddLong(o, "Levels", 1);
  auto& lift = world.Make<gmIncidentalObjectLiftDoor>(o);
  ASSERT_NE(lift.doors.collision[0], nullptr);
  ASSERT_NE(lift.doors.collision[1], nullptr);
  Call(lift);
  EXPECT_NEAR(lift.doors.collision[0]->transform.GetTranslation().z, 10.0f, 0.06f) << "on the platform";
  EXPECT_NEAR(lift.doors.collision[1]->transform.GetTranslation().z, 0.0f, 1e-4f);
}

// The world of these tests has no completed episode, so this covers the hidden state: not shown,
// its collision there but switched off, and no culling by distance.
TEST_F(Lifts, ACraterStaysHiddenAndWithoutCollisionInAnUncompletedEpisode) {
  world.AddPrototype("Crater", "SceneNode Crater - 0 0 0 0 1\n");
  auto& crater = world.Make<gmIncidentalObjectCrater>(world.Object("IncidentalObjectCrater", "Crater"));
  ASSERT_NE(crater.collision, nullptr);
  EXPECT_FALSE(crater.collision->IsActive());
  EXPECT_FALSE(crater.IsShown());
  EXPECT_FALSE(crater.distanceCull);
}

}  // namespace
