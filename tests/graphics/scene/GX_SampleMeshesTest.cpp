#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleScene.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// What each of the sample's meshes holds: its vertices and triangles.
struct SampleMesh {
  std::string name;
  int vertices;
  int triangles;
  std::vector<float> positions;
};

std::vector<SampleMesh> Meshes(gxSceneNode* root) {
  std::vector<SampleMesh> meshes;
  for (gxSceneNode* node = root; node; node = gxSceneUtil::GetNextInTreeTraversal(root, node, false)) {
    gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
    if (mesh == nullptr) continue;
    SampleMesh m{mesh->GetName(), 0, 0, {}};
    if (gxVertexSet* set = mesh->GetVertexSet()) {
      m.vertices = set->GetVertexCount();
      gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
      for (int i = 0; i < m.vertices; ++i) m.positions.insert(m.positions.end(), {g.position[i].x, g.position[i].y});
      set->Unlock();
    }
    for (int i = 0; i < mesh->GetElementCount(); ++i)
      m.triangles += mesh->GetElement(i).GetFaceSet()->GetTriangleCount();
    meshes.push_back(m);
  }
  return meshes;
}

TEST(SampleMeshes, GroundGridAndBoxesLoadAsMeshesFromBothForms) {
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(ts::SampleSceneDescription(), error);
  ASSERT_EQ(error, "");
  std::vector<SampleMesh> forms[2];
  for (const bool binary : {false, true}) {
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    forms[binary] = Meshes(root.get());

    // Strips of the same triangles, from fewer strip vertices than three per triangle.
    gxSceneOptimiser::OptimiseTree(root.get(), 0x20 | 0x2000 | 0x40 | 0x2);
    for (gxSceneNode* node = root.get(); node; node = gxSceneUtil::GetNextInTreeTraversal(root.get(), node, false)) {
      gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
      if (mesh == nullptr) continue;
      int o[6];
      mesh->GenerateStats(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]);
      SCOPED_TRACE(mesh->GetName());
      const std::string name = mesh->GetName();
      // The sky dome's 16 rings of 24 quads lose the two pole rings' folded halves.
      const int triangles = name == "GroundGrid" ? 128
                            : name == "Ramp"     ? 6
                            : name == "Window" || name.rfind("OcclusionWall", 0) == 0 ? 2
                            : name == "SignPane" || name == "BannerPane" || name.rfind("ArcPost", 0) == 0 ? 2
                            : name == "L0_sky"   ? 16 * 24 * 2 - 2 * 24
                            : name == "LavaPatch" || name == "DetailPatch" ? 2 * 2 * 2
                                                 : 12;
      EXPECT_EQ(o[0], triangles);
      EXPECT_LT(o[2], 3 * o[0]);
      EXPECT_EQ(o[5], 73);
      EXPECT_NE(mesh->GetElement(0).GetGeometrySet(), nullptr);
    }
  }
  // 16, and the panes of the north edge's sign, banner and arc posts.
  ASSERT_EQ(forms[0].size(), 20u);
  EXPECT_EQ(forms[0][16].name, "SignPane");
  EXPECT_EQ(forms[0][19].name, "ArcPostB");
  EXPECT_EQ(forms[0][0].name, "GroundGrid");
  EXPECT_EQ(forms[0][0].vertices, 81);
  EXPECT_EQ(forms[0][0].triangles, 128);
  EXPECT_EQ(forms[0][1].vertices, 24);
  EXPECT_EQ(forms[0][1].triangles, 12);
  EXPECT_EQ(forms[0][4].name, "Ramp");
  EXPECT_EQ(forms[0][4].vertices, 14);
  EXPECT_EQ(forms[0][4].triangles, 6);
  EXPECT_EQ(forms[0][5].name, "Window");
  EXPECT_EQ(forms[0][5].vertices, 4);
  EXPECT_EQ(forms[0][5].triangles, 2);
  EXPECT_EQ(forms[0][6].name, "L0_sky");
  EXPECT_EQ(forms[0][6].vertices, 17 * 25);
  EXPECT_EQ(forms[0][6].triangles, 16 * 24 * 2);
  EXPECT_EQ(forms[0][7].name, "PoolWater");
  EXPECT_EQ(forms[0][8].name, "LavaPatch");
  EXPECT_EQ(forms[0][8].vertices, 9);
  EXPECT_EQ(forms[0][8].triangles, 8);
  EXPECT_EQ(forms[0][9].name, "DetailPatch");
  EXPECT_EQ(forms[0][9].vertices, 9);
  EXPECT_EQ(forms[0][9].triangles, 8);
  EXPECT_EQ(forms[0][10].name, "CrystalPillar");
  for (std::size_t i = 0; i < forms[0].size(); ++i) {
    EXPECT_EQ(forms[0][i].name, forms[1][i].name);
    EXPECT_EQ(forms[0][i].positions, forms[1][i].positions) << forms[0][i].name;
  }
}

