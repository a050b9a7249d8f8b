/*
 * Checks a mesh that moves between key shapes along a shape value, which selects a pair of
 * neighbouring keys and a fraction between them. On the software path Render writes the
 * interpolated shape into the vertex set; on the hardware path geometry sets are built per element
 * and key through a device extension, and Render draws those of the current key. A static flag
 * shared by all tween meshes picks the path, so software tests clear it before making a mesh and
 * the fixture restores it. MakeTween supplies keys with easily computed values, and the file tests
 * read such meshes back from text and binary.
 */
#include "graphics/scene/GX_MeshVertexTween.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_GeometrySetTweenProxy.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexTolerances.h"
#include "graphics/scene/GX_VisitorApplyShaderBlock.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachGeometrySet.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_RecordingExtension.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_SmallMesh.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kBuildGeometry = 0x2;
// The two triangles MakeTween cuts from this, {0, 1, 2} and {1, 3, 2}, share vertices 1 and 2 and
// together cover the square.
const std::vector<mlVector3D> kSquare = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

// Key k of a tween over the square: the square moved up by k, its normals tipped towards +X by k.
mlVector3D KeyPosition(int key, int vertex) {
  return kSquare[static_cast<std::size_t>(vertex)] + mlVector3D(0, 0, static_cast<float>(key));
}
// Not of unit length on purpose of the checks: expected normals are plain linear mixes of these
// values, and key 0 gives (0, 0, 1), the normal the built mesh already has.
mlVector3D KeyNormal(int key) {
  return mlVector3D(static_cast<float>(key), 0, 1);
}

mlVector3D Position(gxVertexSet& set, int vertex) {
  gxVertexIteratorGroup g(set, gxVertexSet::kAccessRead);
  const mlVector3D p = g.position[vertex];
  set.Unlock();
  return p;
}

class TweenTest : public ::testing::Test {
 protected:
  // Set before any tween mesh exists, so that meshes made in a test find the extension. A test for
  // a device without it clears the maker first.
  TweenTest() { device.extensionMaker = &tsRecordingExtension::Make; }
  // The flag is static and outlives the fixture; left false, it would put later tests on the
  // software path.
  ~TweenTest() override { gxMeshVertexTween::s_hardwareAccelerationEnabled = true; }

  // A tween of `keys` keys over the square, two one-triangle elements.
  std::unique_ptr<gxMeshVertexTween> MakeTween(int keys = 4) {
    auto tween = std::make_unique<gxMeshVertexTween>();
    ts::BuildMesh(*tween, device, kSquare, {{0, 1, 2}, {1, 3, 2}});
    tween->SetKeyCount(keys);
    // Starts at key 1 because key 0 already holds the shape and normals of the vertex set once the
    // key count is set.
    for (int k = 1; k < keys; ++k) {
      for (int i = 0; i < 4; ++i) {
        tween->GetKeyPositions(k)[i] = KeyPosition(k, i);
        tween->GetKeyNormals(k)[i] = KeyNormal(k);
      }
    }
    return tween;
  }
  static void Optimise(gxSceneNode& node, unsigned int flags) {
    gxSceneOptimiserInfo info{flags, {{0, 0}}};
    node.Optimise(info);
  }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
};

TEST_F(TweenTest, ShapeValueChoosesTheKeyPairAndFraction) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(4);
  struct Case {
    float value;
    int key;
    float fraction;
  };
  // Four keys give the pairs 0-1, 1-2 and 2-3. The end value 3.0 is therefore key 2 with fraction
  // 1, not key 3 with fraction 0, so that key + 1 always exists; 2.0 starts its pair at fraction
  // 0. Values outside 0..3 are clamped: -0.5 acts as 0 and 40 as 3.
  const Case cases[] = {{1.25f, 1, 0.25f}, {3.0f, 2, 1.0f}, {-0.5f, 0, 0.0f}, {2.999f, 2, 0.999f},
                        {0.0f, 0, 0.0f},   {2.0f, 2, 0.0f}, {40.0f, 2, 1.0f}};
  for (const Case& c : cases) {
    tween->SetShapeValue(c.value);
    EXPECT_EQ(tween->GetCurrentKey(), c.key) << c.value;
    // Needs a tolerance because subtracting 2 from 2.999f does not give exactly 0.999f.
    EXPECT_NEAR(tween->GetBlendFraction(), c.fraction, 1e-5f) << c.value;
  }
}

