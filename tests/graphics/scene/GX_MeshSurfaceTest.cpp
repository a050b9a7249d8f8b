/*
 * Builds small meshes and checks level selection, drawing, serialising, cloning, appending,
 * statistics and validation. Vertex sets are shared by reference count, with the device as one
 * holder, so the expected counts show who else holds a set. A detail value picks a level, which
 * fixes the first element drawn and the number skipped at the end; rendering works on that range.
 * Drawing tests clear the device's log just before rendering, so that what they count comes from
 * that call. Reading tests use either a mesh's own output or a hand-written stream, and unsound
 * streams have to end the process.
 */
#include "graphics/scene/GX_MeshSurface.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshElementBehaviour.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_ValidationReports.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

gxFaceSet* List(std::vector<unsigned short> indices) {
  return new gxFaceSet(gxFaceSet::kTriangleList, indices.data(), static_cast<int>(indices.size()));
}

class MeshSurfaceTest : public ::testing::Test {
 protected:
  // The renderer pointer is static, and one test points it at a local object. Left set, it would
  // dangle for the next mesh drawn.
  ~MeshSurfaceTest() override { gxMeshSurface::s_renderer = nullptr; }

  // A mesh of `count` one-triangle elements over six vertices at x = 0..5.
  void Build(gxMeshSurface& mesh, int count) {
    gxVertexSet* vertices = device.CreateVertexSet(6, gxVertexSet::kPosition | gxVertexSet::kColor);
    gxVertexIteratorGroup g(*vertices, gxVertexSet::kAccessWrite);
    for (int i = 0; i < 6; ++i) g.position[i] = mlVector3D(static_cast<float>(i), 0.0f, 0.0f);
    vertices->Unlock();
    std::vector<const gxFaceSet*> faceSets;
    // The third index cycles through 2 to 5, so elements 0 to 5 end in 2, 3, 4, 5, 2 and 3 and
    // stay within the six vertices.
    for (int i = 0; i < count; ++i) faceSets.push_back(List({0, 1, static_cast<unsigned short>(2 + i % 4)}));
    // The set then has two holders: the device and the mesh.
    mesh.Initialise(vertices, faceSets.data(), nullptr, nullptr, count);
  }
  // Levels l: elements first[l]..last[l], switch points.
  static void Levels(gxMeshSurface& mesh, std::vector<int> first, std::vector<int> last, std::vector<float> points) {
    // Both ends of a level's range are inclusive. The three vectors must be equally long, as the
    // loop counts by the first one and indexes the others unchecked.
    auto* levels = new gxMeshSurface::LevelOfDetailData;
    levels->SetLevelCount(static_cast<int>(first.size()));
    for (std::size_t l = 0; l < first.size(); ++l) {
      levels->firstElement[l] = first[l];
      levels->lastElement[l] = last[l];
      levels->switchPoint[l] = points[l];
    }
    mesh.SetLevelOfDetailData(levels);
  }

  tsRecordingMeshDevice device;
};

TEST_F(MeshSurfaceTest, DetailValueSelectsTheFirstLevelWhoseSwitchPointIsNotBelowIt) {
  gxMeshSurface mesh;
  Build(mesh, 5);
  mesh.SetMeshDetailLevelFloat(1.0f);
  EXPECT_EQ(mesh.GetFirstRendered(), 0);
  EXPECT_EQ(mesh.GetTailSkipped(), 0);
  Levels(mesh, {0, 2}, {1, 4}, {0.5f, 2.0f});
  mesh.SetMeshDetailLevelFloat(1.0f);
  EXPECT_EQ(mesh.GetFirstRendered(), 2);
  EXPECT_EQ(mesh.GetTailSkipped(), 0);
  mesh.SetMeshDetailLevelFloat(0.25f);
  EXPECT_EQ(mesh.GetFirstRendered(), 0);
  EXPECT_EQ(mesh.GetTailSkipped(), 3);
  // 3.0 lies above both switch points, and the choice falls back to level 0.
  mesh.SetMeshDetailLevelFloat(3.0f);
  EXPECT_EQ(mesh.GetFirstRendered(), 0);
  EXPECT_EQ(mesh.GetTailSkipped(), 3);
}