// A mesh's look after its shape: a texture, a pixel-blend mode kept whatever the texture would choose, an
// opacity, unlit white, a specular colour that makes it reflective; a word the description does not know, or one
// without its values, names its line.
TEST(SampleMeshes, AMeshsLookFollowsItsShape) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene S - 0 0 0 0 1\n"
      "Mesh Pane S 1 0 0 0 1 pane 2 1 texture Textures/pane blend 2 opacity 0.5 unlit\n"
      "Mesh Dome S 0 0 0 0 1 dome 100 4 8\n"
      "Mesh Chrome S 0 0 0 0 1 box 1 specular 1 0.5 0.25 texture Textures/pane\n",
      error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[1].shapeValues, (std::vector<float>{2.0f, 1.0f}));
  EXPECT_EQ(nodes[1].texture, "Textures/pane");
  EXPECT_EQ(nodes[1].pixelBlend, 2);
  EXPECT_EQ(nodes[1].opacity, 0.5f);
  EXPECT_TRUE(nodes[1].unlit);
  EXPECT_EQ(nodes[2].texture, "");
  EXPECT_EQ(nodes[2].pixelBlend, 0);
  EXPECT_FALSE(nodes[2].unlit);
  EXPECT_FALSE(nodes[2].hasSpecular);
  EXPECT_TRUE(nodes[3].hasSpecular);
  EXPECT_EQ(nodes[3].texture, "Textures/pane");
  for (const char* bad : {"Mesh M S 0 0 0 0 1 box 1 shiny\n", "Mesh M S 0 0 0 0 1 box 1 blend\n",
                          "Mesh M S 0 0 0 0 1 box 1 specular 1 1\n", "Mesh M S 0 0 0 0 1 box 1 specular 1 x 1\n"}) {
    SCOPED_TRACE(bad);
    std::string why;
    EXPECT_TRUE(tl::ParseSceneDescription(std::string("Scene S - 0 0 0 0 1\n") + bad, why).empty());
    EXPECT_EQ(why.rfind("line 2: ", 0), 0u) << why;
  }

  // Read back, the pane keeps its blend and the attribute that keeps it, its material its opacity.
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  for (const bool binary : {false, true}) {
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    auto* pane = gxMeshSurfaceUtil::DynamicCastToMeshSurface(root->GetFirstChild());
    ASSERT_NE(pane, nullptr);
    const gxMeshElement& element = pane->GetElement(0);
    ASSERT_NE(element.GetSurfaceProperties(), nullptr);
    EXPECT_EQ(element.GetSurfaceProperties()->GetRenderStateGroup(0).GetPixelBlend(), 2);
    EXPECT_NE(element.GetAttributes() & gxMeshElement::kExplicitPixelBlend, 0u);
    EXPECT_EQ(element.GetSurfaceProperties()->GetMaterial().GetOpacity(), 0.5f);
    EXPECT_EQ(element.GetSurfaceProperties()->GetMaterial().specular.r, 0.0f) << "not reflective";
    EXPECT_EQ(element.GetSurfaceProperties()->GetRenderStateGroup(0).GetTextureBlend(), 0) << "shaded";
    // The reflective box: its material's specular colour (alpha 1), and its texture replacing the lit colour.
    gxSceneNode* box = root.get();
    while (box != nullptr && std::string(box->GetName()) != "Chrome")
      box = gxSceneUtil::GetNextInTreeTraversal(root.get(), box, false);
    auto* chrome = gxMeshSurfaceUtil::DynamicCastToMeshSurface(box);
    ASSERT_NE(chrome, nullptr);
    const gxSurfaceProperties* properties = chrome->GetElement(0).GetSurfaceProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetMaterial().specular, gxColor(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(properties->GetRenderStateGroup(0).GetTextureBlend(), 1);
  }
}