TEST_F(TweenTest, KeyZeroIsTheVertexSetsShape) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(3);
  EXPECT_EQ(tween->GetKeyCount(), 3);
  EXPECT_EQ(tween->GetVertexCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(ts::VectorNear(tween->GetKeyPositions(0)[i], kSquare[static_cast<std::size_t>(i)], 0));
    EXPECT_TRUE(ts::VectorNear(tween->GetKeyNormals(0)[i], mlVector3D(0, 0, 1), 0));
  }
}

TEST_F(TweenTest, SoftwarePathWritesTheInterpolatedShapeIntoTheVertexSet) {
  gxMeshVertexTween::s_hardwareAccelerationEnabled = false;
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(4);
  tween->SetShapeValue(1.25f);
  tween->Render();
  gxVertexIteratorGroup g(*tween->GetVertexSet(), gxVertexSet::kAccessRead);
  for (int i = 0; i < 4; ++i) {
    // Shape value 1.25 lies a quarter of the way from key 1 to key 2, whose heights differ by 1,
    // so z is 1.25.
    EXPECT_TRUE(ts::VectorNear(g.position[i], KeyPosition(1, i) + mlVector3D(0, 0, 0.25f), 1e-6f)) << i;
    // From (1, 0, 1) to (2, 0, 1) a quarter of the way is (1.25, 0, 1): the software path does not
    // renormalise the result.
    EXPECT_TRUE(ts::VectorNear(g.normal[i], mlVector3D(1.25f, 0, 1), 1e-6f)) << i;
  }
  tween->GetVertexSet()->Unlock();
  EXPECT_TRUE(device.CallsNamed("RenderVertexTweenGeometry").empty());
}

TEST_F(TweenTest, SoftwarePathKeepsWhatItDrawsThroughOptimisation) {
  gxMeshVertexTween::s_hardwareAccelerationEnabled = false;
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(2);
  Optimise(*tween, kBuildGeometry);
  // Software drawing writes each new shape into the vertex set, so optimisation has to leave that
  // set in place.
  EXPECT_TRUE(tween->GetMeshAttributes() & gxMeshSurface::kMeshKeepVertexSet);
  for (int e = 0; e < 2; ++e) {
    const gxMeshElement& element = tween->GetElement(e);
    EXPECT_EQ(element.GetAttributes() & 0xCu, 0xCu);
    EXPECT_EQ(element.GetSurfaceProperties()->GetAttributes() & 0x1u, 0x1u);
  }
  EXPECT_TRUE(device.CallsNamed("CreateVertexTweenGeometry").empty());
}

// Per element and key, the device tweens key k to key k + 1 (the last key to itself); each element then
// holds a proxy over its keys' sets.
TEST_F(TweenTest, HardwarePathBuildsOneTweenPerElementAndKey) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(3);
  Optimise(*tween, kBuildGeometry);
  // Two elements times three keys; the last key gets a set too, which is why this is 6 and not 4.
  EXPECT_EQ(device.CallsNamed("CreateVertexTweenGeometry").size(), 6u);
  // One extension serves every set of the mesh.
  EXPECT_EQ(device.CallsNamed("CreateExtension").size(), 1u);
  for (int e = 0; e < 2; ++e) {
    gxMeshElement& element = tween->GetElement(e);
    EXPECT_TRUE(element.GetAttributes() & gxMeshElement::kKeepGeometrySet);
    auto* proxy = dynamic_cast<gxGeometrySetTweenProxy*>(element.GetGeometrySet());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetReferenceCount(), 2);
    EXPECT_EQ(proxy->GetVertexCount(), 4);
    for (int k = 0; k < 3; ++k) {
      auto* set = dynamic_cast<tsTweenGeometrySet*>(tween->GetTweenGeometrySet(e, k));
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(proxy->GetKeySet(k), set);
      // Compared as addresses: the tween handed to the device refers to the mesh's own key arrays,
      // not to copies.
      EXPECT_EQ(set->tween.fromPositions, tween->GetKeyPositions(k));
      // Keys 0 and 1 lead to 1 and 2; key 2 has no successor and leads to itself.
      EXPECT_EQ(set->tween.toNormals, tween->GetKeyNormals(k < 2 ? k + 1 : 2));
      EXPECT_EQ(set->tween.vertexCount, 4);
    }
  }
}