// Ranges 2..3 and 4..5 become 1..2 and 3..4 once element 0 goes. Deleting element 3 then removes
// the second level's first element; its other one moves down into slot 3, giving 3..3.
TEST_F(MeshSurfaceTest, DeletingAnElementKeepsEachLevelsRemainingElements) {
  gxMeshSurface mesh;
  Build(mesh, 6);
  Levels(mesh, {2, 4}, {3, 5}, {1.0f, 2.0f});
  mesh.DeleteElement(0);
  const gxMeshSurface::LevelOfDetailData& levels = *mesh.GetLevelOfDetailData();
  EXPECT_EQ(levels.firstElement[0], 1);
  EXPECT_EQ(levels.lastElement[0], 2);
  mesh.DeleteElement(3);
  EXPECT_EQ(levels.firstElement[1], 3);
  EXPECT_EQ(levels.lastElement[1], 3);
  EXPECT_EQ(mesh.GetElementCount(), 4);
}

// A null vertex set is accepted. The face sets differ in length and last vertex, so a mix-up
// between elements would show.
TEST_F(MeshSurfaceTest, InitialiseKeepsCopiesOfTheFaceSetsItIsGiven) {
  gxMeshSurface mesh;
  const gxFaceSet* faceSets[] = {List({0, 1, 2}), List({1, 2, 3, 3, 4, 5}), List({0, 2, 4})};
  const gxMaterial materials[3] = {gxMaterialDefault, gxMaterialDefault, gxMaterialDefault};
  mesh.Initialise(nullptr, faceSets, materials, nullptr, 3);
  ASSERT_EQ(mesh.GetElementCount(), 3);
  EXPECT_EQ(mesh.GetElement(1).GetFaceSet()->GetIndexCount(), 6);
  EXPECT_EQ(mesh.GetElement(2).GetFaceSet()->GetLastVertex(), 4);
  EXPECT_TRUE(mesh.GetFlags() & gxSceneNode::kNodeMeshSurface);
}

// The device and both meshes hold the set, hence 3. Transforming has to give this mesh a set of
// its own first, or the other mesh would move too; the old set then drops to 2 holders.
TEST_F(MeshSurfaceTest, TransformingASharedVertexSetLeavesTheOtherMeshAlone) {
  gxMeshSurface mesh;
  Build(mesh, 1);
  gxMeshSurface other;
  other.SetVertexSet(mesh.GetVertexSet());
  ASSERT_EQ(mesh.GetVertexSet()->GetReferenceCount(), 3);
  mlTransform move;
  move.SetTranslation(mlVector3D(0.0f, 0.0f, 10.0f));
  mesh.TransformCoordinates(move);
  EXPECT_NE(mesh.GetVertexSet(), other.GetVertexSet());
  EXPECT_EQ(other.GetVertexSet()->GetReferenceCount(), 2);
  gxVertexIteratorGroup moved(*mesh.GetVertexSet(), gxVertexSet::kAccessRead);
  gxVertexIteratorGroup kept(*other.GetVertexSet(), gxVertexSet::kAccessRead);
  EXPECT_FLOAT_EQ(moved.position[3].z, 10.0f);
  EXPECT_FLOAT_EQ(kept.position[3].z, 0.0f);
  mesh.GetVertexSet()->Unlock();
  other.GetVertexSet()->Unlock();
}

// Element 0 chooses the path for the whole mesh. Element 1 gets a block to show that this does not
// change the choice; the counts are totals over both elements.
TEST_F(MeshSurfaceTest, WithoutABlockOnElementZeroEveryElementDrawsThroughItsSurface) {
  gxMeshSurface mesh;
  Build(mesh, 2);
  mesh.GetElement(1).SetRenderStateBlock(device.CreateStateBlock());
  device.ClearCalls();
  mesh.Render();
  EXPECT_EQ(device.CallsNamed("SetMaterial").size(), 1u);
  EXPECT_EQ(device.CallsNamed("SetStateBlock").size(), 1u);
  EXPECT_EQ(device.CallsNamed("SetTexture").size(), 2u);
}

// Element 0 has a block, so the mesh takes the block path, but element 1 has none. The two block
// calls belong to elements 0 and 2, and the one material call to element 1.
TEST_F(MeshSurfaceTest, ElementWithoutABlockOnTheBlockPathDrawsThroughItsSurfaceNotANullBlock) {
  gxMeshSurface mesh;
  Build(mesh, 3);
  void* block = device.CreateStateBlock();
  mesh.GetElement(0).SetRenderStateBlock(block);
  mesh.GetElement(2).SetRenderStateBlock(device.CreateStateBlock());
  device.ClearCalls();
  mesh.Render();
  const std::vector<std::string> blocks = device.CallsNamed("SetStateBlock");
  ASSERT_EQ(blocks.size(), 2u);
  // Setting a null block for element 1 would be recorded with the pointer 0x0.
  for (const std::string& call : blocks) EXPECT_EQ(call.find("SetStateBlock(0x0)"), std::string::npos);
  EXPECT_EQ(device.CallsNamed("SetMaterial").size(), 1u);
}

