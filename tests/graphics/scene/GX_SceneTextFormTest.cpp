// Scenes in the text form: the front-end room in both forms the disc's scene generator writes loads the same
// node for node, bounding volumes included (every node carries two volume blocks, a zero volume among them,
// and the text form leaves a blank line inside each block); and a scene loaded from the binary form, written
// again as text by its own nodes, loads back the same (the nodes' writer leaves the tabs of the next line
// after every "}", so the blank lines between a mesh's blocks and its node data hold tabs).
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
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

// A scene in the binary form the tools write, loaded, written as text by its own nodes and loaded again:
// the same tree, volumes and meshes. Meshes of each shape, off the origin,
// turned, nested below meshes and plain nodes.
TEST(SceneTextForm, ASceneLoadedFromItsBinaryFormWritesTextThatLoadsBackTheSame) {
  const struct {
    const char* what;
    const char* description;
  } cases[] = {
      {"one box", "Scene S - 0 0 0 0 1\nMesh B S 1 -2 0.5 30 1 box 1\n"},
      {"meshes nested under meshes and nodes",
       "Scene S - 0 0 0 0 1\nMesh Floor S 0 0 0 0 1 grid 2 2 2\nSceneNode Pivot Floor 3 1 0 45 1\n"
       "Mesh Crate Pivot 0 0 1 15 1 box 0.5\nMesh Halo Crate 0 0 1.2 0 1 ring 0.3 0.6 12 1 blend 4\n"
       "Mesh Ball Pivot -1 0 2 0 1 globe 0.75 6 8\n"},
      {"sky, ramp and pane side by side",
       "Scene S - 0 0 0 0 1\nMesh Sky S 0 0 0 0 1 dome 50 4 8\nMesh Ramp S 4 4 0 -20 1 ramp 2 4 1\n"
       "Mesh Pane S -3 2 0 90 1 pane 2 1\n"},
  };
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(c.description, error);
    ASSERT_EQ(error, "");
    ts::SerialiserReader binaryReader(tl::SceneWriter(nodes, true).Write(), true);
    const std::unique_ptr<gxSceneNode> binary(gxSceneManager::LoadSceneNode(&*binaryReader));
    ASSERT_NE(binary, nullptr);
    tsWritingSerialiser textWriter(false);
    binary->Serialise(textWriter);
    const std::string text = textWriter.Bytes();
    ts::SerialiserReader textReader(text, false);
    const std::unique_ptr<gxSceneNode> fromText(gxSceneManager::LoadSceneNode(&*textReader));
    ASSERT_NE(fromText, nullptr);
    int seen = 0;
    SceneTextFormCompare(fromText.get(), binary.get(), seen);
    EXPECT_EQ(seen, static_cast<int>(nodes.size()));
    // Each mesh keeps its vertices and its elements.
    for (const tl::SceneDescriptionNode& node : nodes) {
      if (node.className != "Mesh") continue;
      const auto same = [](const qorString& a, const char* b) { return a == b; };
      auto* a = gxMeshSurfaceUtil::DynamicCastToMeshSurface(fromText->FindNode(node.name.c_str(), same));
      auto* b = gxMeshSurfaceUtil::DynamicCastToMeshSurface(binary->FindNode(node.name.c_str(), same));
      ASSERT_NE(a, nullptr) << node.name;
      ASSERT_NE(b, nullptr) << node.name;
      ASSERT_NE(a->GetVertexSet(), nullptr) << node.name;
      EXPECT_EQ(a->GetVertexSet()->GetVertexCount(), b->GetVertexSet()->GetVertexCount()) << node.name;
      EXPECT_EQ(a->GetElementCount(), b->GetElementCount()) << node.name;
    }
  }
}

// A scene's text with the lines of its normal arrays taken out into `normals` (each line left as "normal"):
// a load normalises every normal it reads, and a normal already of length 1 to float precision may come out
// a unit in its last place away.
std::string SceneTextFormWithoutNormals(const std::string& text, std::vector<mlVector3D>& normals) {
  std::istringstream lines(text);
  std::string out, line;
  bool inNormals = false;
  while (std::getline(lines, line)) {
    const std::size_t first = line.find_first_not_of('\t');
    const std::string content = first == std::string::npos ? "" : line.substr(first);
    if (content == "~NormalArray") {
      inNormals = true;
    } else if (inNormals && content == "}") {
      inNormals = false;
    } else if (inNormals && content != "{") {
      std::istringstream values(content);
      std::string x, y, z;
      values >> x >> y >> z;
      normals.emplace_back(std::strtof(x.c_str(), nullptr), std::strtof(y.c_str(), nullptr),
                           std::strtof(z.c_str(), nullptr));
      line = line.substr(0, first) + "normal";
    }
    out += line + "\n";
  }
  return out;
}

