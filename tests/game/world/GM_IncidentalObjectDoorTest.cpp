// Doors that open and close by playing their prototype's first animation: the states an opening or closing
// door moves through until its animation ends, where a reset or the start position leaves it, a door without
// an animation, and the automatic door's radius.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/world/GM_IncidentalObjectAutomaticDoor.h"
#include "game/world/GM_IncidentalObjectAutomaticHingedDoor.h"
#include "game/world/GM_IncidentalObjectTriggeredDoor.h"
#include "game/world/GM_IncidentalObjectTriggeredHingedDoor.h"
#include "game/world/incidental/GM_AnimationNodeMotionInterpolator.h"
#include "tests/support/TS_DataObjects.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_IncidentalFigure.h"
#include "tests/support/TS_IncidentalScene.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_CellWorld.h"
#include "tests/support/TS_WorldObjectScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A leaf that its clip "Open" lifts by 3 in a second (3.33 s at the door's rate), between two posts; and the
// same posts with no animation.
const char* const c_gateFigure =
    "SceneNode Gate - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Gate Gate 0 0 0 0 1\n"
    "SceneNode Post AnimProto_Gate 0 -2 0 0 1\n"
    "SceneNode Leaf AnimProto_Gate 0 0 0 0 1\n"
    "anAnimationSourceSet GateMoves Gate 0 0 0 0 1\n"
    "Clip Open GateMoves 0 0 0 0 1 lift 1 0 0 1 3 joint Leaf\n";
// There is no animation prototype node here, so a door made from this figure gets neither an actor
// nor a controller.
const char* const c_stillFigure =
    "SceneNode Still - 0 0 0 0 1\n"
    "SceneNode Post Still 0 -2 0 0 1\n";

// At this step a clip at speed 0.3 moves on by 0.01 s a frame, so a clip of one second takes 100
// frames.
constexpr float kFrame = 1.0f / 30.0f;
using State = gmIncidentalObjectDoor::State;

// These tests drive a door by hand: they set its state, step the animation manager themselves and
// choose which class's Update runs. No player or event is involved, which keeps the door's
// movement apart from the reasons for it.
class IncidentalDoor : public ::testing::Test {
 protected:
  // The animation manager is started before the figures are read, since Gate brings an animation
  // prototype and a clip with it.
  void SetUp() override {
    anAnimationManager::Startup(16, 8, 8);
    AddPrototype("Gate", ts::ReadIncidentalFigure(c_gateFigure), true);
    AddPrototype("Still", ts::ReadIncidentalFigure(c_stillFigure), true);
  }
  // The scene goes first, while the animation manager is still running, because its prototypes
  // hold animated figures. The doors are locals of the tests and are gone by now.
  void TearDown() override {
    fixture.scene.reset();
    anAnimationManager::Shutdown();
  }
  // A figure that could not be read fails the ASSERT, which leaves only this function; SetUp goes
  // on to its next prototype.
  void AddPrototype(const char* name, gxSceneNode* model, bool collision) {
    ASSERT_NE(model, nullptr);
    gmIncidentalPrototype p;
    p.name = name;
    p.scene = model;
    if (collision)
      p.collisionModel = new plCollisionModelBox(mlVector3D(-0.5f, -1.5f, 0.0f), mlVector3D(0.5f, 1.5f, 3.0f));
    fixture.scene->AddPrototype(p);
  }
  // An automatic door of the prototype, initialised from its database object.
  std::unique_ptr<gmIncidentalObjectAutomaticDoor> Door(const char* prototype, int startPosition = -1,
                                                        float radius = -1.0f) {
    // The object is kept in the fixture so that it lives as long as the door made from it. The
    // next call replaces it, so a test must let go of one door before asking for another.
    object = ts::DataObject("IncidentalObjectAutomaticDoor");
    ts::AddString(*object, "Prototype", prototype);
    ts::AddString(*object, "TranslatingNode", "Leaf");
    // A negative argument leaves the key out altogether, which is not the same as 0: that is a
    // real start position, and a missing key is a case of its own.
    if (startPosition >= 0) ts::AddEnum(*object, "StartPosition", startPosition);
    if (radius >= 0.0f) ts::AddFloat(*object, "Radius", radius);
    auto door = std::make_unique<gmIncidentalObjectAutomaticDoor>(*object, *fixture.scene);
    // Building the door is only the first step; Initialise then reads the same object again and
    // sets up the actor, the controller and the start position that the tests look at.
    door->Initialise(*object);
    return door;
  }
  // Frames of the game, the animations and then the door's update (the door's own, or the derived door's when
  // `derived`), until the door is in `state`: the frame it got there, or -1.
  static int RunUntil(gmIncidentalObjectDoor& door, int state, int limit = 400, bool derived = false) {
    // The manager moves the clip first and the door looks at it afterwards, so the door sees the
    // end of its clip in the same frame. The limit of 400 is four times what a full movement
    // takes.
    for (int frame = 1; frame <= limit; ++frame) {
      anAnimationManager::Update(kFrame);
      if (derived) {
        door.Update(kFrame);
      } else {
        // Naming the class bypasses the virtual call. The automatic door's own Update would start
        // closing an open door, because no player is near, and so disturb tests that set the state
        // by hand.
        door.gmIncidentalObjectDoor::Update(kFrame);
      }
      // The state is compared after the update, so the result counts the update that reached it.
      // No door state is -1; passing that as the state simply runs the given number of frames.
      if (door.doorState == state) return frame;
    }
    return -1;
  }
  // Only for a door with an animation actor: the cast result is used unchecked, and a door made
  // from Still has none. The height is measured within the actor, so it shows the clip's movement
  // alone, 0 when closed and 3 when open.
  static float LeafHeight(const gmIncidentalObjectDoor& door) {
    const auto* actor = dynamic_cast<const anAnimationActor*>(door.actor);
    return actor->GetActorSpacePosition(actor->GetNodeData(qorString("Leaf"))).z;
  }

