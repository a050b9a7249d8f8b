/*
 * Tests the cameras of the front-end room and the handler that places them. A handler reads its
 * way points from a placements file as it is constructed, so each test writes that file first,
 * mostly by letting another handler serialise way points made here. Cameras then take a way point
 * as their target and move towards it in doUpdate, either at once at speed 0 or by covering a
 * fraction of the remaining way. The handler is also reachable through a static instance, so the
 * tests that write a file let the writing handler go out of scope before making the one under
 * test.
 */
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/ui/room/GM_UICameraFly.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UICameraInterpolate.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;
// Multiplying by this turns degrees into radians, the unit the Euler angles use.
constexpr float kDegrees = kPi / 180.0f;

// The position is relative to the parent node, not to the world; the rooms here stay at the
// origin, so the tests need no further conversion.
mlVector3D PositionOf(const gxSceneNode& node) {
  return node.GetLocalToParentTransform()->GetTranslation();
}

// The way point of table entry i, placed at (i, 2i, 3 + i), turned i x 10 degrees about z, seeing 40 + i.
gmUICameraWayPoint* MakeWayPoint(int i) {
  // The caller must hand the node to a parent with SetParent, since nothing here frees it.
  auto* wayPoint = new gmUICameraWayPoint;
  wayPoint->SetName(gmUICameraHandler::c_wayPointNames[i]);
  // Position, turn and field of view all depend on i, so a way point read into the wrong entry
  // shows up. Entry 8, for example, stands at (8, 16, 11) and sees 48.
  wayPoint->SetPosition(static_cast<float>(i), 2.0f * static_cast<float>(i), 3.0f + static_cast<float>(i));
  wayPoint->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 0.0f, static_cast<float>(i) * 10.0f * kDegrees)));
  wayPoint->SetFieldOfView(40.0f + static_cast<float>(i));
  return wayPoint;
}

// The placements of the table's way points as the handler writes them (binary).
std::string WrittenPlacements(int wayPoints) {
  gxSceneNode room;
  gmUICameraHandler handler(nullptr, &room);
  // SerialiseCameras writes the way points hung under the handler, so they must be attached before
  // it is called.
  for (int i = 0; i < wayPoints; ++i) MakeWayPoint(i)->SetParent(&handler, gxSceneNode::kLastChild);
  tsWritingSerialiser writer(true);
  handler.SerialiseCameras(writer);
  return writer.Bytes();
}

// Members are built in the order declared and destroyed in reverse, so the graphics library is up
// before the data root is made and outlasts it.
class UICamera : public ::testing::Test {
 protected:
  ts::GraphicsLibrary library;
  tsTempDataRoot root;
};

TEST_F(UICamera, ACameraTakesItsTargetsAtOnceAndAWayPointIsNeverDrawn) {
  gxSceneNode room;
  // Declared after the room, so it is destroyed first and does not outlive its parent.
  gmUICameraWayPoint wayPoint;
  wayPoint.SetParent(&room, gxSceneNode::kLastChild);
  EXPECT_STREQ(wayPoint.GetName(), "UICameraWayPoint");
  EXPECT_EQ(wayPoint.GetFlags() & gxSceneNode::kNodeRenderable, 0u);
  EXPECT_EQ(wayPoint.GetFieldOfView(), 70.0f);
  wayPoint.SetPosition(1.0f, 2.0f, 3.0f);
  wayPoint.SetFieldOfView(50.0f);
  gmUICamera camera;
  // The plain camera has speed 0 and takes a target's position and field of view inside
  // SetTargetNode, before any update. The interpolating camera below waits for doUpdate.
  EXPECT_EQ(camera.GetSpeed(), 0.0f);
  camera.SetTargetNode(&wayPoint);
  EXPECT_EQ(PositionOf(camera).y, 2.0f);
  EXPECT_EQ(camera.GetFieldOfView(), 50.0f);
  // It follows the way point when it moves.
  wayPoint.SetPosition(4.0f, 5.0f, 6.0f);
  camera.doUpdate(0.1f);
  EXPECT_EQ(PositionOf(camera).x, 4.0f);
  // A null target does nothing.
  camera.SetTargetNode(nullptr);
  EXPECT_EQ(camera.GetTargetNode(), &wayPoint);
}

