// Geometry sets drawn the way the scene draws them: made by the device from a vertex set and a face set,
// drawn with RenderGeometrySet, which tests their box and clips them when they cross the guard band.
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/ps2/GX_AnimationDeviceExtensionPS2.h"
#include "graphics/device/ps2/GX_GeometrySetPS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_VertexSet.h"
#include "platform/gs/GS_Registers.h"
#include "tests/support/TS_CubeScreenshot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class GeometrySetScreenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    CubeScreenshot::SetUp();
    gxPS2_RegisterGeometryOperations();
  }
  void TearDown() override {
    if (set != nullptr) device->DeleteGeometrySet(set);
    if (vertices != nullptr) device->DeleteVertexSet(vertices);
    gxPS2Internal_SetGeometryOperations(nullptr);
    CubeScreenshot::TearDown();
  }
  // The cube as a coloured vertex set and its strips, compiled by the device.
  void Make(const Cube& cube) {
    const int count = static_cast<int>(cube.positions.size());
    vertices = device->CreateVertexSet(count, gxVertexSet::kPosition | gxVertexSet::kColor);
    gxVertexIterator<mlVector3D> p;
    gxVertexIterator<gxColor> c;
    vertices->LockPosition(gxVertexSet::kAccessWrite, 0, count - 1, p);
    vertices->LockColor(gxVertexSet::kAccessWrite, 0, count - 1, c);
    for (int i = 0; i < count; ++i) {
      const mlVector4D& q = cube.positions[static_cast<std::size_t>(i)];
      p[i] = mlVector3D(q.x, q.y, q.z);
      c[i] = cube.colours[static_cast<std::size_t>(i)];
    }
    vertices->Unlock();
    gxFaceSet faces(gxFaceSet::kTriangleStrips, cube.strips.data(), static_cast<int>(cube.strips.size()));
    set = device->CreateGeometrySet(*vertices, faces, {gxGeometrySetInfo_compressPositions, 0});
  }
  void DrawSet() {
    DrawWith(3, false, [this] { device->RenderGeometrySet(*set, nullptr); });
  }

  gxVertexSet* vertices = nullptr;
  gxGeometrySet* set = nullptr;
};

TEST_F(GeometrySetScreenshot, EachVisibleFaceShowsItsColour) {
  Make(MakeCube(1.5f, 1.0f, 5.0f, 0.5f));
  DrawSet();
  Save("geometry-set");
  EXPECT_EQ(At(Pixel(1.5f, 1.0f, 4.5f)), 0x000080u);  // front: red
  EXPECT_EQ(At(Pixel(1.0f, 1.0f, 5.0f)), 0x008000u);  // left: green
  EXPECT_EQ(At(Pixel(1.5f, 0.5f, 5.0f)), 0x800000u);  // bottom: blue
  EXPECT_EQ(At({100, 100}), kBackground & 0xFFFFFF);
}

