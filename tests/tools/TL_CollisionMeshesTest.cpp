// The enemies' collision mesh tool: its description's faults, each named by its line; a box's six faces wound
// as the collision world's, so that a line from outside meets the face it crosses with its outward normal; a file read
// back by the mesh's own Serialise as the game's loader reads it; and the disc's descriptions, which give the
// six files the drop ship and the iceberg renderer open, letter for letter.
#include "tools/collision/TL_CollisionMeshes.h"

#include "collision/PL_CollisionModelMesh.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace tlCollisionMeshesTest {

// Each case is one faulty text and the exact message it must give. Faults tied to a line carry its
// number, counted from 1; the two found only once the whole text is read, no mesh at all and a
// last mesh left without a strip, carry none.
TEST(CollisionMeshes, AFaultyDescriptionNamesItsLineAndGivesNoMesh) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no mesh"},
      {"# only a comment\n", "no mesh"},
      {"box 0 0 0 1 1 1\n", "line 1: box before the first mesh"},
      {"mesh a.bin\nbox 0 0 0 1 1\n", "line 2: box needs 6 numbers"},
      {"mesh a.bin\nbox 0 0 0 1 1 1 1\n", "line 2: box needs 6 numbers"},
      {"mesh a.bin\nbox 0 0 0 1 0 1\n", "line 2: a box's half sizes must be above 0"},
      {"mesh a.bin\nquad 0 0 0 1 0 0 0 1 0\n", "line 2: quad needs 12 numbers"},
      {"mesh a.bin\nbox 0 0 0 1 1 x\n", "line 2: box needs 6 numbers"},
      {"mesh a.bin\nsphere 1\n", "line 2: unknown word \"sphere\" (mesh, box or quad)"},
      {"mesh\n", "line 1: mesh needs one PATH"},
      {"mesh a.bin b.bin\n", "line 1: mesh needs one PATH"},
      {"mesh ../a.bin\nbox 0 0 0 1 1 1\n", "line 1: the path \"../a.bin\" leaves the output folder"},
      {"mesh /tmp/a.bin\nbox 0 0 0 1 1 1\n", "line 1: the path \"/tmp/a.bin\" leaves the output folder"},
      {"mesh a.bin\nbox 0 0 0 1 1 1\nmesh a.bin\n", "line 3: a second mesh \"a.bin\""},
      {"mesh a.bin\nbox 0 0 0 1 1 1\nmesh b.bin\n", "the mesh \"b.bin\" has no strip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh for each case, so a message left by the case before cannot satisfy this one.
    std::string error;
    // One fault discards everything: in the last two cases a.bin is complete before the fault, yet
    // no mesh comes back.
    EXPECT_TRUE(tl::ParseCollisionMeshes(c.text, error).empty());
    EXPECT_EQ(error, c.error);
  }
}