// A refusal at the first element must stop the mesh before any device call, including those that
// prepare drawing.
TEST_F(MeshSurfaceTest, BehaviourThatRefusesTheFirstElementSuppressesTheMesh) {
  struct Refusing : gxMeshElementBehaviour {
    bool Render(gxMeshSurface&, gxMeshElement&, int) override { return false; }
  };
  gxMeshSurface mesh;
  Build(mesh, 3);
  mesh.AttachElementBehaviour(new Refusing);
  device.ClearCalls();
  mesh.Render();
  EXPECT_TRUE(device.Calls().empty());
}

// The level covers elements 1..3 of five. The renderer receives the end as one past the last, so 1
// and 4, and the mesh itself must then send nothing to the device.
TEST_F(MeshSurfaceTest, RendererTakesOverTheDrawnRange) {
  struct Taking : gxMeshSurface::Renderer {
    void RenderMeshSurface(gxMeshSurface*, int f, int e) override {
      first = f;
      end = e;
    }
    // -1 cannot be a real range, so it would show that the renderer was not called.
    int first = -1, end = -1;
  } renderer;
  gxMeshSurface mesh;
  Build(mesh, 5);
  Levels(mesh, {1}, {3}, {1.0f});
  mesh.SetMeshDetailLevelFloat(0.0f);
  gxMeshSurface::s_renderer = &renderer;
  device.ClearCalls();
  mesh.Render();
  EXPECT_EQ(renderer.first, 1);
  EXPECT_EQ(renderer.end, 4);
  EXPECT_TRUE(device.Calls().empty());
}

// Repeats its tests in both stream forms; the parameter has to reach writer and reader alike.
class MeshSurfaceForms : public MeshSurfaceTest, public ::testing::WithParamInterface<bool> {};

// The target starts with 0x4 and 0x10000 set. From the written 0x40000002, the high bit arrives
// and the 0x2 does not, while the target keeps 0x4 and loses 0x10000, which gives 0x40000004.
TEST_P(MeshSurfaceForms, MeshDataReadsBackWithLevelsAndTheUpperAttributeBits) {
  gxMeshSurface mesh;
  Build(mesh, 4);
  Levels(mesh, {0, 2}, {1, 3}, {0.5f, 4.0f});
  mesh.SetMeshAttribute(0x40000000 | 0x2, true);
  // Inside a node's block, as in a scene file: a text bool takes its line end, and the line after it starts
  // with indentation.
  tsWritingSerialiser w(GetParam());
  w.BeginBlock("Mesh", nullptr);
  mesh.SerialiseMeshData(w);
  w.EndBlock(pkSerialiser::c_defaultComment);

  ts::SerialiserReader s(w.Bytes(), GetParam());
  gxMeshSurface loaded;
  loaded.SetMeshAttribute(0x4 | 0x10000, true);
  s->BeginBlock("Mesh", nullptr);
  loaded.SerialiseMeshData(*s);
  s->EndBlock(pkSerialiser::c_defaultComment);
  ASSERT_TRUE(s->Good());
  EXPECT_EQ(loaded.GetMeshAttributes(), 0x40000004u);
  ASSERT_EQ(loaded.GetElementCount(), 4);
  ASSERT_NE(loaded.GetVertexSet(), nullptr);
  EXPECT_EQ(loaded.GetVertexSet()->GetReferenceCount(), 2);
  // Element 3 was built with indices 0, 1 and 5, so the last element's data is checked as well.
  EXPECT_EQ(loaded.GetElement(3).GetFaceSet()->GetLastVertex(), 5);
  ASSERT_NE(loaded.GetLevelOfDetailData(), nullptr);
  EXPECT_EQ(loaded.GetLevelOfDetailData()->levelCount, 2);
  EXPECT_FLOAT_EQ(loaded.GetLevelOfDetailData()->switchPoint[1], 4.0f);
  // The two levels together cover elements 0 to 3, so loading has to mark each of them.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(loaded.GetElement(i).GetAttributes() & gxMeshElement::kInDetailLevel);
  // The first level reaching 1.0 is drawn after loading.
  EXPECT_EQ(loaded.GetFirstRendered(), 2);
  // The second level ends at element 3, the last of four.
  EXPECT_EQ(loaded.GetTailSkipped(), 0);
}

