// The drop ship on its model: the door animation (opening twice restarts it at speed 1.5, closing plays it
// back from the end; the doors-open flag rises only at the end of the opening and falls only at the start of
// the closing), passengers stepping out of a door leaf's node, the prototype moved only once however often
// the pools start, the hull and door shapes on the collision meshes, and a missing or damaged mesh file.
#include "game/enemies/dropship/GM_ActorDropShip.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionHelper.h"
#include "tests/game/enemies/dropship/TS_DropShip.h"

#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleFigure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace dropShipModelTest {

using A = gmActorDropShip;
using tsDropShip::c_dt;

// Passing true to the base gives these ships a model, so the door controller, hull shape and door
// nodes exist. A fixture built without the argument makes bare ships, for which GetDoorController
// and GetHullShape return null.
class DropShipModel : public tsDropShip::Fixture {
 protected:
  DropShipModel() : tsDropShip::Fixture(true) {}
};

TEST_F(DropShipModel, OpeningTwiceRestartsTheDoorsAndTheFlagFollowsTheAnimationsEnds) {
  gmActorDropShip& ship = MakeShip(mlVector3D(0, 0, 40));
  anAnimationController* doors = ship.GetDoorController();
  ASSERT_NE(doors, nullptr);
  ship.StartAnim(A::Anim_OpenDoors, 0.0f, false);
  EXPECT_TRUE(doors->IsPlaying());
  EXPECT_FALSE(doors->IsBackwards());
  EXPECT_FLOAT_EQ(doors->GetSpeed(), 1.5f);
  // Any time other than 0 would do here: it makes the restart visible, since a second opening that
  // let the first run on would leave the time at 3.
  doors->SetTime(3.0f);
  ship.StartAnim(A::Anim_OpenDoors, 0.0f, false);
  EXPECT_FLOAT_EQ(doors->GetTime(), 0.0f) << "restarted from the start";
  // SetTime jumps along the animation instead of flying whole seconds. Even if the update moves it
  // on by one frame of 1/30 s at speed 1.5, it gets to 4.95, still short of the end at 5.
  doors->SetTime(4.9f);
  ship.Update(c_dt);
  EXPECT_FALSE(ship.AreDoorsOpen()) << "not before the end";
  doors->SetTime(5.0f);
  ship.Update(c_dt);
  EXPECT_TRUE(ship.AreDoorsOpen());
  ship.StartAnim(A::Anim_CloseDoors, 0.0f, false);
  EXPECT_TRUE(doors->IsBackwards());
  EXPECT_FLOAT_EQ(doors->GetTime(), 5.0f) << "back from the end";
  EXPECT_FLOAT_EQ(doors->GetSpeed(), 1.5f) << "at the speed last set";
  doors->SetTime(2.0f);
  ship.Update(c_dt);
  EXPECT_TRUE(ship.AreDoorsOpen()) << "still closing";
  // Played backwards, the animation finishes at time 0, so this is where the flag falls. The flag
  // is read after an update, which is what compares the time with the ends.
  doors->SetTime(0.0f);
  ship.Update(c_dt);
  EXPECT_FALSE(ship.AreDoorsOpen());
}

TEST_F(DropShipModel, APassengerOfADoorStandsByItsLeafAndStepsOutDuringTheOpening) {
  gmActorDropShip& ship = MakeShip(mlVector3D(10, 20, 40));
  ship.Update(c_dt);
  const mlVector3D body = ship.GetBodyPosition();
  EXPECT_NEAR((body - mlVector3D(10, 20, 40)).Magnitude(), 0.0f, 1e-3f) << "the moved nodes cancel";
  // Door 1 is the rear one on the left, 6 behind the body's centre and 4 to its side. The ship is
  // not turned, so world offsets equal offsets in the body's frame.
  const mlVector3D door = ship.DoorPosition(1);
  EXPECT_NEAR(door.x - body.x, -6.0f, 1e-2f);
  EXPECT_NEAR(door.y - body.y, 4.0f, 1e-2f);
  EXPECT_NEAR(ship.GetStandingPosition(1).y - door.y, -1.4f, 1e-2f) << "1.4 inside the left door";
  ship.StartAnim(A::Anim_OpenDoors, 0.0f, false);
  // No update follows, because the standing position is worked out from the controller's time when
  // asked. The step grows by 1.25 a second between 3 s and 5 s, so it is 2.5 here, and 2.5 - 1.4
  // puts the passenger 1.1 outside. The drop point ignores the step.
  ship.GetDoorController()->SetTime(5.0f);
  EXPECT_NEAR(ship.GetStandingPosition(1).y - door.y, 1.1f, 1e-2f) << "1.1 outside from 5 s on";
  EXPECT_NEAR(ship.GetDropPosition(1).y - door.y, 8.0f, 1e-2f);
}

