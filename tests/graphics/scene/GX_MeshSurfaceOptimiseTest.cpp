/*
 * Runs optimiser passes over small hand-made meshes and checks which elements, indices and
 * vertices survive. Most tests build the fixture's mesh from face sets, start the scene optimiser
 * with a chosen set of pass bits, then read the elements back; a few fill a vertex set themselves
 * where coordinates or colours matter. Passes build on one another: strips are made from cleaned
 * face sets, and geometry has to exist before the face sets and vertices it came from are dropped.
 */
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each bit switches on one pass, so a test can run a pass alone or combine it with others.
constexpr unsigned int kPassGeometry = 0x2;
constexpr unsigned int kPassFaceSets = 0x20;
constexpr unsigned int kPassReduceVertices = 0x40;
constexpr unsigned int kPassDiscardFaceSets = 0x80;
constexpr unsigned int kPassDiscardVertexSet = 0x100;
constexpr unsigned int kPassStateBlocks = 0x200;
constexpr unsigned int kPassStrips = 0x2000;
constexpr unsigned int kPassTextureCoords = 0x40000;
constexpr unsigned int kPassMergeElements = 0x08000000;

class MeshOptimiseTest : public ::testing::Test {
 protected:
  // The vector ends with this call while the tests read the indices much later, so this relies on
  // the face set keeping its own copy.
  gxFaceSet* List(std::vector<unsigned short> indices) {
    return new gxFaceSet(gxFaceSet::kTriangleList, indices.data(), static_cast<int>(indices.size()));
  }
  // One element per face set, over `vertices` vertices with the given attributes.
  void Build(std::vector<gxFaceSet*> faceSets, int vertices, unsigned int attributes = gxVertexSet::kPosition) {
    // Initialise takes an array of pointers to const, and C++ does not convert an array of plain
    // pointers to that, so the pointers are copied over.
    std::vector<const gxFaceSet*> sets(faceSets.begin(), faceSets.end());
    gxVertexSet* set = device.CreateVertexSet(vertices, attributes);
    // Every vertex in a place of its own.
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
    // The points (i, i*i) lie on a parabola, so no three different vertices are in line: 1, 2 and
    // 3 are at (1,1), (2,4) and (3,9).
    for (int i = 0; i < vertices; ++i)
      g.position[i] = mlVector3D(static_cast<float>(i), static_cast<float>(i * i), 0.0f);
    set->Unlock();
    mesh.Initialise(set, sets.data(), nullptr, nullptr, static_cast<int>(sets.size()));
  }
  void Optimise(unsigned int flags) { gxSceneOptimiser::Optimise(&mesh, flags, nullptr); }
  std::vector<unsigned short> Indices(int element) {
    const gxFaceSet* f = mesh.GetElement(element).GetFaceSet();
    return std::vector<unsigned short>(f->GetIndices(), f->GetIndices() + f->GetIndexCount());
  }

  tsRecordingMeshDevice device;
  gxMeshSurface mesh;
};

// Elements 0 and 2 have equal surfaces and merge across element 1, whose texture blend differs.
// The merged indices follow element order, and element 1 keeps its place.
TEST_F(MeshOptimiseTest, ElementsWithEqualSurfacesMergeFirstIndicesFirst) {
  Build({List({0, 1, 2}), List({3, 4, 5}), List({6, 7, 8})}, 9);
  mesh.GetElement(1).GetSurfaceProperties()->GetRenderStateGroup(0).SetTextureBlend(3);
  Optimise(kPassMergeElements);
  ASSERT_EQ(mesh.GetElementCount(), 2);
  EXPECT_EQ(Indices(0), (std::vector<unsigned short>{0, 1, 2, 6, 7, 8}));
  EXPECT_EQ(Indices(1), (std::vector<unsigned short>{3, 4, 5}));
}

// Elements 0 and 1 share a level but have no surface to compare. Elements 2 and 3 have equal
// surfaces but lie in different levels, and merging them would break the ranges 0..2 and 3..3.
TEST_F(MeshOptimiseTest, ElementsWithoutSurfacesOrInOtherLevelsStayApart) {
  Build({List({0, 1, 2}), List({3, 4, 5}), List({6, 7, 8}), List({0, 4, 8})}, 9);
  mesh.GetElement(0).DeleteSurfaceProperties();
  mesh.GetElement(1).DeleteSurfaceProperties();
  auto* levels = new gxMeshSurface::LevelOfDetailData;
  levels->SetLevelCount(2);
  levels->firstElement[0] = 0, levels->lastElement[0] = 2, levels->switchPoint[0] = 1.0f;
  levels->firstElement[1] = 3, levels->lastElement[1] = 3, levels->switchPoint[1] = 2.0f;
  mesh.SetLevelOfDetailData(levels);
  Optimise(kPassMergeElements);
  EXPECT_EQ(mesh.GetElementCount(), 4);
}