// Without the extended block there are no attributes to take over, so even the top bit the target
// had before stays, unlike in the test above.
TEST_P(MeshSurfaceForms, MeshDataWithoutExtendedInfoHasNoLevels) {
  // Written by hand, so that the extended block can be left out.
  ts::SerialiserWriter w(GetParam());
  w.BeginBlock("Mesh");
  w.Label("elementCount").Int(0).NewLine().NewLine();
  w.BeginBlock("ElementArray").EndBlock().NewLine();
  w.EndBlock();
  ts::SerialiserReader s(w.Bytes(), GetParam());
  gxMeshSurface loaded;
  loaded.SetMeshAttribute(0x80000001, true);
  s->BeginBlock("Mesh", nullptr);
  loaded.SerialiseMeshData(*s);
  s->EndBlock(pkSerialiser::c_defaultComment);
  EXPECT_TRUE(s->Good());
  EXPECT_EQ(loaded.GetLevelOfDetailData(), nullptr);
  EXPECT_EQ(loaded.GetMeshAttributes(), 0x80000001u);
  EXPECT_EQ(loaded.GetVertexSet(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, MeshSurfaceForms, ::testing::Values(false, true));

// The list gives 2 triangles from 6 indices and the strip 3 from 5, which makes 5 triangles and 11
// vertices. The strip's leading 5 is its length and is not counted as a vertex. The groups, 3,
// come in the second output, ahead of the vertices.
TEST_F(MeshSurfaceTest, StatisticsPutGroupsBeforeVertices) {
  gxMeshSurface mesh;
  const gxFaceSet* faceSets[] = {
      List({0, 1, 2, 2, 1, 3}),
      new gxFaceSet(gxFaceSet::kTriangleStrips, std::vector<unsigned short>{5, 0, 1, 2, 3, 4}.data(), 6)};
  mesh.Initialise(nullptr, faceSets, nullptr, nullptr, 2);
  // -1 in each slot would show an output that was not written.
  int o[6] = {-1, -1, -1, -1, -1, -1};
  mesh.GenerateStats(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]);
  EXPECT_EQ(std::vector<int>(o, o + 6), (std::vector<int>{5, 3, 11, 2, 9, 73}));
  EXPECT_EQ(gxMeshSurfaceUtil::GetStripVertexCountRecursive(&mesh, 1.0f), 11);
}

// The set gains a third holder instead of being copied. Element 0 gets a block of its own, because
// two elements owning one block would both delete it; element 1 had none and stays without.
// Copying an element alone leaves the block out, so cloning the mesh has to add it.
TEST_F(MeshSurfaceTest, CloneSharesTheVertexSetAndCopiesElementsAndBlocks) {
  gxMeshSurface mesh;
  Build(mesh, 2);
  mesh.GetElement(0).SetRenderStateBlock(device.CreateStateBlock());
  gxMeshSurface copy;
  mesh.CloneData(copy);
  EXPECT_EQ(copy.GetVertexSet(), mesh.GetVertexSet());
  EXPECT_EQ(mesh.GetVertexSet()->GetReferenceCount(), 3);
  ASSERT_EQ(copy.GetElementCount(), 2);
  EXPECT_NE(copy.GetElement(0).GetCurrentRenderStateBlock(), nullptr);
  EXPECT_NE(copy.GetElement(0).GetCurrentRenderStateBlock(), mesh.GetElement(0).GetCurrentRenderStateBlock());
  EXPECT_EQ(copy.GetElement(1).GetCurrentRenderStateBlock(), nullptr);
  EXPECT_NE(copy.GetElement(1).GetFaceSet(), mesh.GetElement(1).GetFaceSet());
}

// Both meshes have six vertices, so the second one's indices move up by 6. Its element 1 was 0, 1,
// 3 and arrives as element 2 with a third index of 9.
TEST_F(MeshSurfaceTest, AppendedMeshMovesItsIndicesPastTheVerticesAlreadyThere) {
  gxMeshSurface a, b;
  Build(a, 1);
  Build(b, 2);
  gxMeshSurfaceUtil::AppendMeshSurface(a, b);
  EXPECT_EQ(a.GetVertexSet()->GetVertexCount(), 12);
  ASSERT_EQ(a.GetElementCount(), 3);
  EXPECT_EQ(a.GetElement(2).GetFaceSet()->GetIndices()[2], 9);
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&a), &a);
  gxSceneNode plain;
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&plain), nullptr);
}