TEST(CollisionMeshes, ABoxsFacesAreWoundAsTheCollisionWorldsSoEachIsMetFromOutside) {
  std::string error;
  // The centre comes first, then the half sizes, so this box spans -3 to 5 in x, -3 to 7 in y and
  // -3 to 9 in z.
  const auto meshes = tl::ParseCollisionMeshes("mesh m.bin\nbox 1 2 3  4 5 6\n", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(meshes.size(), 1u);
  ASSERT_EQ(meshes[0].strips.size(), 6u);
  const mlVector3D centre(1, 2, 3), half(4, 5, 6);
  for (const auto& strip : meshes[0].strips) {
    ASSERT_EQ(strip.size(), 4u);
    // The first three corners run clockwise seen from outside: their right-handed normal points in.
    const mlVector3D n = mlVectorCross(strip[1] - strip[0], strip[2] - strip[0]);
    // Corners 0 and 3 of a four-point strip lie diagonally opposite, so their midpoint is the
    // face's centre. For the face at x = 5 it is (5, 2, 3), which is (4, 0, 0) from the box's
    // centre; an inward normal has negative x there, so the dot product is below 0.
    const mlVector3D middle = (strip[0] + strip[3]) * 0.5f;
    EXPECT_LT(n * (middle - centre), 0.0f) << middle.x << " " << middle.y << " " << middle.z;
    for (const mlVector3D& p : strip) {
      EXPECT_FLOAT_EQ(std::fabs(p.x - centre.x), half.x);
      EXPECT_FLOAT_EQ(std::fabs(p.y - centre.y), half.y);
      EXPECT_FLOAT_EQ(std::fabs(p.z - centre.z), half.z);
    }
  }
}

TEST(CollisionMeshes, TheFileReadsBackAsTheMeshAndALineFromAboveMeetsItsTop) {
  std::string error;
  // The quad's corners are given in strip order, not round its edge. Their order runs clockwise
  // seen from above, as a box's top does, so a line coming down meets it.
  const auto meshes =
      tl::ParseCollisionMeshes("mesh deck.bin\nbox 0 0 0  2.5 2.5 0.8\nquad 10 0 0 10 2 0 12 0 0 12 2 0\n", error);
  ASSERT_EQ(error, "");
  const std::string bytes = tl::CollisionMeshFileBytes(meshes[0]);
  ts::SerialiserReader reader(bytes, true);
  plCollisionModelMesh mesh;
  mesh.Serialise(*reader);
  ASSERT_TRUE(reader.Stream().Good());
  // Six strips from the box and one from the quad.
  EXPECT_EQ(mesh.GetStripCount(), 7);
  float t = 0.0f;
  mlVector3D normal;
  // The hit comes back as t, the fraction of the way from the first point to the second. From z =
  // 10 down to -10 the height is 10 - 20t, so the top at 0.8 gives t = 0.46.
  ASSERT_TRUE(mesh.TestLine(t, normal, mlVector3D(0.5f, 0.5f, 10.0f), mlVector3D(0.5f, 0.5f, -10.0f)));
  EXPECT_NEAR(10.0f - 20.0f * t, 0.8f, 1e-3f) << "the deck's top";
  EXPECT_NEAR(normal.z, 1.0f, 1e-3f);
  // The line passes through (11, 1), the middle of the edge the quad's two triangles share, so a
  // hit exactly on that seam must count. Here t is 0.5.
  ASSERT_TRUE(mesh.TestLine(t, normal, mlVector3D(11.0f, 1.0f, 5.0f), mlVector3D(11.0f, 1.0f, -5.0f))) << "the quad";
  EXPECT_NEAR(5.0f - 10.0f * t, 0.0f, 1e-3f);
  // x = 6 lies between the deck's edge at 2.5 and the quad's at 10.
  EXPECT_FALSE(mesh.TestLine(t, normal, mlVector3D(6.0f, 0.0f, 5.0f), mlVector3D(6.0f, 0.0f, -5.0f))) << "between them";
  // From below, the deck's bottom is met, not its top.
  ASSERT_TRUE(mesh.TestLine(t, normal, mlVector3D(0.5f, 0.5f, -10.0f), mlVector3D(0.5f, 0.5f, 10.0f)));
  EXPECT_NEAR(-10.0f + 20.0f * t, -0.8f, 1e-3f);
  EXPECT_NEAR(normal.z, -1.0f, 1e-3f);
}

TEST(CollisionMeshes, TheDiscsDescriptionsGiveTheSixFilesTheShipAndTheBergsOpen) {
  if (std::getenv("ROBOTS_SOURCE_DIR") == nullptr) GTEST_SKIP() << "no source folder";
  // A set, so the order of the meshes within the descriptions does not matter.
  std::set<std::string> paths;
  for (const char* description : {"Anim/Dropship.collision", "Anim/Iceberg/Iceberg.collision"}) {
    std::string error;
    const auto meshes = tl::ParseCollisionMeshes(ts::SampleDataFile(description), error);
    ASSERT_EQ(error, "") << description;
    for (const auto& mesh : meshes) paths.insert(mesh.path);
  }
  // The comparison is exact, so the uneven spelling, Icebergs_01 beside iceberg_02, has to stay as
  // it is in both the descriptions and this list.
  EXPECT_EQ(paths, (std::set<std::string>{"animation/DropShip_Body_Collision.bin",
                                          "animation/DropShip_DoorBottom_Collision.bin",
                                          "animation/DropShip_DoorTop_Collision.bin",
                                          "animation/miscellaneous/Iceberg/Icebergs_01_Collision.bin",
                                          "animation/miscellaneous/Iceberg/iceberg_02_Collision.bin",
                                          "animation/miscellaneous/Iceberg/iceberg_03_Collision.bin"}));
}

}  // namespace tlCollisionMeshesTest