// The binary form of a loaded scene with the normals of its meshes set to zero: every other float as its
// bytes, so that two loads compare bit for bit but for the normals.
std::string SceneTextFormBinaryWithoutNormals(gxSceneNode& root, const std::vector<tl::SceneDescriptionNode>& nodes) {
  for (const tl::SceneDescriptionNode& node : nodes) {
    if (node.className != "Mesh") continue;
    const auto same = [](const qorString& a, const char* b) { return a == b; };
    auto* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(root.FindNode(node.name.c_str(), same));
    if (mesh == nullptr || mesh->GetVertexSet() == nullptr) continue;
    gxVertexSet& set = *mesh->GetVertexSet();
    gxVertexIterator<mlVector3D> normals;
    set.LockNormal(gxVertexSet::kAccessWrite, 0, set.GetVertexCount() - 1, normals);
    for (int i = 0; normals.IsValid() && i < set.GetVertexCount(); ++i) normals[i] = mlVector3DZero;
    set.Unlock();
  }
  tsWritingSerialiser binary(true);
  root.Serialise(binary);
  return binary.Bytes();
}

// The text a scene's nodes write, read back and written again, is the same text byte for byte but for the
// normals, which a load normalises (they stay within a unit in the last place), and the scene read back holds
// the values of the scene written, bit for bit. Scenes loaded from either form the tools write, with values
// that are hard to print (just below a half, tenths, tiny and huge, some told apart only by their ninth digit,
// negative zero, an odd integer past 2^24, the smallest normal and a denormal) on nodes off the origin, turned,
// scaled and nested, and meshes whose normals point every way.
TEST(SceneTextForm, ASceneWrittenAsTextTwiceGivesTheSameText) {
  const struct {
    const char* what;
    const char* description;
  } cases[] = {
      {"values hard to print on nodes",
       "Scene S - 0 0 0 0 1\n"
       "SceneNode A S 0.499999911 0.1 1e-7 0.1 0.499999911\n"
       "SceneNode B A -0 16777217 -123456.805 33.3333333 3.40282347e+38\n"
       "SceneNode C B 1.17549435e-38 1.40129846e-45 9.99999944e-39 -179.999985 1.00000012\n"
       "SceneNode D C 0.100000024 1.00000015e-07 -1.23456915e-30 0 1\n"},
      {"meshes with awkward sizes, nested and turned",
       "Scene S - 0 0 0 0 1\nMesh Box S 0.499999911 -0.1 2.71828183 12.3456789 1 box 0.499999911\n"
       "SceneNode Pivot Box 1e-7 3.14159265 -0 -45.0000038 0.333333343\n"
       "Mesh Ball Pivot -1 0.1 2 0 1 globe 0.777777791 6 8\n"
       "Mesh Floor S 0 0 0 0 1 grid 3 3 0.1\n"
       "Mesh Ramp Floor 4 4 0 -20 1 ramp 2 4 1\n"
       "Mesh Halo Box 0 0 1.2 0 1 ring 0.3 0.6 12 1 blend 4 opacity 0.499999911\n"},
  };
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  for (const auto& c : cases) {
    std::string error;
    const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(c.description, error);
    ASSERT_EQ(error, "") << c.what;
    for (const bool fromBinary : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (fromBinary ? ", from the binary form" : ", from the text form"));
      ts::SerialiserReader reader(tl::SceneWriter(nodes, fromBinary).Write(), fromBinary);
      const std::unique_ptr<gxSceneNode> loaded(gxSceneManager::LoadSceneNode(&*reader));
      ASSERT_NE(loaded, nullptr);
      tsWritingSerialiser first(false);
      loaded->Serialise(first);
      ts::SerialiserReader again(first.Bytes(), false);
      const std::unique_ptr<gxSceneNode> reloaded(gxSceneManager::LoadSceneNode(&*again));
      ASSERT_NE(reloaded, nullptr);
      tsWritingSerialiser second(false);
      reloaded->Serialise(second);
      std::vector<mlVector3D> firstNormals, secondNormals;
      const std::string expected = SceneTextFormWithoutNormals(first.Bytes(), firstNormals);
      const std::string written = SceneTextFormWithoutNormals(second.Bytes(), secondNormals);
      if (written != expected) {
        const std::size_t at =
            std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first - written.begin();
        const std::size_t line = written.rfind('\n', at) == std::string::npos ? 0 : written.rfind('\n', at) + 1;
        ADD_FAILURE() << "the text written again differs from the first beyond its normals, at\n"
                      << written.substr(line, written.find('\n', at) - line) << "\nwhere the first has\n"
                      << expected.substr(line, expected.find('\n', at) - line);
      }
      ASSERT_EQ(secondNormals.size(), firstNormals.size());
      for (std::size_t i = 0; i < firstNormals.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_NEAR(secondNormals[i][axis], firstNormals[i][axis], 2.5e-7f) << "normal " << i << " axis " << axis;
        }
      }
      int seen = 0;
      SceneTextFormCompare(reloaded.get(), loaded.get(), seen);
      EXPECT_EQ(seen, static_cast<int>(nodes.size()));
      // Equal texts could still both have lost digits: the values the text gave back are the loaded ones.
      EXPECT_TRUE(SceneTextFormBinaryWithoutNormals(*reloaded, nodes) ==
                  SceneTextFormBinaryWithoutNormals(*loaded, nodes))
          << "a value read back from the text differs from the one written";
    }
  }
}

}  // namespace