TEST_F(DropShipModel, ThePrototypeIsMovedOnceHoweverOftenThePoolsStart) {
  anAnimationPrototype* prototype = anAnimationManager::FindPrototype(qorString("AnimProto_Dropship"));
  ASSERT_NE(prototype, nullptr);
  // Looks a node up by name and gives its height above its parent. A name that is not found gives
  // -999, which matches no expected height, so a missing node fails the test.
  auto height = [prototype](const char* name) {
    for (int i = 0; i < prototype->GetNodeCount(); ++i)
      if (prototype->GetNeutralData(i)->name.GetString() == qorString(name))
        return prototype->GetNeutralData(i)->sceneNode->GetLocalToParentTransform()->GetTranslation().z;
    return -999.0f;
  };
  EXPECT_FLOAT_EQ(height("Dropship"), 10.0f);
  EXPECT_FLOAT_EQ(height("God"), -10.0f);
  // The prototype outlives the pools, so a shift applied at every start would add up: after three
  // more rounds the body node would be at 40 instead of 10.
  for (int round = 0; round < 3; ++round) {
    A::StaticShutdown();
    A::StaticStartup();
  }
  EXPECT_FLOAT_EQ(height("Dropship"), 10.0f) << "round the hub three times";
  EXPECT_FLOAT_EQ(height("God"), -10.0f);
}

TEST_F(DropShipModel, TheHullAndDoorLeavesCollideAndFollowTheBody) {
  gmActorDropShip& ship = MakeShip(mlVector3D(0, 0, 40));
  ASSERT_NE(A::GetShellModel(), nullptr);
  ASSERT_NE(ship.GetHullShape(), nullptr);
  EXPECT_NE(ship.GetHullShape()->entity, nullptr) << "enabled";
  EXPECT_EQ(ship.GetHullShape()->userData, static_cast<void*>(ship.GetCreature()));
  // The shapes take their new place in the update, not in SetPosition. The hull hangs on the root
  // node, which the prototype's shift put 10 lower, hence 40 - 10 = 30. The upper leaf of door 0
  // is at 40 - 3 + 3 = 40.
  ship.SetPosition(mlVector3D(50, 0, 40));
  ship.Update(c_dt);
  EXPECT_NEAR(ship.GetHullShape()->transform.GetTranslation().x, 50.0f, 1e-3f);
  EXPECT_NEAR(ship.GetHullShape()->transform.GetTranslation().z, 30.0f, 1e-3f) << "at the root node, 10 below";
  EXPECT_NEAR(ship.GetDoorShape(2, false)->transform.GetTranslation().y, -4.0f, 0.01f);
  EXPECT_NEAR(ship.GetDoorShape(0, true)->transform.GetTranslation().z, 40.0f, 0.01f) << "the upper leaf 3 above the lower";
  // The hull shape must lose its entity within StartDeath itself, as no update runs before the
  // check.
  ship.StartDeath();
  EXPECT_EQ(ship.GetHullShape()->entity, nullptr) << "the wreck does not collide";
}

class DropShipMeshFiles : public tsDropShip::Fixture {};

TEST_F(DropShipMeshFiles, AMissingOrDamagedMeshFileIsFatalNamingIt) {
  // The pools are shut down first so that StaticStartup has to load again, from a fresh archive
  // and prototype. The first two mesh files are written whole, so the third is the one that stops
  // the start.
  A::StaticShutdown();
  m_archive = std::make_unique<gmModelArchive>();
  m_shipPrototype = tsDropShip::MakeShipPrototype();
  Disc().Write(tsDropShip::c_collisionFiles[0], tsCollisionMeshFile::Deck(20.0f));
  Disc().Write(tsDropShip::c_collisionFiles[1], tsCollisionMeshFile::Deck(20.0f));
  // EXPECT_EXIT runs the start in a child process, so the exit leaves this process and its pools
  // as they were and the damaged file can be tried next.
  EXPECT_EXIT(A::StaticStartup(), ::testing::ExitedWithCode(1),
              "no file \"animation/DropShip_DoorBottom_Collision.bin\"");
  Disc().Write(tsDropShip::c_collisionFiles[2], tsCollisionMeshFile::Deck(20.0f).substr(0, 40));
  EXPECT_EXIT(A::StaticStartup(), ::testing::ExitedWithCode(1), "DropShip_DoorBottom_Collision.bin");
}

