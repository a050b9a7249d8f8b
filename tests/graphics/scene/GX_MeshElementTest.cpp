/*
 * Drives single mesh elements against a recording device and checks the state blocks, geometry and
 * surface data they end up with. The fixture's device logs its calls and counts live blocks, and
 * its mesh is passed along whenever an element is optimised. A static index, shared by all
 * elements, picks the slot that the block getter and setter work on, so tests move it to reach
 * each slot. The serialising tests write one element, read the bytes into a second and compare,
 * once in text and once in binary form.
 */
#include "graphics/scene/GX_MeshElement.h"

#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bits for the optimiser's flags. A test names just the passes it needs, so a geometry set or
// block that turns up can be traced to its pass.
constexpr unsigned int kElementPassGeometry = 0x2;
constexpr unsigned int kElementPassStateBlocks = 0x200;

// Members are destroyed in reverse order, so the device, declared first, outlives the mesh, the
// texture and the archive.
class MeshElementTest : public ::testing::Test {
 protected:
  // A loaded element has to find this very object again: the blend test compares the texture's
  // address after reading.
  MeshElementTest() { archive.Add(&stone); }
  // The index is static and outlives a test. Left at 2 or 7, it would select another slot in the
  // next one.
  ~MeshElementTest() override { gxMeshElement::s_activeRenderStateBlockIndex = 0; }

  gxFaceSet* Triangle() {
    const unsigned short indices[] = {0, 1, 2};
    return new gxFaceSet(gxFaceSet::kTriangleList, indices, 3);
  }
  // Calls the element's own pass directly, not the scene optimiser. The vertex set may stay null
  // when only state blocks are asked for; the geometry tests pass one.
  void Optimise(gxMeshElement& element, unsigned int flags, gxVertexSet* vertexSet = nullptr) {
    gxSceneOptimiserInfo info;
    info.flags = flags;
    gxGeometryDescriptionReset(info.description);
    element.Optimise(vertexSet, info, mesh);
  }

  tsRecordingMeshDevice device;
  tsTextureArchive archive;
  tsTexture stone{"stone"};
  gxMeshSurface mesh;
};

// Growing from 1 to 3 leaves the first block in entry 0 and entries 1 and 2 empty. The loop fills
// those two, and index 7 then reads entry 2, the last one.
TEST_F(MeshElementTest, GrowingTheBlockCountMovesTheBlockToEntryZeroAndShrinkingDeletesOwnedBlocks) {
  gxMeshElement element(gxMaterialDefault, nullptr);
  void* first = device.CreateStateBlock();
  element.SetRenderStateBlock(first);
  element.SetRenderStateBlockCount(3);
  EXPECT_EQ(element.GetRenderStateBlockCount(), 3);
  EXPECT_TRUE(element.GetAttributes() & gxMeshElement::kBlockList);
  EXPECT_EQ(element.GetCurrentRenderStateBlock(), first);
  void* second = device.CreateStateBlock();
  void* third = device.CreateStateBlock();
  for (int i = 1; i <= 2; ++i) {
    gxMeshElement::s_activeRenderStateBlockIndex = i;
    EXPECT_EQ(element.GetCurrentRenderStateBlock(), nullptr);
    element.SetRenderStateBlock(i == 1 ? second : third);
  }
  // Drawing clamps the index to the blocks there are.
  gxMeshElement::s_activeRenderStateBlockIndex = 7;
  EXPECT_EQ(element.GetCurrentRenderStateBlock(), third);
  gxMeshElement::s_activeRenderStateBlockIndex = 0;
  device.ClearCalls();
  // Asking for 0 still leaves one slot. Entry 0 survives with its block, while entries 1 and 2 are
  // deleted in ascending order.
  element.SetRenderStateBlockCount(0);
  EXPECT_EQ(element.GetRenderStateBlockCount(), 1);
  EXPECT_FALSE(element.GetAttributes() & gxMeshElement::kBlockList);
  EXPECT_EQ(element.GetCurrentRenderStateBlock(), first);
  EXPECT_EQ(device.CallsNamed("DeleteStateBlock"),
            (std::vector<std::string>{"DeleteStateBlock(" + tsRecordingDevice::Pointer(second) + ")",
                                      "DeleteStateBlock(" + tsRecordingDevice::Pointer(third) + ")"}));
  EXPECT_EQ(device.liveStateBlocks, 1);
}