// The signs of n . centroid over a mesh's triangles whose corners are apart (n by the right hand over the
// corners in their order): how many point away from the centre and how many towards it.
void SampleMeshesWindings(const gxMeshSurface& mesh, int& away, int& towards) {
  away = towards = 0;
  gxVertexSet* set = mesh.GetVertexSet();
  if (set == nullptr) return;
  std::vector<mlVector3D> at(static_cast<std::size_t>(set->GetVertexCount()));
  {
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
    for (std::size_t i = 0; i < at.size(); ++i) at[i] = g.position[static_cast<int>(i)];
  }
  set->Unlock();
  for (int e = 0; e < mesh.GetElementCount(); ++e) {
    const gxFaceSet* faces = mesh.GetElement(e).GetFaceSet();
    if (faces == nullptr || faces->GetPrimitiveType() != gxFaceSet::kTriangleList) continue;
    const unsigned short* index = faces->GetIndices();
    for (int i = 0; i + 2 < faces->GetIndexCount(); i += 3) {
      const mlVector3D a = at[index[i]], b = at[index[i + 1]], c = at[index[i + 2]];
      const mlVector3D n = mlVectorCross(b - a, c - a);
      if (n.Magnitude() < 1e-4f) continue;
      (n * (a + b + c) > 0.0f ? away : towards) += 1;
    }
  }
}

// A globe is a sphere seen from outside: every vertex on its radius with its normal pointing out, its
// texture's v from 0 at the top pole to 1 at the bottom one by the angle from the top (so each band of the
// sphere shows its own rows), u once round, and every triangle wound the other way round from the sky dome's
// (which is seen from inside); it is bounded by its radius. Placed off the origin and turned, in both forms.
TEST(SampleMeshes, AGlobeShowsItsTextureFromPoleToPoleAndFacesOut) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene S - 0 0 0 0 1\nMesh Globe S 3 -1 4 35 1 globe 2 6 8\nMesh Dome S -2 1 0 10 1 dome 2 6 8\n", error);
  ASSERT_EQ(error, "");
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  constexpr float kRadius = 2.0f;
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    gxMeshSurface* globe = gxMeshSurfaceUtil::DynamicCastToMeshSurface(root->GetChild(0));
    gxMeshSurface* dome = gxMeshSurfaceUtil::DynamicCastToMeshSurface(root->GetChild(1));
    ASSERT_NE(globe, nullptr);
    ASSERT_NE(dome, nullptr);
    EXPECT_NEAR(globe->GetBoundingVolume().GetSphereRadius(), kRadius, 1e-4f);
    gxVertexSet* set = globe->GetVertexSet();
    ASSERT_NE(set, nullptr);
    const int count = set->GetVertexCount();
    EXPECT_EQ(count, 7 * 9);
    {
      gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
      ASSERT_TRUE(g.normal.IsValid());
      float lowestV = 2.0f, highestV = -1.0f;
      for (int i = 0; i < count; ++i) {
        const mlVector3D p = g.position[i];
        EXPECT_NEAR(p.Magnitude(), kRadius, 1e-4f) << i;
        EXPECT_NEAR(g.normal[i].x * kRadius, p.x, 1e-4f) << i;
        EXPECT_NEAR(g.normal[i].z * kRadius, p.z, 1e-4f) << i;
        const float v = g.textureCoords[i][0].y;
        EXPECT_NEAR(v, std::acos(std::clamp(p.z / kRadius, -1.0f, 1.0f)) / 3.14159265f, 1e-3f) << i;
        lowestV = std::min(lowestV, v);
        highestV = std::max(highestV, v);
        EXPECT_GE(g.textureCoords[i][0].x, 0.0f);
        EXPECT_LE(g.textureCoords[i][0].x, 1.0f);
      }
      EXPECT_EQ(lowestV, 0.0f);
      EXPECT_EQ(highestV, 1.0f);
    }
    set->Unlock();
    int globeAway = 0, globeTowards = 0, domeAway = 0, domeTowards = 0;
    SampleMeshesWindings(*globe, globeAway, globeTowards);
    SampleMeshesWindings(*dome, domeAway, domeTowards);
    // The pole rings' folded halves aside, 2 x 6 x 8 - 2 x 8 triangles.
    EXPECT_EQ(globeAway + globeTowards, 80);
    EXPECT_EQ(domeAway + domeTowards, 80);
    EXPECT_TRUE((globeAway == 80 && domeTowards == 80) || (globeTowards == 80 && domeAway == 80))
        << "globe " << globeAway << " away, " << globeTowards << " towards; dome " << domeAway << " away, "
        << domeTowards << " towards";
  }
}

