// Debug display of collision geometry: immediate wireframe and solid drawing through the device's drawer,
// the display trees of the strip scene and the height grid, and mesh models made from scene geometry.
#include "collision/PL_CollisionSceneRender.h"

#include "collision/PL_CollisionDebugDrawDevice.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelMeshAxisAligned.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "graphics/scene/GX_GenTriStrip.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SmallMesh.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace plCollisionSceneRenderTest {

// The recording device that also keeps each primitive's vertices.
class PrimitiveDevice : public tsRecordingMeshDevice {
 public:
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) override {
    tsRecordingMeshDevice::RenderPrimitive(type, vertices, count);
    primitives.push_back({type, std::vector<gxPrimitiveVertex>(vertices, vertices + count)});
  }
  int Count(gxRenderPrimitiveType type, int vertices) const {
    int n = 0;
    for (const auto& p : primitives) n += p.type == type && static_cast<int>(p.vertices.size()) == vertices;
    return n;
  }
  struct Primitive {
    gxRenderPrimitiveType type;
    std::vector<gxPrimitiveVertex> vertices;
  };
  std::vector<Primitive> primitives;
};

class DebugDrawing : public ::testing::Test {
 protected:
  void SetUp() override { plCollisionDebugDrawDevice::Install(); }
  void TearDown() override { plCollisionDebugDrawDevice::Uninstall(); }

  PrimitiveDevice device;
  plCollisionModelBox box{mlVector3D(-1.0f, -2.0f, -3.0f), mlVector3D(1.0f, 2.0f, 3.0f)};
};

TEST_F(DebugDrawing, ABoxWireframeIsTwelveEdgesAndFourRedExtents) {
  plRenderCollisionModel_AsWireFrame(box, gxColorWhite);
  ASSERT_EQ(device.Count(gxRenderPrimitiveType_LineList, 2), 16);
  ASSERT_EQ(device.primitives.size(), 16u);
  int red = 0;
  for (const auto& p : device.primitives) red += p.vertices[0].colour == 0xFFFF0000u;
  EXPECT_EQ(red, 4);
  // Every edge is as long as one of the box's sides.
  for (std::size_t i = 4; i < device.primitives.size(); ++i) {
    const auto& v = device.primitives[i].vertices;
    const mlVector3D d(v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z);
    const float length = d.Magnitude();
    EXPECT_TRUE(length == 2.0f || length == 4.0f || length == 6.0f) << length;
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  }
}