  // The order of these members matters: the graphics library is there before the scene fixture is
  // built and is destroyed after it.
  ts::GraphicsLibrary graphics;
  ts::IncidentalSceneFixture fixture;
  std::unique_ptr<dbObject> object;
};

TEST_F(IncidentalDoor, ADoorIsUpdatedEveryFrameAndPlaysItsActorsFirstClipAtThreeTenths) {
  // The prototype was added as "Gate" and is asked for as "gate", so this also checks that its
  // name is found regardless of case.
  const auto door = Door("gate");
  EXPECT_EQ(door->activity, gmIncidentalObjectStreamlined::c_activityActive);
  ASSERT_NE(door->actor, nullptr);
  ASSERT_NE(door->controller, nullptr);
  EXPECT_EQ(door->controller->GetName(), qorString("Open"));
  EXPECT_FLOAT_EQ(door->controller->GetSpeed(), 0.3f);
  EXPECT_EQ(door->doorState, State::State_Closed);
  EXPECT_TRUE(door->startsClosed);
  EXPECT_NE(dynamic_cast<gmAnimationNodeMotionInterpolator*>(door->actor->GetFirstChild()), nullptr)
      << "its motion follows the leaf";
}

TEST_F(IncidentalDoor, AnOpeningDoorRunsItsClipToTheEndAndAClosingOneBackToTheStart) {
  const auto door = Door("Gate");
  // Setting the state is all it takes to start a movement; the base Update then plays the clip and
  // changes the state once it has ended.
  door->doorState = State::State_Opening;
  // One second of clip at three tenths: 100 frames, give or take the last step.
  const int opened = RunUntil(*door, State::State_Open);
  EXPECT_NEAR(opened, 100, 2);
  EXPECT_NEAR(LeafHeight(*door), 3.0f, 1e-3f);
  EXPECT_FALSE(door->controller->IsBackwards());

  door->doorState = State::State_Closing;
  const int closed = RunUntil(*door, State::State_Closed);
  EXPECT_NEAR(closed, 100, 2);
  EXPECT_NEAR(LeafHeight(*door), 0.0f, 1e-3f);
  // Closing plays the same clip backwards, so the door needs no second clip; the direction stays
  // set after it has stopped.
  EXPECT_TRUE(door->controller->IsBackwards());
}