// A pane shows the whole texture, or the block of it that its further values name (top and bottom v, then left and
// right u), its left edge as seen from its front (-x) at +y; a flat ring shows the band of rows that its values
// name from its inner to its outer edge. What the room's panes and rings show of the screen texture's words.
TEST(SampleMeshes, APaneOrARingShowsTheBlockOfItsTextureItsValuesName) {
  struct Case {
    const char* line;
    float leftU, rightU, topV, bottomV;  // for a ring: top is the inner edge, bottom the outer
  } const cases[] = {
      {"pane 2 1", 0.0f, 1.0f, 0.0f, 1.0f},
      {"pane 2 1 0.75 0.8125", 0.0f, 1.0f, 0.75f, 0.8125f},
      {"pane 2 1 0.75 0.8125 0.125 0.5", 0.125f, 0.5f, 0.75f, 0.8125f},
      {"pane 2 1 0.25 0 0.5 1", 0.5f, 1.0f, 0.25f, 0.0f},
      {"ring 1 2 8 1", 0.0f, 1.0f, 0.0f, 1.0f},
      {"ring 1 2 8 1 0.875 0.9375", 0.0f, 1.0f, 0.875f, 0.9375f},
  };
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    const std::vector<tl::SceneDescriptionNode> nodes =
        tl::ParseSceneDescription(std::string("Scene S - 0 0 0 0 1\nMesh M S 0 0 0 0 1 ") + c.line + "\n", error);
    ASSERT_EQ(error, "");
    const bool ring = std::string(c.line).rfind("ring", 0) == 0;
    for (const bool binary : {false, true}) {
      ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
      std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
      ASSERT_NE(root, nullptr);
      auto* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(root->GetFirstChild());
      ASSERT_NE(mesh, nullptr);
      gxVertexSet* set = mesh->GetVertexSet();
      ASSERT_NE(set, nullptr);
      const int count = set->GetVertexCount();
      ASSERT_GE(count, 4);
      float lowestU = 2.0f, highestU = -1.0f;
      {
        gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
        for (int i = 0; i < count; ++i) {
          const mlVector3D p = g.position[i];
          const float u = g.textureCoords[i][0].x, v = g.textureCoords[i][0].y;
          if (ring) {
            const float radius = std::sqrt(p.x * p.x + p.y * p.y);
            EXPECT_NEAR(v, radius < 1.5f ? c.topV : c.bottomV, 1e-6f) << i;
            lowestU = std::min(lowestU, u);
            highestU = std::max(highestU, u);
          } else {
            EXPECT_NEAR(u, p.y > 0.0f ? c.leftU : c.rightU, 1e-6f) << i;
            EXPECT_NEAR(v, p.z > 0.5f ? c.topV : c.bottomV, 1e-6f) << i;
          }
        }
      }
      set->Unlock();
      if (ring) {
        EXPECT_EQ(lowestU, c.leftU);
        EXPECT_EQ(highestU, c.rightU);
      }
    }
  }
}