TEST_F(UICamera, AtSpeedZeroTheCameraStandsOnTheWayPointFromTheNextUpdateAndKeepsItsProgress) {
  gmUICameraInterpolate camera;
  gmUICameraWayPoint far;
  far.SetPosition(10.0f, 0.0f, 0.0f);
  camera.SetTargetNode(&far);
  camera.doUpdate(0.25f);
  const float progress = camera.GetProgress();
  // The progress must lie strictly between the ends, or the equality checks below could not tell a
  // kept value from one reset to 0 or pushed to 1.
  ASSERT_GT(progress, 0.0f);
  ASSERT_LT(progress, 1.0f);
  gmUICameraWayPoint near;
  near.SetPosition(-3.0f, 7.0f, 1.0f);
  near.SetFieldOfView(30.0f);
  // The speed has to be 0 before the new target is given: at a speed above 0, giving a target sets
  // the progress back to 0.
  camera.SetSpeed(0.0f);
  camera.SetTargetNode(&near);
  EXPECT_EQ(camera.GetProgress(), progress);
  camera.doUpdate(0.25f);
  EXPECT_EQ(camera.GetProgress(), progress);
  EXPECT_NEAR(PositionOf(camera).x, -3.0f, 1e-6f);
  EXPECT_NEAR(PositionOf(camera).y, 7.0f, 1e-6f);
  EXPECT_NEAR(camera.GetFieldOfView(), 30.0f, 1e-5f);
}

TEST_F(UICamera, ATurnFromMinus170To170DegreesGoesTheShortWayThrough180) {
  // Table: each Euler component in turn.
  for (int component = 0; component < 3; ++component) {
    float from[3] = {0.0f, 0.0f, 0.0f};
    float to[3] = {0.0f, 0.0f, 0.0f};
    from[component] = -170.0f * kDegrees;
    to[component] = 170.0f * kDegrees;
    if (component == 1) {  // the middle angle only reaches +-90: turn the other two
      from[1] = to[1] = 0.0f;
      from[0] = -170.0f * kDegrees;
      to[0] = 170.0f * kDegrees;
      from[2] = -170.0f * kDegrees;
      to[2] = 170.0f * kDegrees;
    }
    gmUICameraInterpolate camera;
    // At speed 0 one update puts the camera on the starting orientation, which then serves as the
    // start of the glide once the speed is 1.
    camera.SetSpeed(0.0f);
    camera.SetTargetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(from[0], from[1], from[2])));
    camera.doUpdate(0.1f);
    camera.SetSpeed(1.0f);
    camera.SetTargetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(to[0], to[1], to[2])));
    // Half way: progress 0.5 after one update of 0.5 s.
    camera.doUpdate(0.5f);
    ASSERT_NEAR(camera.GetProgress(), 0.5f, 1e-6f);
    const mlQuaternion q = camera.GetLocalToParentTransform()->GetRotation();
    const mlEulerAngles halfWay = mlEulerAnglesFromQuaternion(q);
    const float angles[3] = {halfWay.x, halfWay.y, halfWay.z};
    // When the middle angle's turn comes round, the first and last angles are turned in its place,
    // and the last one is checked.
    const int checked = component == 1 ? 2 : component;
    // From -170 to 170 degrees the short way is 20 degrees through 180, and the long way is 340
    // degrees through 0. Half way is therefore 180 or 0, which tells them apart. The absolute
    // value is taken because 180 and -180 are the same angle.
    EXPECT_NEAR(std::fabs(angles[checked]), kPi, 2e-3f) << component;
  }
}

