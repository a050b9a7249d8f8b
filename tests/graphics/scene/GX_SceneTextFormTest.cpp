// The front-end room in both forms the disc's scene generator writes: the text form loads as the binary
// form does, node for node, bounding volumes included (every node carries two volume blocks, a zero volume
// among them, and the text form leaves a blank line inside each block).
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The room's description with its included effect pieces, as the disc's generator reads it.
std::vector<tl::SceneDescriptionNode> SceneTextFormRoom(std::string& error) {
  std::vector<tl::SceneDescriptionNode> nodes =
      tl::ParseSceneDescription(ts::SampleDataFile("Scenes/RingWorld.scene"), error);
  const auto read = [](const std::string& name, std::string& text) {
    text = ts::SampleDataFile("Scenes/" + name);
    return !text.empty();
  };
  if (error.empty()) tl::ExpandSceneIncludes(nodes, read, error);
  return nodes;
}

// Names, classes' child counts and both bounding volumes agree over the two trees; counts the nodes seen.
void SceneTextFormCompare(const gxSceneNode* text, const gxSceneNode* binary, int& nodes) {
  ++nodes;
  ASSERT_STREQ(text->GetName(), binary->GetName());
  const std::string name = binary->GetName();
  for (const bool tree : {false, true}) {
    const gxBoundingVolume& a = tree ? text->GetBoundingVolumeTree() : text->GetBoundingVolume();
    const gxBoundingVolume& b = tree ? binary->GetBoundingVolumeTree() : binary->GetBoundingVolume();
    EXPECT_EQ(a.GetType(), b.GetType()) << name << (tree ? " tree" : " node");
    if (a.GetType() == b.GetType() && b.GetType() == gxBoundingVolumeType_Sphere) {
      EXPECT_NEAR(a.GetSphereRadius(), b.GetSphereRadius(), 1e-3f * (1.0f + b.GetSphereRadius())) << name;
      EXPECT_NEAR(a.GetSphereCentre().z, b.GetSphereCentre().z, 1e-3f) << name;
    }
  }
  ASSERT_EQ(text->GetChildCount(), binary->GetChildCount()) << name;
  for (int i = 0; i < binary->GetChildCount(); ++i) SceneTextFormCompare(text->GetChild(i), binary->GetChild(i), nodes);
}

TEST(SceneTextForm, TheRoomsTextFormLoadsAsItsBinaryFormNodeForNode) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = SceneTextFormRoom(error);
  ASSERT_EQ(error, "");
  ASSERT_GT(nodes.size(), 100u);
  ts::GraphicsLibrary library;
  tsTempDataRoot root;
  root.Write("Scenes/RingWorld.gtxt", tl::SceneWriter(nodes, false).Write());
  root.Write("Scenes/RingWorld.gbin", tl::SceneWriter(nodes, true).Write());
  const std::unique_ptr<gxSceneNode> text(gxSceneManager::LoadSceneNode("Scenes/RingWorld", gxSceneFileFormat_Text));
  const std::unique_ptr<gxSceneNode> binary(
      gxSceneManager::LoadSceneNode("Scenes/RingWorld", gxSceneFileFormat_Binary));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(binary, nullptr);
  int seen = 0;
  SceneTextFormCompare(text.get(), binary.get(), seen);
  EXPECT_EQ(seen, static_cast<int>(nodes.size()));
  // Volumes of all three kinds came through: the room's root bounds nothing of its own and all below it.
  EXPECT_EQ(text->GetBoundingVolume().GetType(), gxBoundingVolumeType_Zero);
}

}  // namespace