TEST_F(TweenTest, HardwarePathDrawsEachElementsSetOfTheCurrentKey) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(3);
  Optimise(*tween, kBuildGeometry);
  tween->SetShapeValue(1.5f);
  // Drops the calls made while building, so that the first call on record below belongs to Render.
  device.ClearCalls();
  tween->Render();
  const std::vector<std::string> draws = device.CallsNamed("RenderVertexTweenGeometry");
  ASSERT_EQ(draws.size(), 2u);
  for (int e = 0; e < 2; ++e) {
    // Shape value 1.5 means key 1 at fraction 0.5, and the draws come in element order.
    EXPECT_EQ(draws[static_cast<std::size_t>(e)],
              "RenderVertexTweenGeometry(" + tsRecordingDevice::Pointer(tween->GetTweenGeometrySet(e, 1)) + ", 0.5)");
  }
  // Each element's render state comes before its draw.
  EXPECT_EQ(device.Calls().front().rfind("SetMaterial(", 0), 0u);
}

TEST_F(TweenTest, WithoutTheExtensionTheHardwarePathDrawsNothing) {
  // Must come before MakeTween, as the fixture has already installed a maker.
  device.extensionMaker = nullptr;
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(3);
  tween->CreateTweenGeometrySets();
  EXPECT_EQ(tween->GetTweenGeometrySet(0, 0), nullptr);
  device.ClearCalls();
  tween->Render();
  // Not even render state may be set: without sets, Render leaves the device alone entirely.
  EXPECT_TRUE(device.Calls().empty());
}

// A copy shares the device geometry and holds a reference of its own on every set; it stays sound after the
// original is gone, and the extension lives until the last tween mesh goes.
TEST_F(TweenTest, CloneSharesTheTweenGeometryAndOutlivesTheOriginal) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(3);
  Optimise(*tween, kBuildGeometry);
  gxGeometrySet* set = tween->GetTweenGeometrySet(1, 2);
  // Later counts are measured against this one, so the test does not depend on how many holders a
  // set has to begin with.
  const int before = set->GetReferenceCount();
  std::unique_ptr<gxSceneNode> clone(tween->Clone());
  auto* copy = dynamic_cast<gxMeshVertexTween*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(set->GetReferenceCount(), before + 1);
  EXPECT_EQ(copy->GetTweenGeometrySet(1, 2), set);
  EXPECT_EQ(copy->GetKeyCount(), 3);
  EXPECT_TRUE(ts::VectorNear(copy->GetKeyPositions(2)[3], KeyPosition(2, 3), 0));
  tween.reset();
  EXPECT_EQ(tsRecordingExtension::s_liveCount, 1);
  // The clone added one reference and the original gave one up, which leaves the starting count.
  // The raw pointer is still valid only because the copy holds the set.
  EXPECT_EQ(set->GetReferenceCount(), before);
  // Reaches the set by way of the copy's elements, which shows that the path from element to key
  // sets still works with the original gone.
  gxVisitor_ForEachElement(gxVisitor_ForEachGeometrySet(gxVisitor_ApplyShaderBlock(0x77))).Visit(*copy);
  EXPECT_EQ(set->GetShaderBlock(), 0x77u);
  clone.reset();
  // The extension goes with the last tween mesh and is deleted once, not once per mesh.
  EXPECT_EQ(tsRecordingExtension::s_liveCount, 0);
  EXPECT_EQ(device.CallsNamed("DeleteExtension").size(), 1u);
}

// Every set the device made goes back to it: those of a rebuilt mesh at once, the others with the mesh.
TEST_F(TweenTest, RebuildingAndDestroyingGiveTheGeometryBack) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(2);
  tween->CreateTweenGeometrySets();
  // Two elements times two keys. The rebuild below makes four more, eight calls in all, yet the
  // live count stays at 4 because the old sets are given back.
  EXPECT_EQ(tsTweenGeometrySet::s_liveCount, 4);
  tween->CreateTweenGeometrySets();
  EXPECT_EQ(device.CallsNamed("CreateVertexTweenGeometry").size(), 8u);
  EXPECT_EQ(tsTweenGeometrySet::s_liveCount, 4);
  tween.reset();
  EXPECT_EQ(tsTweenGeometrySet::s_liveCount, 0);
}