TEST_F(DebugDrawing, ASolidBoxIsSixQuadStripsAndLeavesTheStateBlockModeAsFound) {
  const struct {
    int found;
    std::vector<std::string> modeWrites;
  } cases[] = {
      {0, {}},
      {5, {"SetRenderState(24, 0)", "SetRenderState(24, 5)"}},
      // Unset this frame: it stays 0.
      {static_cast<int>(0xDEADBEEF), {"SetRenderState(24, 0)"}},
  };
  for (const auto& c : cases) {
    device.ClearCalls();
    device.primitives.clear();
    device.renderStateAnswer = c.found;
    plRenderCollisionModel_AsSolidGeo(box, gxColor(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(device.Count(gxRenderPrimitiveType_TriangleStrip, 4), 6) << c.found;
    EXPECT_EQ(device.primitives.size(), 6u);
    std::vector<std::string> modeWrites;
    for (const std::string& call : device.CallsNamed("SetRenderState")) {
      if (call.rfind("SetRenderState(24,", 0) == 0) modeWrites.push_back(call);
    }
    EXPECT_EQ(modeWrites, c.modeWrites) << c.found;
  }
  // Packed 0xAARRGGBB, components truncated; texture coordinates across each quad.
  const gxPrimitiveVertex& corner = device.primitives[0].vertices[3];
  EXPECT_EQ(corner.colour, 0xFFFF7F3Fu);
  EXPECT_EQ(corner.u, 1.0f);
  EXPECT_EQ(corner.v, 1.0f);
  // The solid set-up: no texture blending, alpha blending, no texture on stage 0.
  const std::vector<std::string> states = device.CallsNamed("SetRenderState");
  EXPECT_NE(std::find(states.begin(), states.end(), "SetRenderState(4, 0)"), states.end());
  EXPECT_NE(std::find(states.begin(), states.end(), "SetRenderState(8, 2)"), states.end());
}

TEST_F(DebugDrawing, WithoutADrawerNothingIsDrawn) {
  plCollisionDebugDrawDevice::Uninstall();
  plRenderCollisionModel_AsWireFrame(box, gxColorWhite);
  plRenderCollisionModel_AsSolidGeo(box, gxColorWhite);
  EXPECT_TRUE(device.primitives.empty());
}

// The mesh device that keeps the positions and colours of each vertex set made into geometry (the display
// trees' optimisation turns their surfaces into geometry sets).
class GeometryDevice : public tsRecordingMeshDevice {
 public:
  gxGeometrySet* CreateGeometrySet(gxVertexSet& set, gxFaceSet& faces, const gxGeometrySetInfo& info) override {
    Geometry geometry;
    gxVertexIteratorGroup g(set, gxVertexSet::kAccessRead);
    for (int i = 0; i < set.GetVertexCount(); ++i) {
      geometry.positions.push_back(g.position[i]);
      if (g.color.IsValid()) geometry.colours.push_back(g.color[i]);
    }
    set.Unlock();
    geometries.push_back(geometry);
    return tsRecordingMeshDevice::CreateGeometrySet(set, faces, info);
  }
  struct Geometry {
    std::vector<mlVector3D> positions;
    std::vector<gxColor> colours;
  };
  std::vector<Geometry> geometries;
};

class DisplayTrees : public ::testing::Test {
 protected:
  // The vertex counts of the vertex sets the display made, in order.
  std::vector<std::string> VertexSets() const { return device.CallsNamed("CreateVertexSet"); }

  ts::GraphicsLibrary library;
  GeometryDevice device;
};

// A zig-zag strip of `count` vertices along x at height z.
ts::StripData Zigzag(int count, float z) {
  ts::StripData strip{"", {}};
  for (int i = 0; i < count; ++i) {
    strip.positions.emplace_back(static_cast<float>(i / 2), static_cast<float>(i % 2), z);
  }
  return strip;
}

TEST_F(DisplayTrees, StripSetsCloseAfterTheStripThatPassesAThousandVertices) {
  ts::CollisionSceneRun run;
  // Five strips of 200 reach 1,000 exactly; the sixth passes it and closes the set; the last is alone.
  std::vector<ts::StripData> strips;
  for (int i = 0; i < 6; ++i) strips.push_back(Zigzag(200, static_cast<float>(i)));
  strips.push_back(Zigzag(4, 9.0f));
  plCollisionSceneStrips* scene = ts::ReadStripSceneFile(ts::WriteStripSceneFile(strips, {}, false), false);
  ASSERT_NE(scene, nullptr);
  std::unique_ptr<gxSceneNode> root(static_cast<gxSceneNode*>(scene->CreateDisplay()));
  EXPECT_STREQ(root->GetName(), "plCollisionSceneStrips");
  EXPECT_EQ(VertexSets(), (std::vector<std::string>{"CreateVertexSet(1200, 0x49)", "CreateVertexSet(4, 0x49)"}));
  EXPECT_EQ(root->GetChildCount(), 2);
}

TEST_F(DisplayTrees, EveryThirdStripVertexIsBlackAndOpaque) {
  ts::CollisionSceneRun run;
  plCollisionSceneStrips* scene = ts::ReadStripSceneFile(ts::WriteStripSceneFile({Zigzag(5, 0.0f)}, {}, false), false);
  ASSERT_NE(scene, nullptr);
  std::unique_ptr<gxSceneNode> root(static_cast<gxSceneNode*>(scene->CreateDisplay()));
  ASSERT_EQ(device.geometries.size(), 1u);
  const std::vector<gxColor>& colours = device.geometries[0].colours;
  ASSERT_EQ(colours.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const gxColor c = colours[static_cast<std::size_t>(i)];
    EXPECT_EQ(c.a, 1.0f) << i;
    EXPECT_EQ(c.r == 0.0f && c.g == 0.0f && c.b == 0.0f, i % 3 == 0) << i;
  }
}

TEST_F(DisplayTrees, NormalFlagsAreThreeVertexStripsOnePerTriangle) {
  ts::CollisionSceneRun run;
  plCollisionSceneStrips* scene = ts::ReadStripSceneFile(ts::WriteStripSceneFile({Zigzag(6, 0.0f)}, {}, false), false);
  ASSERT_NE(scene, nullptr);
  std::unique_ptr<gxSceneNode> root(static_cast<gxSceneNode*>(scene->CreateDisplayNormals()));
  EXPECT_EQ(VertexSets(), (std::vector<std::string>{"CreateVertexSet(12, 0x49)"}));
}

TEST_F(DisplayTrees, AHeightGridShowsOneSurfacePerColumnOfPatches) {
  ts::CollisionSceneRun run;
  plCollisionSceneHeightGrid grid;
  grid.m_pointCountX = 4;
  grid.m_pointCountY = 3;
  grid.m_minCorner.Set(10.0f, 20.0f);
  grid.m_patchSize.Set(2.0f, 1.0f);
  grid.m_heights = new float[12]();
  std::unique_ptr<gxSceneNode> root(static_cast<gxSceneNode*>(grid.CreateDisplay()));
  EXPECT_STREQ(root->GetName(), "plCollisionSceneHeightGrid");
  EXPECT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(VertexSets(), std::vector<std::string>(3, "CreateVertexSet(6, 0x49)"));
  // Every third vertex is black, alpha included.
  ASSERT_EQ(device.geometries.size(), 3u);
  const GeometryDevice::Geometry& column = device.geometries[0];
  ASSERT_EQ(column.colours.size(), 6u);
  EXPECT_EQ(column.colours[3], gxColor(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(column.colours[4], gxColorWhite);
  // The column's vertices pair its two edges row by row.
  EXPECT_EQ(column.positions[1].x, 12.0f);
  EXPECT_EQ(column.positions[1].y, 20.0f);
  EXPECT_EQ(column.positions[2].y, 21.0f);
}

TEST_F(DisplayTrees, AMeshModelFromSceneGeometryIsStableAndLeavesTheStripLimit) {
  gxMeshSurface mesh;
  // A unit square as two triangles, and a sliver that is dropped.
  ts::BuildMesh(mesh, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2.5f, 0.001f, 0}},
                {{0, 1, 2, 2, 1, 3}, {4, 5, 6}});
  const int limit = g_maxStripLen;
  std::unique_ptr<plCollisionModelMeshAxisAligned> first(plCreateCollisionModelMeshAxisAligned(&mesh));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(g_maxStripLen, limit);
  std::unique_ptr<plCollisionModelMeshAxisAligned> second(plCreateCollisionModelMeshAxisAligned(&mesh));
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(first->GetStripCount(), second->GetStripCount());
  int vertices = 0;
  for (int s = 0; s < first->GetStripCount(); ++s) {
    ASSERT_EQ(first->GetStripLength(s), second->GetStripLength(s));
    vertices += first->GetStripLength(s);
    for (int k = 0; k < first->GetStripLength(s); ++k) {
      const mlVector3D a = first->GetVertex(s, k);
      const mlVector3D b = second->GetVertex(s, k);
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << s << " " << k;
    }
  }
  // Only the square's two triangles remain (positions as the model stores them, to about 1%): one strip of
  // four or two of three.
  EXPECT_GE(vertices, 4);
  EXPECT_LE(vertices, 6);
  for (int s = 0; s < first->GetStripCount(); ++s) {
    for (int k = 0; k < first->GetStripLength(s); ++k) EXPECT_LT(first->GetVertex(s, k).x, 1.5f);
  }
}

TEST_F(DisplayTrees, ANodeWithoutMeshesGivesNoModel) {
  gxSceneNode node;
  EXPECT_EQ(plCreateCollisionModelMeshAxisAligned(&node), nullptr);
}

}  // namespace plCollisionSceneRenderTest