// The first row fails on its count of -1. The second has one element, so a level starting at
// element 1 points past the end. Either must stop the load before the bad number is used as an
// index.
TEST_F(MeshSurfaceTest, UnsoundCountsAndLevelRangesAreFatalWhenRead) {
  struct Case {
    int elementCount;
    int firstElement;
    const char* line;
  };
  const Case cases[] = {
      {-1, 0, "elementCount outside 0..65536 \\(-1\\)"},
      {1, 1, "detail level range outside the elements \\(0\\)"},
  };
  for (const Case& c : cases) {
    ts::SerialiserWriter w(true);
    w.Label("elementCount").Int(c.elementCount).NewLine();
    w.BeginBlock("ExtendedInfo").Text("Version\t").Int(2).NewLine().Label("attributes").UInt(0).NewLine().EndBlock();
    w.BeginBlock("ElementArray");
    // The second row needs a readable element, or loading would fail before it reached the level
    // data.
    if (c.elementCount == 1) {
      gxMeshElement element(gxMaterialDefault, nullptr);
      tsWritingSerialiser e(true);
      element.Serialise(e);
      // The element was written to a stream of its own; its first four bytes are left out, and the
      // rest goes inside the outer stream's block.
      const std::string data = e.Bytes().substr(4);
      w.BeginBlock("Element0").BinaryData(data.data(), static_cast<int>(data.size())).EndBlock();
    }
    w.Label("hasLevelOfDetailData").Bool(true).NewLine();
    w.BeginBlock("LODinfo").Label("levelCount").Int(1).NewLine();
    w.Label("firstElement").Int(c.firstElement).Label("lastElement").Int(0).Label("switchPoint").Float(1.0f);
    w.EndBlock().EndBlock();
    // The statement runs in a child process, which has to exit with code 1 and print a matching
    // line. The pattern is a regular expression, hence the escaped brackets in the table.
    EXPECT_EXIT(
        {
          ts::SerialiserReader s(w.Bytes(), true);
          gxMeshSurface loaded;
          loaded.SerialiseMeshData(*s);
        },
        ::testing::ExitedWithCode(1), c.line);
  }
}

}  // namespace

namespace {

// Vertex 5 moves to x = 50 with a sphere of radius 10 about the origin, so it is 40 outside. The
// mesh's one triangle uses vertices 0, 1 and 2, so undrawn vertices are checked too.
TEST_F(MeshSurfaceTest, ValidationNamesTheSetAndReportsLongNormalsAndVerticesOutsideTheSphere) {
  gxMeshSurface mesh;
  Build(mesh, 1);
  gxVertexSet* set = mesh.GetVertexSet();
  {
    gxVertexIterator<mlVector3D> positions;
    set->LockPosition(gxVertexSet::kAccessWrite, 0, 5, positions);
    positions[5] = mlVector3D(50.0f, 0.0f, 0.0f);
    set->Unlock();
  }
  gxVertexSet* normals = device.CreateVertexSet(2, gxVertexSet::kPosition | gxVertexSet::kNormal);
  {
    gxVertexIterator<mlVector3D> n;
    normals->LockNormal(gxVertexSet::kAccessWrite, 0, 1, n);
    // Length 2, so the report shows the squared magnitude as 4.
    n[1] = mlVector3D(0.0f, 0.0f, 2.0f);
    normals->Unlock();
  }
  mesh.SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 10.0f));
  // Each report with the outermost label of the validation path at the time.
  struct Labelled : ts::ValidationReports {
    // The label is copied while the report is being handled, because the validation path is empty
    // again afterwards. Text and label are stored in step, so equal indices belong together.
    void HandleSceneError(const qorString& report) override {
      ts::ValidationReports::HandleSceneError(report);
      labels.emplace_back(gxValidationContext::GetLabel(0));
    }
    std::vector<std::string> labels;
  } reports;
  gxSceneValidationInfo info(0x1 | 0x4);
  mesh.Validate(info);
  ASSERT_EQ(reports.text.size(), 1u);
  EXPECT_NE(
      reports.text[0].find("vertex position #5 ( 50.000000   0.000000   0.000000) exceeds node's bounding sphere by  "
                           "40.000000 units"),
      std::string::npos)
      << reports.text[0];
  // The set is validated directly here, without a mesh, so its own label is the outermost one.
  normals->Validate();
  ASSERT_EQ(reports.text.size(), 2u);
  EXPECT_NE(reports.text[1].find("invalid vertex normal (non-normalised)\n(  0.000000,  0.000000,  2.000000) magnitude "
                                 "squared=  4.000000"),
            std::string::npos)
      << reports.text[1];
  // The set is named by its address.
  char label[80];
  std::snprintf(label, sizeof label, "vertex set 0x%08x, vertex count=2, attributes=00000005",
                platform::ee::DebugAddress(normals));
  EXPECT_EQ(reports.labels[1], label);
  // Each label pushed during validation must be popped again, including after a report.
  EXPECT_EQ(gxValidationContext::GetDepth(), 0);
  normals->Release();
}

}  // namespace