// Both passes are requested, yet without surface properties the block pass must not even ask the
// device for a block, while geometry is still built with flags 0.
TEST_F(MeshElementTest, ElementWithoutSurfaceGetsGeometryWithNoFlagsAndNoStateBlock) {
  tsVertexSet* vertices = static_cast<tsVertexSet*>(device.CreateVertexSet(3, gxVertexSet::kPosition));
  gxMeshElement element(gxMaterialDefault, nullptr);
  element.SetFaceSet(Triangle());
  element.DeleteSurfaceProperties();
  Optimise(element, kElementPassGeometry | kElementPassStateBlocks, vertices);
  auto* geometry = static_cast<tsGeometrySet*>(element.GetGeometrySet());
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->info.flags, 0u);
  EXPECT_EQ(geometry->GetReferenceCount(), 2);
  EXPECT_EQ(element.GetCurrentRenderStateBlock(), nullptr);
  EXPECT_TRUE(device.CallsNamed("CreateStateBlock").empty());
  vertices->Release();
}

// Each row optimises a fresh element and compares the flags its geometry set was created with.
TEST_F(MeshElementTest, GeometryFlagsComeFromTheSurfaceAttributes) {
  tsVertexSet* vertices = static_cast<tsVertexSet*>(device.CreateVertexSet(3, gxVertexSet::kPosition));
  struct Case {
    unsigned int surface;
    bool secondTexture;
    unsigned int geometry;
  };
  // Surface bits 0x1, 0x4 and 0x8 carry over unchanged, while 0x10 to 0x200 move up two places:
  // 0x30 becomes 0xC0 and 0x3C0 becomes 0xF00. Bit 0x400 has no counterpart. A missing second
  // texture sets 0x8 by itself, which is why the other rows bind one.
  const Case cases[] = {
      {0x0, true, 0x0},   {0x0, false, 0x8},         {0x1 | 0x4, true, 0x5},
      {0x8, true, 0x8},   {0x10 | 0x20, true, 0xC0}, {0x40 | 0x80 | 0x100 | 0x200, true, 0xF00},
      {0x400, true, 0x0},
  };
  for (const Case& c : cases) {
    gxMeshElement element(gxMaterialDefault, &stone);
    element.SetFaceSet(Triangle());
    element.GetSurfaceProperties()->SetAttribute(c.surface, true);
    if (c.secondTexture) element.GetSurfaceProperties()->SetTexture(1, &stone);
    Optimise(element, kElementPassGeometry, vertices);
    EXPECT_EQ(static_cast<tsGeometrySet*>(element.GetGeometrySet())->info.flags, c.geometry) << c.surface;
  }
  vertices->Release();
}

// A texture with 4 palettes yields 4 blocks, block i recording palette i. Building them changes
// the texture's active palette, so the pass has to put it back to 0.
TEST_F(MeshElementTest, PalettedTextureGetsOneBlockPerPaletteAndEndsOnPaletteZero) {
  tsTexture paletted("paletted", 4);
  gxMeshElement element(gxMaterialDefault, &paletted);
  // Set before optimising, because a block records the state in force when it is made.
  element.GetSurfaceProperties()->GetRenderStateGroup(0).SetTextureClamp(2);
  Optimise(element, kElementPassStateBlocks);
  ASSERT_EQ(element.GetRenderStateBlockCount(), 4);
  for (int i = 0; i < 4; ++i) {
    gxMeshElement::s_activeRenderStateBlockIndex = i;
    const auto* block = static_cast<const tsStateBlock*>(element.GetCurrentRenderStateBlock());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->texture[0], &paletted);
    EXPECT_EQ(block->palette[0], i);
    EXPECT_EQ(block->textureClamp[0], 2);
  }
  EXPECT_EQ(paletted.GetActivePalette(), 0);
  // Still 3 from the last turn of the loop: reading the current block does not move the shared
  // index.
  EXPECT_EQ(gxMeshElement::s_activeRenderStateBlockIndex, 3);
}

// A palette count of 0 must count as one, or a loop over the palettes would make no block.
TEST_F(MeshElementTest, TextureReportingNoPalettesStillGetsItsBlock) {
  tsTexture plain("plain", 0);
  gxMeshElement element(gxMaterialDefault, &plain);
  Optimise(element, kElementPassStateBlocks);
  EXPECT_EQ(element.GetRenderStateBlockCount(), 1);
  ASSERT_NE(element.GetCurrentRenderStateBlock(), nullptr);
  EXPECT_EQ(static_cast<const tsStateBlock*>(element.GetCurrentRenderStateBlock())->texture[0], &plain);
}