TEST_F(UICamera, RetargetingMidGlideRestartsFromWhereTheCameraIsAtProgressZero) {
  gmUICameraInterpolate camera;
  gmUICameraWayPoint first;
  first.SetPosition(10.0f, 0.0f, 0.0f);
  camera.SetTargetNode(&first);
  EXPECT_EQ(camera.GetProgress(), 0.0f);
  camera.doUpdate(0.5f);
  EXPECT_NEAR(PositionOf(camera).x, 5.0f, 1e-5f);
  gmUICameraWayPoint second;
  second.SetPosition(5.0f, 8.0f, 0.0f);
  // The new glide starts at (5, 0, 0), where the first had got to, and not at the first target.
  // Half of the way to (5, 8, 0) is (5, 4, 0).
  camera.SetTargetNode(&second);
  EXPECT_EQ(camera.GetProgress(), 0.0f);
  camera.doUpdate(0.5f);
  EXPECT_NEAR(PositionOf(camera).x, 5.0f, 1e-5f);
  EXPECT_NEAR(PositionOf(camera).y, 4.0f, 1e-5f);
  // The glide ends on the target and stays there.
  for (int i = 0; i < 200; ++i) camera.doUpdate(0.5f);
  // Each update halves what remains, and 200 halvings leave far less than a float near 1 can show,
  // so the progress can be compared exactly.
  EXPECT_EQ(camera.GetProgress(), 1.0f);
  EXPECT_NEAR(PositionOf(camera).y, 8.0f, 1e-4f);
}

TEST_F(UICamera, SpeedTwoCoversTwiceTheFractionOfTheRemainingWay) {
  // Each update adds speed * time of what remains. At speed 1 that is 0.1, then 0.1 + 0.9 * 0.1 =
  // 0.19; at speed 2 it is 0.2, then 0.2 + 0.8 * 0.2 = 0.36.
  struct Case {
    float speed;
    float afterOne;
    float afterTwo;
  } cases[] = {{1.0f, 0.1f, 0.19f}, {2.0f, 0.2f, 0.36f}};
  for (const Case& c : cases) {
    gmUICameraInterpolate camera;
    camera.SetSpeed(c.speed);
    gmUICameraWayPoint target;
    target.SetPosition(100.0f, 0.0f, 0.0f);
    camera.SetTargetNode(&target);
    camera.doUpdate(0.1f);
    EXPECT_NEAR(camera.GetProgress(), c.afterOne, 1e-6f);
    EXPECT_NEAR(PositionOf(camera).x, 100.0f * c.afterOne, 1e-4f);
    camera.doUpdate(0.1f);
    EXPECT_NEAR(camera.GetProgress(), c.afterTwo, 1e-6f);
  }
}

TEST_F(UICamera, WrittenPlacementsReadBackTheTwentyTwoWayPoints) {
  // The file has to exist before the handler is made, because the constructor reads it.
  root.Write("UserInterface/UIData/PreGame/Cameras.bin", WrittenPlacements(UICameraWayPointCount));
  gxSceneNode room;
  gmUICameraHandler handler(nullptr, &room);
  EXPECT_EQ(gmUICameraHandler::GetInstance(), &handler);
  for (int i = 0; i < UICameraWayPointCount; ++i) {
    gmUICameraWayPoint* wayPoint = handler.FindWayPoint(static_cast<gmUICameraWayPoints>(i));
    ASSERT_NE(wayPoint, nullptr) << i;
    EXPECT_STREQ(wayPoint->GetName(), gmUICameraHandler::c_wayPointNames[i]);
    EXPECT_EQ(PositionOf(*wayPoint).y, 2.0f * static_cast<float>(i));
    EXPECT_EQ(wayPoint->GetFieldOfView(), 40.0f + static_cast<float>(i));
    const mlEulerAngles e = mlEulerAnglesFromQuaternion(wayPoint->GetLocalToParentTransform()->GetRotation());
    const float turn = static_cast<float>(i) * 10.0f * kDegrees;
    // The turns run up to 21 * 10 = 210 degrees, which can come back as -150. Cosine and sine are
    // the same for both, so comparing them avoids a false difference of a full turn.
    EXPECT_NEAR(std::cos(e.z), std::cos(turn), 2e-3f) << i;
    EXPECT_NEAR(std::sin(e.z), std::sin(turn), 2e-3f) << i;
  }
  // Camera 0 starts on "UIMainMenuCam" (entry 0); the cameras sit beside the handler.
  EXPECT_EQ(handler.GetCurrentCamera(), handler.GetCamera(0));
  EXPECT_STREQ(handler.GetCamera(0)->GetName(), "UICameraIntrup");
  EXPECT_STREQ(handler.GetCamera(1)->GetName(), "UICameraFly");
  EXPECT_EQ(handler.GetCamera(0)->GetParent(), &room);
  EXPECT_EQ(handler.GetCurrentCamera()->GetFieldOfView(), 40.0f);
  EXPECT_EQ(PositionOf(*handler.GetCurrentCamera()).z, 3.0f);
  // A screen's glide, through the handler's update.
  handler.GetCurrentCamera()->SetTargetNode(handler.FindWayPoint(UIOptionsCam));
  for (int i = 0; i < 400; ++i) handler.doUpdate(0.5f);
  // UIOptionsCam is entry 8, so its x is 8.
  EXPECT_NEAR(PositionOf(*handler.GetCurrentCamera()).x, 8.0f, 1e-4f);
  EXPECT_EQ(handler.FindWayPoint("NoSuchCam"), nullptr);
  // The entries run from 0 to 21, so 22 is the first index past the end and must give null instead
  // of reading beyond the name table.
  EXPECT_EQ(handler.FindWayPoint(static_cast<gmUICameraWayPoints>(22)), nullptr);
}

