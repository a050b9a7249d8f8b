// The level's camera regions: containment on the ground plan (edges inside, first region wins, outward
// normals hold nothing), both file forms through the one writer, the binary form falling back to the text
// one, and the counts and regions a file cannot hold stopping the game with the file's name.
#include "game/render/cameras/GM_CameraRegion.h"

#include "files/PK_Directory.h"
#include "game/render/cameras/GM_CameraRegionManager.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/camera/TL_CameraRegions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A square region from (x0, y0) to (x1, y1), its normals pointing in (or out), watched from `camera`.
gmCameraRegion* Square(float x0, float y0, float x1, float y1, const mlVector3D& camera, bool outward = false) {
  auto* region = new gmCameraRegion;
  // Clockwise from the top left, as the construction values go: edge i runs from vertex i to vertex i + 1.
  region->m_vertexPositions[0] = mlVector2D(x0, y1);
  region->m_vertexPositions[1] = mlVector2D(x1, y1);
  region->m_vertexPositions[2] = mlVector2D(x1, y0);
  region->m_vertexPositions[3] = mlVector2D(x0, y0);
  const float sign = outward ? -1.0f : 1.0f;
  region->m_unitNormals[0] = mlVector2D(0.0f, -sign);
  region->m_unitNormals[1] = mlVector2D(-sign, 0.0f);
  region->m_unitNormals[2] = mlVector2D(0.0f, sign);
  region->m_unitNormals[3] = mlVector2D(sign, 0.0f);
  for (int i = 0; i < 4; ++i) region->m_vertexHeights[i] = 0.5f * static_cast<float>(i);
  region->m_cameraPosition = camera;
  return region;
}

class CameraRegions : public ::testing::Test {
 protected:
  void Remove(const std::string& name) { std::filesystem::remove(root.Folder() + "/" + name); }
  void TearDown() override { pkDirectory::Instance().Reset(); }
  tsTempDataRoot root;
};

TEST_F(CameraRegions, ARegionHoldsWhatLiesOnTheInnerSideOfEveryEdgeAndTheFirstWins) {
  gmCameraRegionManager manager;
  EXPECT_EQ(gmCameraRegionManager::GetInstance(), &manager);
  EXPECT_EQ(manager.GetClosest(mlVector3D(0.0f, 0.0f, 0.0f)), nullptr) << "no regions: null everywhere";
  manager.AddRegion(Square(0.0f, 0.0f, 10.0f, 10.0f, mlVector3D(1.0f, 0.0f, 0.0f)));
  manager.AddRegion(Square(5.0f, 0.0f, 20.0f, 10.0f, mlVector3D(2.0f, 0.0f, 0.0f)));
  manager.AddRegion(Square(-50.0f, -50.0f, 50.0f, 50.0f, mlVector3D(3.0f, 0.0f, 0.0f), true));
  const gmCameraRegion* first = manager.GetRegion(0);
  const gmCameraRegion* second = manager.GetRegion(1);
  struct Case {
    float x, y;
    const gmCameraRegion* region;
  };
  const Case cases[] = {
      {2.0f, 2.0f, first},    {7.0f, 5.0f, first},       // the overlap goes to the earlier region
      {10.0f, 5.0f, first},   {5.0f, 5.0f, first},       // on the first's edge, and on the second's
      {15.0f, 5.0f, second},  {20.0f, 10.0f, second},    // a corner is inside
      {0.0f, 0.0f, first},    {-0.001f, 5.0f, nullptr},  // just outside
      {25.0f, 5.0f, nullptr}, {12.0f, 10.5f, nullptr},   // the outward square holds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // The height plays no part.
    EXPECT_EQ(manager.GetClosest(mlVector3D(c.x, c.y, 1000.0f)), c.region);
    EXPECT_EQ(manager.GetClosest(mlVector3D(c.x, c.y, -5.0f)), c.region);
  }
  gmCameraRegion nan;
  nan.m_unitNormals[0] = mlVector2D(0.0f / 0.0f, 0.0f);
  EXPECT_FALSE(nan.Contains(mlVector3D(0.0f, 0.0f, 0.0f))) << "a normal that is no number holds nothing";
}