// A set with texture coordinates samples stage 0 whatever its material binds, so an untextured draw must sample
// the white "<NULL>" texture: not the texture an earlier draw bound and then let go, nor one whose TEX0 an
// upload (loading a palette) or another writer left in the register behind the binder. White vertices then show
// white, where the stale texture would tint them green; the control binds the green texture on purpose.
TEST_F(GeometrySetScreenshot, AnUntexturedSetDrawsWhiteWhateverTextureWasLastBound) {
  vertices = device->CreateVertexSet(4, gxVertexSet::kPosition | gxVertexSet::kColor | gxVertexSet::kTextureCoords);
  gxVertexIterator<mlVector3D> p;
  gxVertexIterator<gxColor> c;
  gxVertexIterator<gxVertexSet::TextureCoords> t;
  vertices->LockPosition(gxVertexSet::kAccessWrite, 0, 3, p);
  vertices->LockColor(gxVertexSet::kAccessWrite, 0, 3, c);
  vertices->LockTextureCoords(gxVertexSet::kAccessWrite, 0, 3, t);
  for (int i = 0; i < 4; ++i) {
    p[i] = mlVector3D((i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f, 5.0f);
    c[i] = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
    t[i][0] = mlVector2D((i & 1) != 0 ? 1.0f : 0.0f, (i & 2) != 0 ? 1.0f : 0.0f);
  }
  vertices->Unlock();
  const unsigned short strip[5] = {4, 0, 1, 2, 3};
  gxFaceSet faces(gxFaceSet::kTriangleStrips, strip, 5);
  set = device->CreateGeometrySet(*vertices, faces, {gxGeometrySetInfo_compressPositions, 0});
  ASSERT_NE(set, nullptr);
  // Primitives take their attributes (texturing) from PRIM.
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
  gxTexturePS2 green(0xFF00FF00);
  const struct {
    const char* before;
    bool bound;
    std::uint32_t colour;
  } cases[] = {
      {"the green texture bound", true, 0x00FF00},
      {"the green texture bound and then let go", false, 0xFFFFFF},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.before);
    DrawWith(gxVertexFormat_PCT, false, [&] {
      device->SetTexture(0, &green);
      if (!k.bound) device->SetTexture(0, nullptr);
      device->RenderGeometrySet(*set, nullptr);
    });
    EXPECT_EQ(At(Pixel(0.0f, 0.0f, 5.0f)), k.colour);
  }
  // Once the empty stage has drawn with the white texture, an upload writes the green texture's TEX0: the next
  // untextured draw binds the white texture again.
  DrawWith(gxVertexFormat_PCT, false, [&] {
    device->SetTexture(0, &green);
    device->SetTexture(0, nullptr);
    device->RenderGeometrySet(*set, nullptr);
    SetGSRegister(platform::gs::TEX0_1, green.GetTEX0RegisterValue(0));
    device->RenderGeometrySet(*set, nullptr);
  });
  EXPECT_EQ(At(Pixel(0.0f, 0.0f, 5.0f)), 0xFFFFFFu) << "a TEX0 written behind the binder";
  EXPECT_EQ(At({100, 100}), kBackground & 0xFFFFFF);
}

// Nobody asked for clipping: the box test finds the cube across the near plane and clips it.
TEST_F(GeometrySetScreenshot, ACubeThroughTheNearPlaneIsClippedByItsBoxTest) {
  Make(MakeCube(1.5f, 0.0f, 0.5f, 1.0f));
  DrawSet();
  Save("geometry-set-clipped");
  EXPECT_NE(At({600, 224}), kBackground & 0xFFFFFF);
  for (int x : {20, 150, 300}) EXPECT_EQ(At({x, 224}), kBackground & 0xFFFFFF) << x;
  EXPECT_EQ(g_clipStatus, 0);
}

TEST_F(GeometrySetScreenshot, ACubeBehindTheCameraIsCulled) {
  Make(MakeCube(0.0f, 0.0f, -5.0f, 0.5f));
  std::uint32_t* before = nullptr;
  std::uint32_t* after = nullptr;
  DrawWith(3, false, [&] {
    before = currentVU1Task;
    device->RenderGeometrySet(*set, nullptr);
    after = currentVU1Task;
  });
  EXPECT_EQ(after, before);
}

// A skinned quad drawn through the envelope, light and transform programs: where it shows follows the bone
// matrix its vertices are bound to.
TEST_F(GeometrySetScreenshot, AnEnvelopeQuadFollowsItsBoneMatrix) {
  vertices = device->CreateVertexSet(4, gxVertexSet::kPosition | gxVertexSet::kNormal);
  gxVertexIterator<mlVector3D> p;
  gxVertexIterator<mlVector3D> n;
  vertices->LockPosition(gxVertexSet::kAccessWrite, 0, 3, p);
  vertices->LockNormal(gxVertexSet::kAccessWrite, 0, 3, n);
  for (int i = 0; i < 4; ++i) {
    p[i] = mlVector3D((i & 1) != 0 ? -0.5f : -1.0f, (i & 2) != 0 ? 0.5f : 0.0f, 5.0f);
    n[i] = mlVector3D(0.0f, 0.0f, -1.0f);
  }
  vertices->Unlock();
  const unsigned short strip[5] = {4, 0, 1, 2, 3};
  gxFaceSet faces(gxFaceSet::kTriangleStrips, strip, 5);
  // Every vertex wholly on the patch's one bone, global matrix 3.
  const gxMeshEnvelopeVertex records[4] = {
      {{0, 0, 0}, {1, 0}}, {{0, 0, 0}, {1, 0}}, {{0, 0, 0}, {1, 0}}, {{0, 0, 0}, {1, 0}}};
  const gxMeshEnvelopePatchInfo patch{records, 4};
  const int bones[1] = {3};
  gxAnimationDeviceExtension_PlayStation2 animation;
  set = animation.CreateEnvelopeGeometry(*vertices, faces, {0, 0}, patch, bones, 1);
  ASSERT_NE(set, nullptr);
  mlMatrix3x4 matrices[4];
  const mlMatrix3x4* pointers[4];
  for (int i = 0; i < 4; ++i) {
    matrices[i].SetIdentity();
    pointers[i] = &matrices[i];
  }
  struct Case {
    float shift;
    bool atHome;
    bool moved;
  };
  for (const Case& c : {Case{0.0f, true, false}, Case{2.0f, false, true}}) {
    SCOPED_TRACE(c.shift);
    matrices[3].SetTranslation(mlVector3D(c.shift, 0.0f, 0.0f));
    animation.LoadMatrixArray(pointers, 4);
    DrawWith(3, false, [&] { animation.RenderEnvelopeGeometry(set); });
    EXPECT_EQ(At(Pixel(-0.75f, 0.25f, 5.0f)) != (kBackground & 0xFFFFFF), c.atHome);
    EXPECT_EQ(At(Pixel(1.25f, 0.25f, 5.0f)) != (kBackground & 0xFFFFFF), c.moved);
  }
}