// A missing StartPosition behaves like 0 and starts the door closed. The position is not only for
// the beginning: Reset returns to it from wherever the door has got to.
TEST_F(IncidentalDoor, ADoorStartsAndResetsWhereItsStartPositionSays) {
  const struct {
    int startPosition;  // -1: the key is missing
    bool closed;
  } kCases[] = {{-1, true}, {0, true}, {1, false}};
  for (const auto& c : kCases) {
    const auto door = Door("Gate", c.startPosition);
    const int wanted = c.closed ? State::State_Closed : State::State_Open;
    // A closed door rests at the start of its clip and an open one at its end.
    const float time = c.closed ? 0.0f : door->controller->GetLength();
    EXPECT_EQ(door->startsClosed, c.closed) << c.startPosition;
    EXPECT_EQ(door->doorState, wanted) << c.startPosition;
    if (!c.closed) {
      EXPECT_FLOAT_EQ(door->controller->GetTime(), time);
      EXPECT_TRUE(door->controller->IsPaused());
    }
    // Moved half way the other way, a reset puts it back, its clip placed and paused there.
    door->doorState = c.closed ? State::State_Opening : State::State_Closing;
    // 50 frames at 0.01 s each bring the clip about to its middle. The state asked for does not
    // exist, so the run lasts all 50 frames and its result does not matter.
    RunUntil(*door, -1, 50);
    // Without this check a door that had not moved at all would pass the checks after the reset as
    // well.
    ASSERT_NE(door->controller->GetTime(), time) << c.startPosition;
    door->Reset();
    EXPECT_EQ(door->doorState, wanted) << c.startPosition;
    EXPECT_FLOAT_EQ(door->controller->GetTime(), time) << c.startPosition;
    EXPECT_TRUE(door->controller->IsPaused()) << c.startPosition;
    // The direction is put back too: a door reset to closed is left playing backwards, as if it
    // had just closed, and one reset to open is left playing forwards.
    EXPECT_EQ(door->controller->IsBackwards(), c.closed) << c.startPosition;
  }
}

TEST_F(IncidentalDoor, ADoorWithoutAnAnimationNeverMovesAndAlwaysStartsClosed) {
  // The start position asks for an open door, but without a clip there is no open pose to take, so
  // the door starts closed all the same.
  const auto door = Door("Still", 1);
  EXPECT_EQ(door->actor, nullptr);
  EXPECT_EQ(door->controller, nullptr);
  EXPECT_EQ(door->doorState, State::State_Closed) << "no clip to stand open";
  door->doorState = State::State_Opening;
  // 200 frames are twice what the animated door needs, so a door that still says it is opening is
  // not just slow.
  EXPECT_EQ(RunUntil(*door, State::State_Open, 200), -1) << "it stays opening";
  EXPECT_EQ(door->doorState, State::State_Opening);
}

TEST_F(IncidentalDoor, AnAutomaticDoorKeepsItsRadiusSquaredAndWithNoPlayerNearClosesOnceOpen) {
  // This door lives only until the end of the statement, so the next call may replace the database
  // object it was made from.
  EXPECT_FLOAT_EQ(Door("Gate", -1, 8.0f)->radiusSquared, 64.0f);
  const auto door = Door("Gate", 1);
  // The player has to be strictly inside the radius, and no squared distance is below 0, so this
  // door finds nobody near.
  EXPECT_EQ(door->radiusSquared, 0.0f) << "without a radius it never opens";
  ASSERT_EQ(door->doorState, State::State_Open);
  // No player stands within the radius: the open door starts closing at its next update, and, closed, stays.
  door->Update(kFrame);
  EXPECT_EQ(door->doorState, State::State_Closing);
  EXPECT_GT(RunUntil(*door, State::State_Closed, 400, true), 0);
  // Passing true runs the automatic door's own Update, which could open the door again; 60 frames
  // without that show that it stays closed.
  EXPECT_EQ(RunUntil(*door, State::State_Opening, 60, true), -1);
}

// Doors in a level: players that come near, events that open and close them, collision and portals.
// Two leaves "hingedoorcollisionone" and "hingedoorcollisiontwo" swing with the clip.
const char* const c_hingedFigure =
    "SceneNode Hinged - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Hinged Hinged 0 0 0 0 1\n"
    "SceneNode hingedoorcollisionone AnimProto_Hinged 0 -1 0 0 1\n"
    "SceneNode hingedoorcollisiontwo AnimProto_Hinged 0 1 0 0 1\n"
    "anAnimationSourceSet HingedMoves Hinged 0 0 0 0 1\n"
    "Clip Swing HingedMoves 0 0 0 0 1 lift 1 0 0 1 3 joint hingedoorcollisionone\n";