// A strip is a pane of two halves: the left half (+y, seen from the front) shows the whole width of the first band
// of rows, the right half the second band, so that a line written across two rows of the texture reads along it.
TEST(SampleMeshes, AStripShowsItsFirstBandOnItsLeftHalfAndItsSecondOnItsRight) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene S - 0 0 0 0 1\nMesh M S 0 0 0 0 1 strip 8 0.5 0.125 0.1875 0 0.0625\n", error);
  ASSERT_EQ(error, "");
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    auto* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(root->GetFirstChild());
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(mesh->GetBoundingVolume().GetSphereRadius(), std::sqrt(16.0f + 0.25f), 1e-4f);
    gxVertexSet* set = mesh->GetVertexSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetVertexCount(), 8);
    int corners[2][2][2] = {};  // [half: left, right][u: 0, 1][top]
    {
      gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
      for (int i = 0; i < 8; ++i) {
        const mlVector3D p = g.position[i];
        const float u = g.textureCoords[i][0].x, v = g.textureCoords[i][0].y;
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        const bool leftHalf = i < 4;
        // The left half runs from y 4 (u 0) to 0 (u 1), the right half from 0 (u 0) to -4 (u 1).
        EXPECT_NEAR(p.y, (leftHalf ? 4.0f : 0.0f) - 4.0f * u, 1e-6f) << i;
        const bool top = p.z > 0.25f;
        EXPECT_NEAR(v, leftHalf ? (top ? 0.125f : 0.1875f) : (top ? 0.0f : 0.0625f), 1e-6f) << i;
        ++corners[leftHalf ? 0 : 1][u > 0.5f ? 1 : 0][top ? 1 : 0];
      }
    }
    set->Unlock();
    for (auto& half : corners)
      for (auto& u : half)
        for (int count : u) EXPECT_EQ(count, 1);
    EXPECT_EQ(mesh->GetElement(0).GetFaceSet()->GetTriangleCount(), 4);
  }
}

// A receiver of the projected shadows carries the mark on its node and on its element, in both forms; a
// mesh without the word carries neither.
TEST(SampleMeshes, AShadowReceiverIsMarkedOnItsNodeAndItsElement) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene S - 0 0 0 0 1\n"
      "Mesh Ground S 0 0 0 0 1 grid 2 2 1.0 receiver\n"
      "Mesh Pane S 1 0 0 0 1 pane 2 1 blend 2 receiver\n"
      "Mesh Box S 0 0 1 0 1 box 0.5\n",
      error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[1].shapeValues, (std::vector<float>{2.0f, 2.0f, 1.0f}));
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  const struct {
    const char* name;
    bool receives;
    unsigned int otherElementAttributes;
  } meshes[] = {{"Ground", true, 0}, {"Pane", true, gxMeshElement::kExplicitPixelBlend}, {"Box", false, 0}};
  for (const bool binary : {false, true}) {
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    gxSceneNode* node = root->GetFirstChild();
    for (const auto& m : meshes) {
      SCOPED_TRACE(std::string(m.name) + (binary ? " binary" : " text"));
      auto* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
      ASSERT_NE(mesh, nullptr);
      EXPECT_EQ((mesh->GetFlags() & tl::kReceiverNodeAttribute) != 0, m.receives);
      const unsigned int attributes = mesh->GetElement(0).GetAttributes();
      EXPECT_EQ((attributes & tl::kReceiverElementAttribute) != 0, m.receives);
      EXPECT_EQ(attributes & gxMeshElement::kExplicitPixelBlend, m.otherElementAttributes);
      node = root->GetNextChild(node);
    }
  }
}

TEST(SampleMeshes, WithoutVertexSetsFromTheDeviceTheMeshesKeepTheirFaceSets) {
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  device.vertexSetsEnabled = false;
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(ts::SampleSceneDescription(), error);
  for (const bool binary : {false, true}) {
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    const std::vector<SampleMesh> meshes = Meshes(root.get());
    ASSERT_EQ(meshes.size(), 20u);
    EXPECT_EQ(meshes[0].vertices, 0);
    EXPECT_EQ(meshes[0].triangles, 128);
  }
}

}  // namespace

