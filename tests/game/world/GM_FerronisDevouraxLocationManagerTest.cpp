// The boss's locations: made by its class name, its scene block read back in both forms, counts the data
// cannot hold and a location past the count stopping the program.
#include "game/world/GM_FerronisDevouraxLocationManager.h"

#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gmFerronisDevouraxLocationManagerTest {

// The systems object registers it once the graphics library (and its factory) runs.
TEST(FerronisDevouraxLocationManager, LevelFilesMakeItByItsClassName) {
  // The factory is started on its own, without the registration, so the null below shows that the
  // name is unknown until RegisterClass runs.
  gxSceneNodeFactory::Startup();
  EXPECT_EQ(gxSceneNodeFactory::CreateInstance("gmFerronisDevouraxLocationManager"), nullptr);
  gmFerronisDevouraxLocationManager::RegisterClass();
  std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("gmFerronisDevouraxLocationManager"));
  ASSERT_NE(node, nullptr);
  EXPECT_NE(dynamic_cast<gmFerronisDevouraxLocationManager*>(node.get()), nullptr);
  // The lookup runs the other way, from type to name. The node is dereferenced so that typeid
  // gives its dynamic class and not gxSceneNode.
  EXPECT_STREQ(gxSceneNodeFactory::FindTypeClassName(typeid(*node)).c_str(), "gmFerronisDevouraxLocationManager");
  // The node is destroyed while the factory that made it still runs.
  node.reset();
  gxSceneNodeFactory::Shutdown();
}

// A manager of three locations with a child, written and read back.
std::unique_ptr<gmFerronisDevouraxLocationManager> RoundTrip(bool binary) {
  // Callers start gxSystem and register the class first, because reading makes the node again from
  // its class name.
  gmFerronisDevouraxLocationManager original;
  original.SetName("DevouraxLocationManager");
  // Each location differs: x is 0, 100 and 200 and the turn about z is 0, 0.25 and 0.5, so a lost
  // or reordered entry shows.
  for (int i = 0; i < 3; ++i)
    original.GetLocations().push_back(
        {mlVector3D(100.0f * i, -50.0f, 10500.0f), mlQuaternion(mlVector3D(0, 0, 1), 0.25f * static_cast<float>(i))});
  (new gxSceneNode)->SetParent(&original, gxSceneNode::kLastChild);
  std::unique_ptr<gxSceneNode> read = ts::ReadNode(ts::WriteNode(original, binary), binary);
  return std::unique_ptr<gmFerronisDevouraxLocationManager>(
      dynamic_cast<gmFerronisDevouraxLocationManager*>(read.release()));
}

TEST(FerronisDevouraxLocationManager, ItsLocationsReadBackInBothForms) {
  gxSystem::StartupInternal();
  gmFerronisDevouraxLocationManager::RegisterClass();
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::unique_ptr<gmFerronisDevouraxLocationManager> read = RoundTrip(binary);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetChildCount(), 1);
    // An assertion and not an expectation: GetLocation stops the program on an index past the
    // count, which would take the whole test run with it.
    ASSERT_EQ(read->GetLocationCount(), 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const gmFerronisDevouraxLocation& l = read->GetLocation(i);
      EXPECT_NEAR(l.position.x, 100.0f * i, 1e-3f);
      EXPECT_NEAR(l.position.z, 10500.0f, 1e-3f);
      // The expected turn is built again from the same axis and angle. A turn about z leaves the
      // quaternion's x and y at zero, so w and z carry all of it.
      const mlQuaternion q(mlVector3D(0, 0, 1), 0.25f * static_cast<float>(i));
      EXPECT_NEAR(l.orientation.w, q.w, 1e-5f);
      EXPECT_NEAR(l.orientation.z, q.z, 1e-5f);
    }
  }
  gxSystem::Shutdown();
}

// EXPECT_EXIT runs each block in a child process, so the exit ends the child and the test goes on
// to match its exit code and error output. Two blocks ask for a location on either side of the
// valid range, the rest read a block with a bad count.
TEST(FerronisDevouraxLocationManagerDeath, ALocationPastTheCountOrACountTheDataCannotHoldStops) {
  EXPECT_EXIT(
      {
        gmFerronisDevouraxLocationManager manager;
        manager.GetLocations().resize(2);
        manager.GetLocation(2);
      },
      ::testing::ExitedWithCode(1), "location 2 of 2");
  // The lower bound needs its own case: -1 is less than the count of 0, so a check against the
  // count alone would let it through.
  EXPECT_EXIT(
      {
        gmFerronisDevouraxLocationManager manager;
        manager.GetLocation(-1);
      },
      ::testing::ExitedWithCode(1), "location -1 of 0");
  // The text block's count edited: more locations than the bytes left, and a negative one.
  for (const char* count : {"1000000", "-3"}) {
    SCOPED_TRACE(count);
    // The whole setup runs in the child, so nothing is left started here. Should the writer's
    // spelling or spacing of the count change, the search fails and the child leaves with 2, which
    // does not match the expected 1. The test then fails instead of passing on an unedited block.
    EXPECT_EXIT(
        {
          gxSystem::StartupInternal();
          gmFerronisDevouraxLocationManager::RegisterClass();
          gmFerronisDevouraxLocationManager original;
          original.GetLocations().resize(1);
          std::string text = ts::WriteNode(original, false);
          const std::string written = "LocationCount\t  1";
          const std::size_t at = text.find(written);
          if (at == std::string::npos) std::exit(2);
          text.replace(at, written.size(), std::string("LocationCount\t") + count);
          ts::ReadNode(text, false);
        },
        ::testing::ExitedWithCode(1), "the location count");
  }
}

}  // namespace gmFerronisDevouraxLocationManagerTest