// The ship's hit-location file on the disc ("HitLocation_Dropship", the ship's model name): every volume follows
// a node of the figure, the container holds every thruster of the ship, and the main ball, which meets the world
// once the ship has lost power, reaches below the floor the doors stand on.
TEST(DropShipHitLocations, TheVolumesFollowTheFiguresNodesAndHoldTheShip) {
  const std::string file = ts::SampleDataFile("collision/HitLocation/HitLocation_Dropship.tdb");
  ASSERT_FALSE(file.empty());
  std::set<std::string> nodes;
  for (const std::string& node :
       ts::MatchingNames(ts::SampleDataFile("Anim/Dropship.figure"), std::regex(R"re(^SceneNode\s+(\S+))re")))
    nodes.insert(node);
  ASSERT_TRUE(nodes.count("Dropship")) << "the body node";

  struct Volume {
    std::string name, model, node;
    float cx = 0, cy = 0, cz = 0, r = 0;
  };
  std::vector<Volume> volumes;
  const std::vector<std::string> lines = ts::MatchingNames(file, std::regex(R"re(^\s*NotDefault (.+)$)re"));
  // Each volume takes five matching lines in a fixed order: name, centre, radii, model, node. A
  // line too many or too few would shift the fields of the volumes after it, so the count is
  // checked before any are read.
  ASSERT_EQ(lines.size() % 5, 0u);
  for (std::size_t i = 0; i + 4 < lines.size(); i += 5) {
    Volume v;
    char name[64], model[64], node[64];
    float ry = 0, rz = 0;
    // The width of 63 leaves room for the terminating zero in the 64-character buffers. An empty
    // pair of quotes converts nothing, so it fails the assertion.
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "\"%63[^\"]\"", name), 1) << lines[i];
    ASSERT_EQ(std::sscanf(lines[i + 1].c_str(), "%f %f %f", &v.cx, &v.cy, &v.cz), 3) << lines[i + 1];
    ASSERT_EQ(std::sscanf(lines[i + 2].c_str(), "%f %f %f", &v.r, &ry, &rz), 3) << lines[i + 2];
    ASSERT_EQ(std::sscanf(lines[i + 3].c_str(), "\"%63[^\"]\"", model), 1) << lines[i + 3];
    ASSERT_EQ(std::sscanf(lines[i + 4].c_str(), "\"%63[^\"]\"", node), 1) << lines[i + 4];
    v.name = name;
    v.model = model;
    v.node = node;
    volumes.push_back(v);
  }
  int standard = 0, container = 0;
  for (const Volume& v : volumes) {
    SCOPED_TRACE(v.name);
    EXPECT_TRUE(nodes.count(v.node)) << "on the figure's node " << v.node;
    if (v.name == "Standard") {
      ++standard;
      ASSERT_EQ(v.node, "Dropship");
      // The lowest point of the ball is its centre's height less its radius: a centre at -1 with
      // radius 4 reaches exactly -5 and passes.
      EXPECT_LE(v.cz - v.r, -5.0f) << "below the doors' floor";
    } else if (v.name == "SubEntityContainer") {
      ++container;
      ASSERT_EQ(v.node, "Dropship");
      ASSERT_EQ(v.model, "Sphere");
      for (const A::ThrusterRow& row : A::c_thrusterTable) {
        // A thruster's ball lies inside the container when the distance between the centres plus
        // its own radius is less than the container's radius. With the container centred on the
        // body, thruster 7, 38.5 behind, 9.1 aside and 3.8 up, is about 39.7 away, so its radius
        // of 0.5 calls for more than 40.2.
        const mlVector3D d = row.offset - mlVector3D(v.cx, v.cy, v.cz);
        EXPECT_LT(d.Magnitude() + row.radius, v.r) << "thruster at " << row.offset.x << " " << row.offset.y;
      }
    }
  }
  // The loop checks these two volumes only where it meets them, so without the counts a file
  // lacking either would pass.
  EXPECT_EQ(standard, 1);
  EXPECT_EQ(container, 1);
  EXPECT_GE(volumes.size(), 5u) << "the hull and the two pods besides";
}

}  // namespace dropShipModelTest