// The assigned surface would not match the old block, so the block in the active slot is deleted
// and the slot left null. The other element's single slot does not replace the list of three.
TEST_F(MeshElementTest, AssigningToAnElementWithABlockListKeepsItsList) {
  gxMeshElement element(gxMaterialDefault, nullptr);
  element.SetRenderStateBlockCount(3);
  gxMeshElement::s_activeRenderStateBlockIndex = 2;
  element.SetRenderStateBlock(device.CreateStateBlock());
  const gxMeshElement other(gxMaterialDefault, &stone);
  element = other;
  // The active slot's block went; the list is still a list of three.
  EXPECT_EQ(element.GetRenderStateBlockCount(), 3);
  EXPECT_TRUE(element.GetAttributes() & gxMeshElement::kBlockList);
  EXPECT_EQ(element.GetCurrentRenderStateBlock(), nullptr);
  EXPECT_EQ(device.liveStateBlocks, 0);
  EXPECT_EQ(element.GetSurfaceProperties()->GetTexture(0), &stone);
}

// The device makes no blocks here, and the element has to accept that and keep a null slot.
TEST_F(MeshElementTest, DeviceWithoutStateBlocksLeavesTheSlotsEmpty) {
  device.stateBlocksEnabled = false;
  gxMeshElement element(gxMaterialDefault, &stone);
  Optimise(element, kElementPassStateBlocks);
  EXPECT_EQ(element.GetCurrentRenderStateBlock(), nullptr);
}

TEST_F(MeshElementTest, CopyHasItsOwnFaceSetAndSurfaceSharesGeometryAndHasNoBlock) {
  tsVertexSet* vertices = static_cast<tsVertexSet*>(device.CreateVertexSet(3, gxVertexSet::kPosition));
  gxMeshElement element(gxMaterialDefault, &stone);
  element.SetFaceSet(Triangle());
  Optimise(element, kElementPassGeometry | kElementPassStateBlocks, vertices);
  ASSERT_NE(element.GetCurrentRenderStateBlock(), nullptr);
  {
    // The inner scope ends the copy, so the geometry count can be seen to rise from 2 to 3 and
    // fall back to 2.
    gxMeshElement copy(element);
    EXPECT_NE(copy.GetFaceSet(), element.GetFaceSet());
    EXPECT_EQ(copy.GetFaceSet()->GetIndexCount(), 3);
    EXPECT_NE(copy.GetSurfaceProperties(), element.GetSurfaceProperties());
    EXPECT_TRUE(*copy.GetSurfaceProperties() == *element.GetSurfaceProperties());
    EXPECT_EQ(copy.GetGeometrySet(), element.GetGeometrySet());
    EXPECT_EQ(element.GetGeometrySet()->GetReferenceCount(), 3);
    EXPECT_EQ(copy.GetCurrentRenderStateBlock(), nullptr);
  }
  EXPECT_EQ(element.GetGeometrySet()->GetReferenceCount(), 2);
  vertices->Release();
}

// The parameter goes to both writer and reader, which have to agree: false is text, true is
// binary.
class MeshElementForms : public MeshElementTest, public ::testing::WithParamInterface<bool> {};