TEST_F(TweenTest, TransformMovesKeyPositionsAsPointsAndNormalsAsVectors) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(2);
  mlTransform moveUp;
  moveUp.SetTranslation(mlVector3D(0, 0, 10));
  tween->TransformCoordinates(moveUp);
  // Vertex 3 of key 1 is at (1, 1, 1) and moves up by 10; its normal ignores the translation, and
  // the vertex set's own vertex goes from z 0 to 10.
  EXPECT_TRUE(ts::VectorNear(tween->GetKeyPositions(1)[3], mlVector3D(1, 1, 11), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(tween->GetKeyNormals(1)[3], KeyNormal(1), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(Position(*tween->GetVertexSet(), 3), mlVector3D(1, 1, 10), 1e-6f));
}

TEST_F(TweenTest, VertexReductionRenumbersAndComparesEveryKey) {
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(2);
  // Vertices 0 and 2 now coincide in key 1 but stay a distance of 1 apart in key 0.
  tween->GetKeyPositions(1)[2] = tween->GetKeyPositions(1)[0];
  gxVertexTolerances tolerances;
  tolerances.position = 2.0f;
  tolerances.normal = 0.0f;
  // Vertices 0 and 1 are 1 apart in both keys: within 2.0, but not within the 0.5 set next. Their
  // normals match exactly, so a normal tolerance of 0 passes.
  EXPECT_TRUE(tween->IsExtendedVertexDataEqual(0, 1, tolerances));
  tolerances.position = 0.5f;
  EXPECT_FALSE(tween->IsExtendedVertexDataEqual(0, 1, tolerances));
  EXPECT_FALSE(tween->IsExtendedVertexDataEqual(0, 2, tolerances));  // equal in key 1 only
  // Indexed by old vertex, giving the new one: 1 goes to 0, 2 is dropped by -1, and 0 and 3 both
  // go to 1. The later vertex wins there, so new vertex 1 holds what old vertex 3 had.
  const int map[] = {1, 0, -1, 1};
  tween->RemapExtendedVertexData(map, 2);
  EXPECT_EQ(tween->GetVertexCount(), 2);
  EXPECT_TRUE(ts::VectorNear(tween->GetKeyPositions(1)[0], KeyPosition(1, 1), 0));
  EXPECT_TRUE(ts::VectorNear(tween->GetKeyPositions(1)[1], KeyPosition(1, 3), 0));
}

// Files.

class TweenFiles : public TweenTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Binary() const { return GetParam(); }
  std::unique_ptr<gxMeshVertexTween> Read(const std::string& bytes) {
    std::unique_ptr<gxSceneNode> node = ts::ReadNode(bytes, Binary());
    auto* tween = dynamic_cast<gxMeshVertexTween*>(node.get());
    EXPECT_NE(tween, nullptr);
    // Both pointers name the same object, so node has to let go before the returned pointer takes
    // over; otherwise it would be deleted twice. A failed cast gives null, which callers assert
    // against.
    node.release();
    return std::unique_ptr<gxMeshVertexTween>(tween);
  }
};

// Keys are written from key 0, whatever shape the vertex set was last given.
TEST_P(TweenFiles, KeysRoundTripAndKeyZeroGoesBackIntoTheVertexSet) {
  gxMeshVertexTween::s_hardwareAccelerationEnabled = false;
  std::unique_ptr<gxMeshVertexTween> tween = MakeTween(3);
  tween->SetName("Wave");
  tween->SetShapeValue(2.0f);
  // Leaves key 2's shape in the vertex set. A writer that took key 0 from there would store
  // heights of 2 where the checks below expect 0.
  tween->Render();
  std::unique_ptr<gxMeshVertexTween> read = Read(ts::WriteNode(*tween, Binary()));
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetName(), "Wave");
  ASSERT_EQ(read->GetKeyCount(), 3);
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(ts::VectorNear(read->GetKeyPositions(k)[i], KeyPosition(k, i), 0)) << k << " " << i;
      EXPECT_TRUE(ts::VectorNear(read->GetKeyNormals(k)[i], k ? KeyNormal(k) : mlVector3D(0, 0, 1), 0));
    }
  }
  // After reading, the vertex set holds key 0 again, not the shape that was drawn before writing.
  EXPECT_TRUE(ts::VectorNear(Position(*read->GetVertexSet(), 3), kSquare[3], 0));
  EXPECT_EQ(read->GetElementCount(), 2);
}