// Each axis is shifted by an even whole number that brings its lowest coordinate near zero:
// 10.2..11.8 moves by 10 and 4..5 by 4, while -0.5..0.5 stays. Clamp value 2 holds u, 1 holds v
// and 3 holds both, since a clamped coordinate cannot be shifted without changing the picture.
TEST_F(MeshOptimiseTest, TextureCoordinatesMoveByEvenWholeStepsUnlessClamped) {
  struct Case {
    float u0, u1, v0, v1;
    int clamp;
    float movedU, movedV;
  };
  const Case cases[] = {
      {10.2f, 11.8f, -0.5f, 0.5f, 0, 10.0f, 0.0f}, {-0.5f, 0.5f, 4.0f, 5.0f, 0, 0.0f, 4.0f},
      {10.2f, 11.8f, 4.0f, 5.0f, 2, 0.0f, 4.0f},   {10.2f, 11.8f, 4.0f, 5.0f, 1, 10.0f, 0.0f},
      {10.2f, 11.8f, 4.0f, 5.0f, 3, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    gxMeshSurface one;
    gxVertexSet* set = device.CreateVertexSet(2, gxVertexSet::kPosition | gxVertexSet::kTextureCoords);
    {
      gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
      g.textureCoords[0][0].Set(c.u0, c.v0);
      g.textureCoords[1][0].Set(c.u1, c.v1);
      set->Unlock();
    }
    // The repeated index makes a flat triangle that still uses both vertices. No face set pass
    // runs here, so it is not removed.
    const gxFaceSet* faceSets[] = {List({0, 1, 1})};
    one.Initialise(set, faceSets, nullptr, nullptr, 1);
    one.GetElement(0).GetSurfaceProperties()->GetRenderStateGroup(0).SetTextureClamp(c.clamp);
    gxSceneOptimiser::Optimise(&one, kPassTextureCoords, nullptr);
    gxVertexIteratorGroup g(*one.GetVertexSet(), gxVertexSet::kAccessRead);
    // One axis is checked at each vertex: the first row expects u of about 0.2 at vertex 0 and v
    // of 0.5 at vertex 1.
    EXPECT_FLOAT_EQ(g.textureCoords[0][0].x, c.u0 - c.movedU) << c.u0 << " clamp " << c.clamp;
    EXPECT_FLOAT_EQ(g.textureCoords[1][0].y, c.v1 - c.movedV) << c.v0 << " clamp " << c.clamp;
    one.GetVertexSet()->Unlock();
  }
}

// Reds within 0.003 of the first collapse into vertex 0, and vertices 3 and 4 close up to 1 and 2.
// Reds 0.005 apart stay separate, so the map is the identity.
TEST_F(MeshOptimiseTest, VerticesAtOnePlaceMergeWhenTheirColoursAreWithinTolerance) {
  struct Case {
    float red[3];
    int vertices;
    std::vector<int> remap;
  };
  const Case cases[] = {
      {{0.5f, 0.502f, 0.503f}, 3, {0, 0, 0, 1, 2}},
      {{0.5f, 0.505f, 0.51f}, 5, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    gxMeshSurface one;
    gxVertexSet* set = device.CreateVertexSet(5, gxVertexSet::kPosition | gxVertexSet::kColor);
    {
      gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
      for (int i = 0; i < 3; ++i) {
        g.position[i] = mlVector3D(1.0f, 2.0f, 3.0f);
        g.color[i] = gxColor(c.red[i], 0.5f, 0.5f, 1.0f);
      }
      g.position[3] = mlVector3D(5.0f, 0.0f, 0.0f);
      g.position[4] = mlVector3D(0.0f, 5.0f, 0.0f);
      set->Unlock();
    }
    const gxFaceSet* faceSets[] = {List({0, 3, 4, 1, 3, 4, 2, 4, 3})};
    one.Initialise(set, faceSets, nullptr, nullptr, 1);
    // One entry per old vertex, so it is sized by the count before reduction.
    std::vector<int> remap(5);
    one.ReduceVertexSet(remap.data());
    EXPECT_EQ(one.GetVertexSet()->GetVertexCount(), c.vertices);
    EXPECT_EQ(remap, c.remap);
    // Index 6 named vertex 2 before, so it must now hold that vertex's new number: 0 in the first
    // case, 2 in the second.
    EXPECT_EQ(one.GetElement(0).GetFaceSet()->GetIndices()[6], c.remap[2]);
  }
}

// Elements 1 and 2 contain no real triangle. Deleting element 1 moves element 2 into its slot, so
// a loop that stepped on regardless would miss it and leave three elements.
TEST_F(MeshOptimiseTest, EmptiedFaceSetDropsItsElementAndTheNextIsVisitedInItsPlace) {
  Build({List({0, 1, 2}), List({3, 3, 4}), List({5, 5, 5}), List({2, 1, 3})}, 6);
  Optimise(kPassFaceSets | kPassStrips);
  ASSERT_EQ(mesh.GetElementCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(mesh.GetElement(i).GetFaceSet()->GetPrimitiveType(), gxFaceSet::kTriangleStrips);
    EXPECT_EQ(mesh.GetElement(i).GetFaceSet()->GetTriangleCount(), 1);
  }
}

// Vertices 1 and 3 differ in colour but share a place, so the map sends 3 to 1. Triangle 1, 3, 2
// then reads 1, 1, 2 and has no area, leaving one triangle.
TEST_F(MeshOptimiseTest, PositionMapDropsTrianglesFoldedOntoOnePlace) {
  gxVertexSet* set = device.CreateVertexSet(4, gxVertexSet::kPosition | gxVertexSet::kColor);
  {
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
    g.position[0] = mlVector3D(0, 0, 0);
    g.position[1] = mlVector3D(1, 0, 0);
    g.position[2] = mlVector3D(0, 1, 0);
    // At vertex 1's place, with another colour.
    g.position[3] = mlVector3D(1, 0, 0);
    g.color[3] = gxColor(1, 0, 0, 1);
    set->Unlock();
  }
  const gxFaceSet* faceSets[] = {List({0, 1, 2, 1, 3, 2})};
  mesh.Initialise(set, faceSets, nullptr, nullptr, 1);
  std::vector<int> map(4);
  mesh.BuildVertexPositionMap(map.data());
  EXPECT_EQ(map, (std::vector<int>{0, 1, 2, 1}));
  Optimise(kPassFaceSets | kPassStrips);
  EXPECT_EQ(mesh.GetElement(0).GetFaceSet()->GetTriangleCount(), 1);
}

TEST_F(MeshOptimiseTest, FullPassBuildsGeometryAndBlocksAndDropsLoadData) {
  // The two triangles share the edge between 1 and 2, so a strip needs four entries where the list
  // has six.
  Build({List({0, 1, 2, 2, 1, 3})}, 4);
  Optimise(kPassMergeElements | kPassReduceVertices | kPassFaceSets | kPassStrips | kPassGeometry | kPassStateBlocks |
           kPassDiscardFaceSets | kPassDiscardVertexSet | 0x20000);
  ASSERT_EQ(mesh.GetElementCount(), 1);
  const gxMeshElement& element = mesh.GetElement(0);
  ASSERT_NE(element.GetGeometrySet(), nullptr);
  // The geometry was built from strips.
  EXPECT_EQ(element.GetGeometrySet()->GetVertexCount(), 4);
  EXPECT_NE(element.GetCurrentRenderStateBlock(), nullptr);
  // Face set, surface and vertex set are gone, but the geometry and the block remain to draw with.
  EXPECT_EQ(element.GetFaceSet(), nullptr);
  EXPECT_EQ(element.GetSurfaceProperties(), nullptr);
  EXPECT_EQ(mesh.GetVertexSet(), nullptr);
}

TEST_F(MeshOptimiseTest, FaceSetsAndVertexSetsStayWhileDeletionIsNotAllowedOrTheMeshKeepsThem) {
  Build({List({0, 1, 2})}, 3);
  g_gxInternal_allowDeletionOfVertexSetsAndFaceSets = false;
  Optimise(kPassDiscardFaceSets | kPassDiscardVertexSet);
  // Restored before the checks, because the flag is global and would carry over into later tests.
  g_gxInternal_allowDeletionOfVertexSetsAndFaceSets = true;
  EXPECT_NE(mesh.GetElement(0).GetFaceSet(), nullptr);
  EXPECT_NE(mesh.GetVertexSet(), nullptr);
  mesh.SetMeshAttribute(gxMeshSurface::kMeshKeepVertexSet, true);
  // Deletion is allowed again, so the mesh's own keep attribute is now what holds the vertex set.
  Optimise(kPassDiscardVertexSet);
  EXPECT_NE(mesh.GetVertexSet(), nullptr);
}

// The device answers that a block adds nothing to the one before it. Element 0 has no predecessor
// and keeps its block; element 1's is deleted and its slot cleared, leaving one delete call and
// one live block.
TEST_F(MeshOptimiseTest, BlockThatChangesNothingAfterItsPredecessorIsDeletedOnce) {
  Build({List({0, 1, 2}), List({0, 2, 1})}, 3);
  mesh.GetElement(1).GetSurfaceProperties()->SetAttribute(0x1, true);
  device.optimiseStateBlockAnswer = false;
  Optimise(kPassStateBlocks);
  EXPECT_NE(mesh.GetElement(0).GetCurrentRenderStateBlock(), nullptr);
  EXPECT_EQ(mesh.GetElement(1).GetCurrentRenderStateBlock(), nullptr);
  EXPECT_EQ(device.CallsNamed("DeleteStateBlock").size(), 1u);
  EXPECT_EQ(device.liveStateBlocks, 1);
}

}  // namespace