// Group 0 is written as alpha. On loading it becomes opaque unless the explicit bit is set; group
// 1 keeps its 4 either way.
TEST_P(MeshElementForms, LoadedElementTakesItsBlendFromTheDefaultUnlessExplicit) {
  for (const bool explicitBlend : {false, true}) {
    gxMeshElement element(gxMaterialDefault, &stone);
    element.SetFaceSet(Triangle());
    element.GetSurfaceProperties()->GetRenderStateGroup(0).SetPixelBlend(gxPixelBlend_Alpha);
    element.GetSurfaceProperties()->GetRenderStateGroup(1).SetPixelBlend(4);
    element.SetAttribute(gxMeshElement::kExplicitPixelBlend, explicitBlend);
    element.SetUserType(0x5A);
    // Written as it stands: group 0 carries a blend other than the default (opaque).
    g_autoSurfaceBlend = false;
    tsWritingSerialiser w(GetParam());
    element.Serialise(w);
    // Back on before loading, where the default blend is applied. It is a global, and the fixture
    // does not restore it.
    g_autoSurfaceBlend = true;
    const std::string bytes = w.Bytes();

    ts::SerialiserReader s(bytes, GetParam());
    gxMeshElement loaded(gxMaterialDefault, nullptr);
    // 9 is neither possible result, so finding opaque or alpha later proves that loading overwrote
    // it.
    loaded.GetSurfaceProperties()->GetRenderStateGroup(0).SetPixelBlend(9);
    loaded.Serialise(*s, 3);
    ASSERT_TRUE(s->Good());
    ASSERT_NE(loaded.GetFaceSet(), nullptr);
    EXPECT_EQ(loaded.GetFaceSet()->GetIndexCount(), 3);
    EXPECT_EQ(loaded.GetSurfaceProperties()->GetTexture(0), &stone);
    EXPECT_EQ(loaded.GetSurfaceProperties()->GetRenderStateGroup(0).GetPixelBlend(),
              explicitBlend ? gxPixelBlend_Alpha : gxPixelBlend_Opaque);
    EXPECT_EQ(loaded.GetSurfaceProperties()->GetRenderStateGroup(1).GetPixelBlend(), 4);
    // The user type occupies the top byte of the attributes.
    EXPECT_EQ(loaded.GetAttributes() >> 24, 0x5Au);
    EXPECT_EQ(bool(loaded.GetAttributes() & gxMeshElement::kExplicitPixelBlend), explicitBlend);
  }
}

// The target starts with a triangle, so the null afterwards shows that loading removes a face set
// the data does not have.
TEST_P(MeshElementForms, ElementWithoutFaceSetDataLosesItsFaceSet) {
  gxMeshElement empty(gxMaterialDefault, nullptr);
  tsWritingSerialiser w(GetParam());
  empty.Serialise(w);
  ts::SerialiserReader s(w.Bytes(), GetParam());
  gxMeshElement loaded(gxMaterialDefault, nullptr);
  loaded.SetFaceSet(Triangle());
  loaded.Serialise(*s);
  EXPECT_TRUE(s->Good());
  EXPECT_EQ(loaded.GetFaceSet(), nullptr);
  EXPECT_NE(loaded.GetSurfaceProperties(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, MeshElementForms, ::testing::Values(false, true));

TEST_F(MeshElementTest, BoundingBoxCoversTheVerticesTheFaceSetDraws) {
  tsVertexSet* vertices = static_cast<tsVertexSet*>(device.CreateVertexSet(5, gxVertexSet::kPosition));
  gxVertexIterator<mlVector3D> at;
  // The range is inclusive: 0 to 4 covers all five vertices.
  vertices->LockPosition(gxVertexSet::kAccessWrite, 0, 4, at);
  at[0] = mlVector3D(1, 2, 3);
  at[1] = mlVector3D(-1, 5, 0);
  at[2] = mlVector3D(4, -2, 1);
  at[3] = mlVector3D(100, 100, 100);
  at[4] = mlVector3D(0, 0, -6);
  vertices->Unlock();
  // The leading 4 is the strip's length, followed by vertices 0, 1, 2 and 4. Vertex 3, at 100 on
  // each axis, is not drawn and must not widen the box.
  const unsigned short strip[] = {4, 0, 1, 2, 4};
  gxFaceSet faceSet(gxFaceSet::kTriangleStrips, strip, 5);
  const gxBoundingBox box = gxMeshElement_GetBoundingBox(*vertices, faceSet);
  EXPECT_FLOAT_EQ(box.lower.x, -1);
  EXPECT_FLOAT_EQ(box.lower.y, -2);
  EXPECT_FLOAT_EQ(box.lower.z, -6);
  EXPECT_FLOAT_EQ(box.upper.x, 4);
  EXPECT_FLOAT_EQ(box.upper.y, 5);
  EXPECT_FLOAT_EQ(box.upper.z, 3);
  gxFaceSet none(gxFaceSet::kTriangleList);
  // With no indices the box is huge, not zero-sized: its upper x is a tenth of the largest float.
  EXPECT_FLOAT_EQ(gxMeshElement_GetBoundingBox(*vertices, none).upper.x, 3.4028235e37f);
  vertices->Release();
}

}  // namespace