TEST_F(UICamera, CameraZeroRestsOnUIMainMenuCamThroughItsUpdatesUntilAScreenNamesAWayPoint) {
  // "UIMainMenuCam" off the room's centre, pitched and turned, beside the options' way point.
  {
    gxSceneNode room;
    gmUICameraHandler writer(nullptr, &room);
    gmUICameraWayPoint* menu = MakeWayPoint(UIMainMenuCam);
    menu->SetPosition(-14.0f, 2.5f, 3.0f);
    menu->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 10.0f * kDegrees, 20.0f * kDegrees)));
    menu->SetFieldOfView(55.0f);
    menu->SetParent(&writer, gxSceneNode::kLastChild);
    MakeWayPoint(UIOptionsCam)->SetParent(&writer, gxSceneNode::kLastChild);
    tsWritingSerialiser s(true);
    writer.SerialiseCameras(s);
    root.Write("UserInterface/UIData/PreGame/Cameras.bin", s.Bytes());
  }
  gxSceneNode room;
  gmUICameraHandler handler(nullptr, &room);
  gmUICamera* camera = handler.GetCurrentCamera();
  // Reads the camera's transform afresh at each call, so the same checks serve before and after
  // the updates.
  const auto onTheMenuWayPoint = [&](const char* when) {
    const mlVector3D at = PositionOf(*camera);
    EXPECT_NEAR(at.x, -14.0f, 1e-5f) << when;
    EXPECT_NEAR(at.y, 2.5f, 1e-5f) << when;
    EXPECT_NEAR(at.z, 3.0f, 1e-5f) << when;
    const mlEulerAngles e = mlEulerAnglesFromQuaternion(camera->GetLocalToParentTransform()->GetRotation());
    // (The placements file and the Euler round trip keep the angles to a fraction of a degree.)
    EXPECT_NEAR(e.y, 10.0f * kDegrees, 1e-2f) << when;
    EXPECT_NEAR(e.z, 20.0f * kDegrees, 1e-2f) << when;
    EXPECT_EQ(camera->GetFieldOfView(), 55.0f) << when;
  };
  onTheMenuWayPoint("as made");
  // The front end updates it every frame before any screen moves it: it stays put.
  for (int frame = 0; frame < 10; ++frame) handler.doUpdate(1.0f / 30.0f);
  onTheMenuWayPoint("after ten updates");
  // A camera left at speed 0 would jump to its next target in one update instead of gliding there.
  EXPECT_EQ(camera->GetSpeed(), 1.0f) << "its speed is its own again";
  // A screen's glide to the options starts from there, not from the room's centre.
  camera->SetTargetNode(handler.FindWayPoint(UIOptionsCam));
  handler.doUpdate(0.5f);
  const mlVector3D halfway = PositionOf(*camera);
  // Half a second at speed 1 covers half the way from the menu's point to entry 8 at (8, 16): x is
  // -14 + 11 = -3 and y is 2.5 + 6.75 = 9.25.
  EXPECT_NEAR(halfway.x, -14.0f + 0.5f * (8.0f + 14.0f), 1e-4f);
  EXPECT_NEAR(halfway.y, 2.5f + 0.5f * (16.0f - 2.5f), 1e-4f);
}