// A tweened quad drawn through the tween, light and transform programs: it shows where its two keys blend
// at the alpha of each draw, also when two draws of one frame use different alphas.
TEST_F(GeometrySetScreenshot, ATweenQuadShowsBetweenItsKeysAtTheDrawsAlpha) {
  constexpr int kCorners = 4;
  // Key 1 is key 0 moved by (2, 0.5): halfway lies (1, 0.25) along.
  const mlVector3D shift(2.0f, 0.5f, 0.0f);
  mlVector3D from[kCorners];
  mlVector3D to[kCorners];
  vertices = device->CreateVertexSet(kCorners, gxVertexSet::kPosition | gxVertexSet::kColor);
  gxVertexIterator<mlVector3D> p;
  gxVertexIterator<gxColor> c;
  vertices->LockPosition(gxVertexSet::kAccessWrite, 0, kCorners - 1, p);
  vertices->LockColor(gxVertexSet::kAccessWrite, 0, kCorners - 1, c);
  for (int i = 0; i < kCorners; ++i) {
    from[i] = mlVector3D((i & 1) != 0 ? -0.5f : -1.0f, (i & 2) != 0 ? 0.0f : -0.5f, 5.0f);
    to[i] = from[i] + shift;
    p[i] = from[i];
    c[i] = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
  vertices->Unlock();
  const unsigned short strip[5] = {4, 0, 1, 2, 3};
  gxFaceSet faces(gxFaceSet::kTriangleStrips, strip, 5);
  const gxMeshVertexTweenDeviceInfo tween{from, nullptr, to, nullptr, kCorners};
  gxAnimationDeviceExtension_PlayStation2 animation;
  set = animation.CreateVertexTweenGeometry(*vertices, faces, {0, 0}, tween);
  ASSERT_NE(set, nullptr);

  // The middle of the quad at a fraction of the way from key 0 to key 1.
  const auto middle = [&](float alpha) { return Pixel(-0.75f + 2.0f * alpha, -0.25f + 0.5f * alpha, 5.0f); };
  const auto drawn = [](std::uint32_t pixel) { return pixel != (kBackground & 0xFFFFFF); };
  struct Case {
    std::vector<float> alphas;  // drawn in this order in one frame
  };
  const Case cases[] = {{{0.5f}}, {{0.0f}}, {{1.0f}}, {{0.25f}}, {{0.0f, 1.0f}}, {{1.0f, 0.5f}}};
  for (const Case& k : cases) {
    std::string name;
    for (float a : k.alphas) name += std::to_string(a) + " ";
    SCOPED_TRACE(name);
    DrawWith(3, false, [&] {
      for (float a : k.alphas) animation.RenderVertexTweenGeometry(set, a);
    });
    for (float probe : {0.0f, 0.25f, 0.5f, 1.0f}) {
      const bool expected = std::find(k.alphas.begin(), k.alphas.end(), probe) != k.alphas.end();
      EXPECT_EQ(drawn(At(middle(probe))), expected) << "at the position of alpha " << probe;
    }
  }
}

}  // namespace