// Here the doors stand in a whole level with players, events and cells, so the tests can let the
// door decide for itself when to move. The Hinged prototype gets two extra collision shapes, one
// for each leaf.
class LevelDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddPrototype("Gate", c_gateFigure);
    world.AddPrototype("Hinged", c_hingedFigure, true, 2);
  }
  // Returns the object before a door is made from it, so a test can still add its events, radius
  // or sounds. Keys added after world.Make would come too late for the door.
  dbObject& DoorObject(const char* type, const char* prototype = "Gate") {
    dbObject& o = world.Object(type, prototype);
    ts::AddString(o, "TranslatingNode", "Leaf");
    return o;
  }
  template <typename Door>
  static int RunUntilState(Door& door, int state, int limit = 400) {
    return ts::WorldObjectScene::FramesUntil(door, [&] { return door.doorState == state; }, limit);
  }

  ts::WorldObjectScene world;
};

// The door compares squares, so the table gives squared distances: with a radius of 5 the limit is
// 25. At 24.9 it opens, at exactly 25 it stays closed.
TEST_F(LevelDoor, AnAutomaticDoorOpensOnlyForAPlayerStrictlyInsideItsRadius) {
  const struct {
    float distanceSquared;
    bool opens;
  } kCases[] = {{24.9f, true}, {25.0f, false}, {100.0f, false}, {0.0f, true}};
  for (const auto& c : kCases) {
    dbObject& o = DoorObject("IncidentalObjectAutomaticDoor");
    ts::AddFloat(o, "Radius", 5.0f);
    auto& door = world.Make<gmIncidentalObjectAutomaticDoor>(o);
    // The door stands at the origin, so the root put on the x axis is the player's distance from
    // it.
    world.PlayerAt(mlVector3D(std::sqrt(c.distanceSquared), 0.0f, 0.0f));
    ts::WorldObjectScene::Frames(door, 1);
    EXPECT_EQ(door.doorState == State::State_Opening, c.opens) << c.distanceSquared;
  }
}

TEST_F(LevelDoor, APlayerComingBackWhileTheDoorClosesLetsItCloseAndReopenInTheSameUpdate) {
  // The sounds are started before the door is made. Each of the two has one sample, so the voices
  // counted below show how often the door has asked for it.
  tsSoundGame sounds;
  sounds.Start(tsSoundListFile({{"Spaceship_Door", 10.0f, 1.0f, 1.0f, 1.0f, 2, {"Slide"}},
                                {"Devourax_Door_Clunk", 10.0f, 1.0f, 1.0f, 1.0f, 2, {"Clunk"}}}));
  dbObject& o = DoorObject("IncidentalObjectAutomaticDoor");
  ts::AddFloat(o, "Radius", 5.0f);
  ts::AddEnum(o, "StartPosition", 1);
  ts::AddString(o, "Sound", "Spaceship_Door");
  ts::AddString(o, "StopSound", "Devourax_Door_Clunk");
  auto& door = world.Make<gmIncidentalObjectAutomaticDoor>(o);
  ASSERT_EQ(door.doorState, State::State_Open);
  // Nobody near: it starts closing; half way the player steps in, which does not stop it.
  ts::WorldObjectScene::Frames(door, 1);
  ASSERT_EQ(door.doorState, State::State_Closing);
  EXPECT_EQ(tsSoundGame::Voices("Spaceship_Door"), 1) << "it starts to move with its sound";
  EXPECT_EQ(tsSoundGame::Voices("Devourax_Door_Clunk"), 0);
  // 40 frames take about 0.4 s off the one-second clip, so the door is still well above the ground
  // when the player arrives.
  ts::WorldObjectScene::Frames(door, 40);
  world.PlayerAt(mlVector3D(1.0f, 0.0f, 0.0f));
  ts::WorldObjectScene::Frames(door, 1);
  EXPECT_EQ(door.doorState, State::State_Closing) << "a moving door finishes its movement first";
  // The condition is looked at after each frame, so a frame that ended with the door closed would
  // be counted. Zero shows that closing and opening again fell into a single update.
  int closedAtEnd = 0;
  const int reopened = ts::WorldObjectScene::FramesUntil(door, [&] {
    closedAtEnd += door.doorState == State::State_Closed ? 1 : 0;
    return door.doorState == State::State_Opening;
  });
  ASSERT_GT(reopened, 0);
  EXPECT_NEAR(door.controller->GetTime(), 0.0f, 1e-4f) << "it went all the way down";
  EXPECT_EQ(closedAtEnd, 0) << "closed and opening again within one update";
  EXPECT_EQ(tsSoundGame::Voices("Devourax_Door_Clunk"), 1) << "it closed with its stop sound";
  EXPECT_EQ(tsSoundGame::Voices("Spaceship_Door"), 2) << "and set off again with its sound";
  EXPECT_TRUE(door.doorCollision->IsActive()) << "closed for that moment: its collision came on";
}