TEST_F(UICamera, WidescreenReadsTheWidescreenPlacements) {
  // The normal file holds entry 0 and the widescreen one entries 0 to 2, so whether
  // UIGizmiteSetupCam is found tells which of the two was read.
  root.Write("UserInterface/UIData/PreGame/Cameras.bin", WrittenPlacements(1));
  root.Write("UserInterface/UIData/PreGame/CamerasWS.bin", WrittenPlacements(3));
  gmOptions::Startup();
  struct Case {
    bool wide;
    bool hasThird;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    // The option is set before the handler is made, since the file is chosen during construction;
    // each case therefore builds a new handler.
    gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, c.wide);
    gxSceneNode room;
    gmUICameraHandler handler(nullptr, &room);
    EXPECT_NE(handler.FindWayPoint(UIMainMenuCam), nullptr);
    EXPECT_EQ(handler.FindWayPoint(UIGizmiteSetupCam) != nullptr, c.hasThird) << c.wide;
  }
  gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, false);
  gmOptions::Shutdown();
}

TEST_F(UICamera, WithoutUIMainMenuCamCameraZeroStaysWhereItWasMade) {
  // No file at all, and a file whose only way point is another.
  for (bool file : {false, true}) {
    if (file) {
      gxSceneNode room;
      gmUICameraHandler writer(nullptr, &room);
      MakeWayPoint(5)->SetParent(&writer, gxSceneNode::kLastChild);
      tsWritingSerialiser s(true);
      writer.SerialiseCameras(s);
      root.Write("UserInterface/UIData/PreGame/Cameras.bin", s.Bytes());
    }
    gxSceneNode room;
    gmUICameraHandler handler(nullptr, &room);
    // Entry 5 is UIEpisodeSelectCam, so finding it proves that the file was read in the second
    // pass and that only the menu's way point is absent.
    EXPECT_EQ(handler.FindWayPoint(UIEpisodeSelectCam) != nullptr, file);
    const mlVector3D at = PositionOf(*handler.GetCurrentCamera());
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_EQ(handler.GetCurrentCamera()->GetFieldOfView(), 70.0f);
    // FindWayPoint gives null here, and a null target is ignored, so the update that follows must
    // not move the camera.
    handler.GetCurrentCamera()->SetTargetNode(handler.FindWayPoint(UIMainMenuCam));
    handler.doUpdate(0.5f);
    EXPECT_EQ(PositionOf(*handler.GetCurrentCamera()).x, 0.0f);
  }
  // Each handler ended with its scope in the loop, and its end must clear the static instance.
  EXPECT_EQ(gmUICameraHandler::GetInstance(), nullptr);
}

TEST_F(UICamera, ACountAboveTheBlocksPresentIsFatalNamingTheFile) {
  std::string bytes = WrittenPlacements(2);
  // The count follows the block header; raise it from 2 to 3.
  const std::string two("\x02\x00\x00\x00", 4);
  // The search string is built with an explicit length of 4, because a plain literal would end at
  // its first zero byte. The count is stored low byte first, so changing the byte found from 2 to
  // 3 raises the count by one.
  const std::size_t at = bytes.find(two);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 3;
  root.Write("UserInterface/UIData/PreGame/Cameras.bin", bytes);
  EXPECT_EXIT(
      {
        gxSceneNode room;
        gmUICameraHandler handler(nullptr, &room);
      },
      ::testing::ExitedWithCode(1), "Cameras.bin.*above the blocks present");
}

TEST_F(UICamera, ABlockOfAnotherNodeClassIsFatal) {
  gxSceneNode room;
  tsWritingSerialiser s(true);
  s.BeginBlock(gmUICameraHandler::c_placementsBlock, nullptr);
  // The count agrees with the single node written, and that node bears a name from the table, so
  // its class is the one thing that can be refused.
  int count = 1;
  s.Serialise(count);
  gxSceneNode plain;
  plain.SetName("UIMainMenuCam");
  plain.Serialise(s);
  s.EndBlock(pkSerialiser::c_defaultComment);
  root.Write("UserInterface/UIData/PreGame/Cameras.bin", s.Bytes());
  EXPECT_EXIT(
      {
        gxSceneNode inner;
        gmUICameraHandler handler(nullptr, &inner);
      },
      ::testing::ExitedWithCode(1), "Cameras.bin.*neither a way point nor a camera");
}

}  // namespace
