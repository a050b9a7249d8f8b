// Geometry sets drawn the way the scene draws them: made by the device from a vertex set and a face set,
// drawn with RenderGeometrySet, which tests their box and clips them when they cross the guard band.
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/ps2/GX_GeometrySetPS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_CubeScreenshot.h"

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

}  // namespace