// An event has an effect only on a door that rests in the opposite state. Each of the others is
// tried here: closing a closed door, opening an open one, and closing one that is still on its way
// up.
TEST_F(LevelDoor, ATriggeredDoorOpensAndClosesOnItsEventsAndIgnoresThemWhileMoving) {
  dbObject& o = DoorObject("IncidentalObjectTriggeredDoor");
  ts::AddString(o, "OpenEvent", "GateOpen");
  ts::AddString(o, "CloseEvent", "GateClose");
  auto& door = world.Make<gmIncidentalObjectTriggeredDoor>(o);
  ts::Trigger("GateClose");
  EXPECT_EQ(door.doorState, State::State_Closed) << "closing a closed door does nothing";
  ts::Trigger("GateOpen");
  EXPECT_EQ(door.doorState, State::State_Opening);
  ts::WorldObjectScene::Frames(door, 10);
  ts::Trigger("GateClose");
  EXPECT_EQ(door.doorState, State::State_Opening) << "a moving door ignores its events";
  ASSERT_GT(RunUntilState(door, State::State_Open), 0);
  // The collision is off when the door stands open and on again when it has closed, so whoever
  // passes is stopped only by a closed door.
  EXPECT_FALSE(door.doorCollision->IsActive());
  ts::Trigger("GateOpen");
  EXPECT_EQ(door.doorState, State::State_Open);
  ts::Trigger("GateClose");
  EXPECT_EQ(door.doorState, State::State_Closing);
  ASSERT_GT(RunUntilState(door, State::State_Closed), 0);
  EXPECT_TRUE(door.doorCollision->IsActive());
}

// In the second case neither key is added, so the two names are equal there as well and the door
// takes the same path: one toggle callback and no open callback. What an event does then depends
// on the state: a closed door opens, an open one closes and a moving one ignores it.
TEST_F(LevelDoor, OneNameForBothEventsTogglesTheDoorAndNoNamesWaitOnTheEmptyName) {
  const struct {
    const char* open;
    const char* close;
    const char* trigger;
  } kCases[] = {{"Gate", "Gate", "Gate"}, {nullptr, nullptr, ""}};
  for (const auto& c : kCases) {
    dbObject& o = DoorObject("IncidentalObjectTriggeredDoor");
    if (c.open != nullptr) ts::AddString(o, "OpenEvent", c.open);
    if (c.close != nullptr) ts::AddString(o, "CloseEvent", c.close);
    auto& door = world.Make<gmIncidentalObjectTriggeredDoor>(o);
    EXPECT_TRUE(door.toggleCallback.IsInitialised()) << c.trigger;
    EXPECT_FALSE(door.openCallback.IsInitialised()) << c.trigger;
    ts::Trigger(c.trigger);
    EXPECT_EQ(door.doorState, State::State_Opening) << c.trigger;
    ts::Trigger(c.trigger);
    EXPECT_EQ(door.doorState, State::State_Opening) << "ignored while moving: " << c.trigger;
    ASSERT_GT(RunUntilState(door, State::State_Open), 0) << c.trigger;
    ts::Trigger(c.trigger);
    EXPECT_EQ(door.doorState, State::State_Closing) << c.trigger;
  }
}