TEST_F(CameraRegions, BothFormsReadBackWhatTheWriterWrote) {
  gmCameraRegionManager written;
  written.AddRegion(Square(0.0f, 0.0f, 10.0f, 10.0f, mlVector3D(1.5f, -2.25f, 7.0f)));
  gmCameraRegion* statics = Square(-4.0f, 20.0f, 4.0f, 30.0f, mlVector3D(0.0f, 25.0f, 12.0f));
  statics->m_useStaticFocusCamera = true;
  statics->m_staticCameraPosition = mlVector3D(0.125f, 26.0f, -3.0f);
  written.AddRegion(statics);
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string bytes = tl::WriteCameraRegions(written, binary);
    if (!binary) {
      EXPECT_EQ(bytes.rfind("Camera Regions\nVersion 2\nCamera Regions 2\nRegion\nVertices:\n", 0), 0u) << bytes;
    }
    root.Write(binary ? "CameraRegions.bin" : "CameraRegions.txt", bytes);
    gmCameraRegionManager read;
    read.Startup(nullptr);
    Remove(binary ? "CameraRegions.bin" : "CameraRegions.txt");
    ASSERT_EQ(read.GetRegionCount(), 2);
    EXPECT_EQ(gmCameraRegionManager::s_fileCameraRegionVersionNumber, 2);
    for (int r = 0; r < 2; ++r) {
      const gmCameraRegion& a = *written.GetRegion(r);
      const gmCameraRegion& b = *read.GetRegion(r);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.m_vertexPositions[i].x, b.m_vertexPositions[i].x);
        EXPECT_EQ(a.m_vertexPositions[i].y, b.m_vertexPositions[i].y);
        EXPECT_EQ(a.m_vertexHeights[i], b.m_vertexHeights[i]);
        EXPECT_EQ(a.m_unitNormals[i].x, b.m_unitNormals[i].x);
        EXPECT_EQ(a.m_unitNormals[i].y, b.m_unitNormals[i].y);
      }
      EXPECT_EQ(a.m_cameraPosition.y, b.m_cameraPosition.y);
      EXPECT_EQ(a.m_cameraPosition.z, b.m_cameraPosition.z);
      EXPECT_EQ(a.m_useStaticFocusCamera, b.m_useStaticFocusCamera);
      EXPECT_EQ(a.m_staticCameraPosition.x, b.m_staticCameraPosition.x);
      EXPECT_EQ(a.m_staticCameraPosition.z, b.m_staticCameraPosition.z);
    }
    EXPECT_EQ(read.GetClosest(mlVector3D(1.0f, 25.0f, 0.0f)), read.GetRegion(1));
  }
}

TEST_F(CameraRegions, WithoutFilesThereAreNoneAndAnUnreadableBinaryFallsBackToTheText) {
  {
    gmCameraRegionManager none;
    none.Startup(nullptr);
    EXPECT_EQ(none.GetRegionCount(), 0);
    EXPECT_EQ(none.GetClosest(mlVector3D(0.0f, 0.0f, 0.0f)), nullptr);
  }
  gmCameraRegionManager one;
  one.AddRegion(Square(0.0f, 0.0f, 1.0f, 1.0f, mlVector3D(9.0f, 9.0f, 9.0f)));
  root.Write("CameraRegions.txt", tl::WriteCameraRegions(one, false));
  for (const std::string& binary : {std::string("not a serialised file"), std::string("PAK"), std::string()}) {
    root.Write("CameraRegions.bin", binary);
    gmCameraRegionManager read;
    read.Startup(nullptr);
    EXPECT_EQ(read.GetRegionCount(), 1) << "from the text form";
  }
}

TEST_F(CameraRegions, ACountTheFileCannotHoldOrARegionCutShortIsFatalNamingTheFile) {
  gmCameraRegionManager one;
  one.AddRegion(Square(0.0f, 0.0f, 1.0f, 1.0f, mlVector3D(9.0f, 9.0f, 9.0f)));
  const std::string text = tl::WriteCameraRegions(one, false);
  const std::string binary = tl::WriteCameraRegions(one, true);
  // The count is the third value: after "PAKL" and the version in the binary form.
  std::string bigBinary = binary;
  const int huge = 2000000000;
  bigBinary.replace(8, 4, reinterpret_cast<const char*>(&huge), 4);
  std::string negativeBinary = binary;
  const int negative = -1;
  negativeBinary.replace(8, 4, reinterpret_cast<const char*>(&negative), 4);
  std::string bigText = text;
  bigText.replace(bigText.find("Camera Regions 1"), 16, "Camera Regions 2");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CameraRegions.bin", bigBinary},
      {"CameraRegions.bin", negativeBinary},
      {"CameraRegions.bin", binary.substr(0, binary.size() - 5)},
      {"CameraRegions.txt", bigText},
      {"CameraRegions.txt", text.substr(0, text.size() - 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root.Write(c.name, c.bytes);
    EXPECT_EXIT(
        {
          gmCameraRegionManager read;
          read.Startup(nullptr);
        },
        testing::ExitedWithCode(1), c.name);
    Remove(c.name);
  }
}

TEST_F(CameraRegions, TheSampleLevelsRegionsComeThroughTheTool) {
  const std::string source = ts::SampleDataFile("Levels/Sample/cameraregions.txt");
  ASSERT_FALSE(source.empty());
  // Written again, the text form is the source itself: the one writer made both.
  EXPECT_EQ(tl::ConvertCameraRegions(source, false), source);
  root.Write("CameraRegions.bin", tl::ConvertCameraRegions(source, true));
  gmCameraRegionManager read;
  read.Startup(nullptr);
  ASSERT_GE(read.GetRegionCount(), 1);
}

}  // namespace