// The scene generator's pre-lit meshes: the light "Sun" baked into the vertex colours in place of normals,
// loaded from both forms; faces towards the Sun brighter than those away, a turned box's faces by its heading.
namespace {

// The brightest and the darkest red of the named mesh's vertex colours; false without colours.
bool BakedRedRange(gxSceneNode* root, const char* name, float& low, float& high, bool& hasNormals) {
  for (gxSceneNode* node = root; node; node = gxSceneUtil::GetNextInTreeTraversal(root, node, false)) {
    gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
    if (mesh == nullptr || std::string(mesh->GetName()) != name) continue;
    gxVertexSet* set = mesh->GetVertexSet();
    if (set == nullptr) return false;
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
    hasNormals = g.normal.IsValid();
    const bool coloured = g.color.IsValid();
    low = 2.0f;
    high = -1.0f;
    for (int i = 0; coloured && i < set->GetVertexCount(); ++i) {
      low = std::min(low, g.color[i].r);
      high = std::max(high, g.color[i].r);
    }
    set->Unlock();
    return coloured;
  }
  return false;
}

TEST(BakedSun, MeshesCarryTheSunsLightInTheirColours) {
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene Root - 0 0 0 0 1\n"
      "Mesh Ground Root 0 0 0 0 1 grid 2 2 1.0\n"
      "Mesh Box Root 0 0 0 0 1 box 0.5\n"
      "Mesh Turned Root 0 0 0 90 1 box 0.5\n"
      "Light Sun Root 20 0 0 0 1 light 0.5 1.0 1.0 1.0\n",
      error);
  ASSERT_EQ(error, "");
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    tl::SceneWriter writer(nodes, binary);
    writer.SetBakeSun(true);
    ts::SerialiserReader s(writer.Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    float low = 0.0f, high = 0.0f;
    bool normals = true;
    // The Sun lies along +x: the ground (facing up) gets the ambient alone, evenly.
    ASSERT_TRUE(BakedRedRange(root.get(), "Ground", low, high, normals));
    EXPECT_FALSE(normals);
    EXPECT_FLOAT_EQ(low, tl::SceneWriter::kBakedAmbient);
    EXPECT_FLOAT_EQ(high, tl::SceneWriter::kBakedAmbient);
    // The box's +x face takes ambient + intensity, the others the ambient.
    ASSERT_TRUE(BakedRedRange(root.get(), "Box", low, high, normals));
    EXPECT_FLOAT_EQ(low, tl::SceneWriter::kBakedAmbient);
    EXPECT_FLOAT_EQ(high, tl::SceneWriter::kBakedAmbient + 0.5f);
    // Turned a quarter, a face towards the Sun all the same.
    ASSERT_TRUE(BakedRedRange(root.get(), "Turned", low, high, normals));
    EXPECT_NEAR(high, tl::SceneWriter::kBakedAmbient + 0.5f, 1e-5f);
  }
  // Without the bake the meshes keep their normals.
  ts::SerialiserReader plain(tl::SceneWriter(nodes, true).Write(), true);
  std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*plain));
  float low = 0.0f, high = 0.0f;
  bool normals = false;
  EXPECT_FALSE(BakedRedRange(root.get(), "Box", low, high, normals));
  EXPECT_TRUE(normals);
}

// A mesh whose look asks for its normals (a material that lights it or bends the picture by them, as the
// crystal pillar's) keeps them in a baked scene; its neighbours take the Sun in their colours all the same.
TEST(BakedSun, AMeshThatKeepsItsNormalsTakesNoColours) {
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  tsRecordingMeshDevice device;
  struct KeepCrystalNormals : tl::SceneClassWriter {
    bool WriteClassData(ts::SerialiserWriter&, const tl::SceneDescriptionNode&, int) override { return false; }
    tl::MeshSurfaceLook MeshSurface(const tl::SceneDescriptionNode& node) override {
      tl::MeshSurfaceLook look;
      look.keepNormals = node.name == "Crystal";
      return look;
    }
  } looks;
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene Root - 0 0 0 0 1\n"
      "Mesh Box Root 0 0 0 0 1 box 0.5\n"
      "Mesh Crystal Root 2 0 0 30 2 box 0.5\n"
      "Light Sun Root 20 0 0 0 1 light 0.5 1.0 1.0 1.0\n",
      error);
  ASSERT_EQ(error, "");
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    tl::SceneWriter writer(nodes, binary, &looks);
    writer.SetBakeSun(true);
    ts::SerialiserReader s(writer.Write(), binary);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    float low = 0.0f, high = 0.0f;
    bool normals = true;
    EXPECT_TRUE(BakedRedRange(root.get(), "Box", low, high, normals));
    EXPECT_FALSE(normals);
    EXPECT_FALSE(BakedRedRange(root.get(), "Crystal", low, high, normals));
    EXPECT_TRUE(normals);
  }
}

}  // namespace