TEST_P(TweenFiles, DescribedTweenLoadsItsThreeKeys) {
  std::string error;
  const auto nodes = tl::ParseSceneDescription("MeshVertexTween Pulse - 0 0 0 0 1 box 0.5\n", error);
  std::unique_ptr<gxMeshVertexTween> read = Read(tl::SceneWriter(nodes, Binary()).Write());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetKeyCount(), 3);
  ASSERT_EQ(read->GetVertexCount(), 24);
  for (int i = 0; i < 24; ++i) {
    // The described keys are scaled copies of the first: key 2 is three times key 0, and key 1 is
    // twice key 0. Scaling evenly leaves the normals as they were.
    EXPECT_TRUE(ts::VectorNear(read->GetKeyPositions(2)[i], read->GetKeyPositions(0)[i] * 3.0f, 1e-6f)) << i;
    EXPECT_TRUE(ts::VectorNear(read->GetKeyNormals(1)[i], read->GetKeyNormals(0)[i], 0)) << i;
  }
}

// Version 2 keeps the mesh surface, node data included, in a block of its own before the keys.
TEST_P(TweenFiles, VersionTwoReadsTheMeshSurfaceFromItsBlock) {
  std::string error;
  const auto nodes = tl::ParseSceneDescription("MeshVertexTween Old - 0 0 7 0 1 box 0.5 0 0 2\n", error);
  const std::string bytes = tl::SceneWriter(nodes, Binary()).Write();
  // The block's name can only be searched for in the text form; for binary, the values read back
  // below have to do.
  if (!Binary()) {
    EXPECT_NE(bytes.find("~meshSurface"), std::string::npos);
  }
  std::unique_ptr<gxMeshVertexTween> read = Read(bytes);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetElementCount(), 1);
  ASSERT_NE(read->GetLocalToParentTransform(), nullptr);
  // The 7 in the description is the node's height, so finding it here shows that the node data
  // inside the block was read.
  EXPECT_EQ(read->GetLocalToParentTransform()->GetTranslation().z, 7.0f);
  ASSERT_EQ(read->GetKeyCount(), 3);
  EXPECT_TRUE(ts::VectorNear(read->GetKeyPositions(1)[5], read->GetKeyPositions(0)[5] * 2.0f, 1e-6f));
}

// Without the name function the two runs would be told apart only by an index in the test's name.
INSTANTIATE_TEST_SUITE_P(TextAndBinary, TweenFiles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

// A described tween's text with one of its numbers replaced.
std::string DescribedTweenWith(const std::string& from, const std::string& to) {
  std::string error;
  const auto nodes = tl::ParseSceneDescription("MeshVertexTween Pulse - 0 0 0 0 1 box 0.5\n", error);
  std::string text = tl::SceneWriter(nodes, false).Write();
  // Takes the first match, and the spaces and tabs in `from` must be exactly those the writer puts
  // out. If there is no match, the failure is reported and replace then throws std::out_of_range.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(TweenFilesDeathTest, BadKeyCountsAKeyOutsideTheKeysAndUnknownVersionsAreRefused) {
  struct Case {
    const char* from;
    const char* to;
    const char* report;
  };
  // Each row breaks one limit. 1 and 65537 lie just outside the count's range; 65536 is allowed as
  // a count, but 24 * 65536 = 1572864 vertices exceeds the total. With three keys the stored
  // indices are 1 and 2, so 3 is one too many.
  const Case cases[] = {
      {"keyCount        3", "keyCount        1", "keyCount is outside 2..65536"},
      {"keyCount        3", "keyCount        65537", "keyCount is outside 2..65536"},
      // 24 vertices in 65,536 keys.
      {"keyCount        3", "keyCount        65536", "the keys hold more than 1048576 vertices"},
      {"key             2", "key             3", "a key index is outside 1..keyCount - 1"},
      {"VertexTween Version\t3", "VertexTween Version\t4", "VertexTween Version is outside 1..3"},
  };
  for (const Case& c : cases) {
    const std::string text = DescribedTweenWith(c.from, c.to);
    // The block runs in a child process, which must exit with code 1 and print the report, so a
    // refused file does not end the test run. The library and device are made inside it, as this
    // test has no fixture.
    EXPECT_EXIT(
        {
          ts::GraphicsLibrary library;
          tsRecordingMeshDevice device;
          ts::ReadNode(text, false);
        },
        ::testing::ExitedWithCode(1), c.report);
  }
}

}  // namespace