TEST_F(LevelDoor, ItsPortalIsClosedOnlyWhileTheDoorIsClosed) {
  // The cells must be in place before the door is made, since the door finds its portal by the two
  // cells named in its object.
  ts::CellWorld cells;
  cells.Corridor();
  const struct {
    int startPosition;
    bool portalOpen;
  } kCases[] = {{0, false}, {1, true}};
  for (const auto& c : kCases) {
    dbObject& o = DoorObject("IncidentalObjectTriggeredDoor");
    ts::AddString(o, "AdjoiningCell0", "A");
    ts::AddString(o, "AdjoiningCell1", "B");
    ts::AddString(o, "OpenEvent", "Portal");
    ts::AddEnum(o, "StartPosition", c.startPosition);
    auto& door = world.Make<gmIncidentalObjectTriggeredDoor>(o);
    ASSERT_NE(door.portal, nullptr);
    ts::WorldObjectScene::Frames(door, 1);
    EXPECT_EQ(door.portal->open, c.portalOpen) << c.startPosition;
    // An opening between two cells is a pair of portals, one for each direction; if only one of
    // them changed, the view would be blocked from one side and free from the other.
    EXPECT_EQ(cells.manager.GetPortals()[door.portal->oppositeIndex].open, c.portalOpen) << "and its twin";
    EXPECT_EQ(door.doorCollision->IsActive(), !c.portalOpen) << c.startPosition;
    if (c.startPosition == 0) {
      ts::Trigger("Portal");
      ts::WorldObjectScene::Frames(door, 1);
      // The portal opens with the first movement and not at the end, because the other cell can be
      // seen as soon as the leaf leaves the ground.
      EXPECT_TRUE(door.portal->open) << "open while it opens";
    } else {
      EXPECT_FLOAT_EQ(door.controller->GetTime(), door.controller->GetLength()) << "at its last frame";
    }
  }
}

// The clip lifts only the first leaf, by 3. That the first shape rises while the second stays at 0
// shows that each shape follows its own node and not the door as a whole.
TEST_F(LevelDoor, AHingedDoorCollidesOnlyThroughItsLeavesWhichFollowTheSwing) {
  dbObject& o = world.Object("IncidentalObjectTriggeredHingedDoor", "Hinged");
  ts::AddString(o, "OpenEvent", "Swing");
  ts::AddString(o, "CloseEvent", "Shut");
  auto& door = world.Make<gmIncidentalObjectTriggeredHingedDoor>(o);
  ASSERT_NE(door.leaves.collision[0], nullptr);
  ASSERT_NE(door.leaves.collision[1], nullptr);
  ts::WorldObjectScene::Frames(door, 1);
  // A plain closed door would have this collision on. Here it stays off even when closed, since
  // the whole box would block the way that the swinging leaves leave free.
  EXPECT_FALSE(door.doorCollision->IsActive()) << "the door as a whole never collides";
  EXPECT_TRUE(door.leaves.collision[0]->IsActive());
  EXPECT_NEAR(door.leaves.collision[0]->transform.GetTranslation().y, -1.0f, 1e-4f);
  ts::Trigger("Swing");
  ASSERT_GT(RunUntilState(door, State::State_Open), 0);
  EXPECT_NEAR(door.leaves.collision[0]->transform.GetTranslation().z, 3.0f, 1e-3f) << "leaf one rose with the clip";
  EXPECT_NEAR(door.leaves.collision[1]->transform.GetTranslation().z, 0.0f, 1e-3f) << "leaf two stays";
  EXPECT_FALSE(door.doorCollision->IsActive());
  EXPECT_TRUE(door.leaves.collision[1]->IsActive());
}

TEST_F(LevelDoor, AHingedDoorWithoutItsLeafShapesSkipsThem) {
  // The same figure without extra shapes: the leaf nodes are found but have no collision to move.
  // The door must still open for the player, with neither leaf shape nor whole box to collide
  // with.
  world.AddPrototype("Bare", c_hingedFigure, true, 0);
  dbObject& o = world.Object("IncidentalObjectAutomaticHingedDoor", "Bare");
  ts::AddFloat(o, "Radius", 5.0f);
  auto& door = world.Make<gmIncidentalObjectAutomaticHingedDoor>(o);
  EXPECT_NE(door.leaves.nodes[0], nullptr);
  EXPECT_EQ(door.leaves.collision[0], nullptr);
  EXPECT_EQ(door.leaves.collision[1], nullptr);
  world.PlayerAt(mlVector3D(1.0f, 0.0f, 0.0f));
  ts::WorldObjectScene::Frames(door, 1);
  EXPECT_EQ(door.doorState, State::State_Opening);
  EXPECT_FALSE(door.doorCollision->IsActive());
}

}  // namespace
