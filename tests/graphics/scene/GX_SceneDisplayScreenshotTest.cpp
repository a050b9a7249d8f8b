// A scene drawn by the scene display on the console device: a mesh surface compiled into a geometry set by
// the optimiser, culled into the default display list with its node's transform and drawn through the
// device's programs and the GS. The pixels of the frame buffer are checked.
#include "graphics/device/GX_TextureChange.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_SceneScreenshot.h"

#include <cmath>
#include <string>

namespace {

// The device's geometry (0x2), through the whole tree (0x1).
constexpr unsigned int kSceneDisplayBuildGeometry = 0x2 | 0x1;
constexpr std::uint32_t kSceneBackground = kSceneScreenshotBackground;
constexpr std::uint32_t kGreen = 0x008000;

class SceneDisplayScreenshot : public SceneScreenshot {
 protected:
  void SetUp() override {
    SceneScreenshot::SetUp();
    AddCamera();
  }

  // A cube of half size 0.5 around the node's own origin, as a mesh surface under the scene at `position`.
  // Coloured, seen from the camera its -x face is green, its +z face yellow and its -y face blue; lit, its
  // vertices carry normals and texture coordinates instead, and the scene's light colours it.
  gxMeshSurface* AddCube(const mlVector3D& position, bool lit = false) {
    const Cube cube = MakeCube(0.0f, 0.0f, 0.0f, 0.5f);
    const int count = static_cast<int>(cube.positions.size());
    const unsigned int attributes =
        gxVertexSet::kPosition | (lit ? gxVertexSet::kNormal | gxVertexSet::kTextureCoords : gxVertexSet::kColor);
    gxVertexSet* vertices = device->CreateVertexSet(count, attributes);
    gxVertexIteratorGroup g(*vertices, gxVertexSet::kAccessWrite);
    for (int i = 0; i < count; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      g.position[i] = mlVector3D(cube.positions[k].x, cube.positions[k].y, cube.positions[k].z);
      if (lit) {
        g.normal[i] = mlVector3D(cube.normals[k].x, cube.normals[k].y, cube.normals[k].z);
      } else {
        g.color[i] = cube.colours[k];
      }
    }
    vertices->Unlock();
    auto* faces = new gxFaceSet(gxFaceSet::kTriangleStrips, cube.strips.data(), static_cast<int>(cube.strips.size()));
    auto* mesh = new gxMeshSurface(vertices, faces);
    // The mesh holds the vertex set now.
    device->DeleteVertexSet(vertices);
    mesh->SetPosition(position);
    mesh->SetParent(scene.get(), gxSceneNode::kLastChild);
    return mesh;
  }

  // The meshes compiled for the device, then the view drawn, then `after`.
  void Render(const std::function<void()>& after = [] {}) {
    gxSceneOptimiser::OptimiseTree(scene.get(), kSceneDisplayBuildGeometry);
    RenderView(after);
  }
};

TEST_F(SceneDisplayScreenshot, ABoxAheadShowsItsNearFaceOverTheClearedViewport) {
  AddCube(mlVector3D(5.0f, 0.0f, 0.0f));
  Render();
  Save("scene-display-box");
  EXPECT_EQ(At({320, 224}), kGreen);
  // The blue -y face lies behind the green one there: the depth test keeps the nearer face.
  EXPECT_EQ(At(Screen(4.5f, -0.45f, 0.0f)), kGreen);
  // Just outside the near face's edges.
  EXPECT_EQ(At(Screen(4.5f, 0.0f, 0.56f)), kSceneBackground);
  EXPECT_EQ(At(Screen(4.5f, 0.56f, 0.0f)), kSceneBackground);
  EXPECT_EQ(At({5, 5}), kSceneBackground);
  EXPECT_EQ(At({634, 442}), kSceneBackground);
}

// Each node draws with its own transform: the same cube at two places lands on two places of the screen,
// and the top face of the lower one shows.
TEST_F(SceneDisplayScreenshot, EachMeshDrawsWithItsNodesTransform) {
  AddCube(mlVector3D(6.0f, 2.0f, 0.0f));
  AddCube(mlVector3D(4.0f, -1.5f, -1.5f));
  Render();
  Save("scene-display-two-boxes");
  EXPECT_EQ(At(Screen(5.5f, 2.0f, 0.0f)), kGreen);
  EXPECT_EQ(At(Screen(3.5f, -1.5f, -1.5f)), kGreen);
  EXPECT_EQ(At(Screen(4.0f, -1.5f, -1.0f)), 0x008080u);  // the lower cube's top: yellow
  EXPECT_EQ(At({320, 224}), kSceneBackground);
}

TEST_F(SceneDisplayScreenshot, ABoxBehindTheCameraLeavesTheViewClear) {
  AddCube(mlVector3D(-5.0f, 0.0f, 0.0f));
  Render();
  for (const std::array<int, 2>& p : {std::array<int, 2>{320, 224}, {5, 5}, {634, 442}})
    EXPECT_EQ(At(p), kSceneBackground) << p[0] << "," << p[1];
}

// A node queued before the mesh that draws with a red texture and empties the texture stage again.
class RedTextureNode : public gxSceneNode {
 public:
  RedTextureNode() {
    SetFlags(GetFlags() | kNodeRenderable);
    SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
  }
  void Render() override {
    gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
    device->SetTexture(0, &red);
    device->RenderRect({600.0f, 400.0f, 0xFFFFFFFFu, 0.0f, 0.0f}, {640.0f, 448.0f, 0xFFFFFFFFu, 1.0f, 1.0f});
    device->SetTexture(0, nullptr);
  }

  gxTexturePS2 red{0xFFFF0000u};
};

// A lit mesh has texture coordinates but no texture: the GS samples the white texture for it, not the one
// the node drawn before it left there. Its top faces the scene's light from above.
TEST_F(SceneDisplayScreenshot, AMeshWithoutTextureSamplesWhiteNotTheTextureLeftBound) {
  auto* before = new RedTextureNode;
  before->SetPosition(4.0f, 0.0f, 0.0f);
  before->SetParent(scene.get(), gxSceneNode::kLastChild);
  AddCube(mlVector3D(4.0f, 0.0f, -1.5f), true);
  const gxTexturePS2* sampled = nullptr;
  Render([&] { sampled = g_textureChange.GetTexture(0); });
  Save("scene-display-lit");
  EXPECT_EQ(sampled, static_cast<gxRenderDevicePS2*>(device.get())->GetNullTexture());
  EXPECT_EQ(At(Screen(4.0f, 0.0f, -1.0f)), 0xFFFFFFu);  // lit from above
  EXPECT_EQ(At(Screen(3.5f, 0.0f, -1.5f)), 0x7F7F7Fu);  // ambient only
}

// A 2 x 2 checker of red and blue (8 x 8 texels), tiled over a square far from the texture origin: u runs
// from 20 to 22 across the screen, v from -31 to -29 down it. The element's texture addressing says which
// axes repeat; those are moved by whole repeats into the 16-bit range, the clamped ones are left to clamp.
class TiledTextureScreenshot : public SceneDisplayScreenshot {
 protected:
  // The texels as drawn, modulated by the white vertex colour's 5-bit channels.
  static constexpr std::uint32_t kRed = 0x0000FD;
  static constexpr std::uint32_t kBlue = 0xFD0000;

  void SetUp() override {
    SceneDisplayScreenshot::SetUp();
    // Stored texels are 0xAABBGGRR with alpha halved.
    std::uint32_t* texels = checker.BitmapImageData();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) texels[8 * y + x] = (x < 4) == (y < 4) ? 0x7F0000FFu : 0x7FFF0000u;
  }
  // The square in the plane x = 5, from y = 1 (left) to -1 and z = 1 (top) to -1: u = 21 - y, v = -30 - z.
  gxMeshSurface* AddTiledSquare(int clampMode) {
    gxVertexSet* vertices =
        device->CreateVertexSet(4, gxVertexSet::kPosition | gxVertexSet::kColor | gxVertexSet::kTextureCoords);
    {
      gxVertexIteratorGroup g(*vertices, gxVertexSet::kAccessWrite);
      for (int i = 0; i < 4; ++i) {
        const float y = (i & 1) != 0 ? -1.0f : 1.0f;
        const float z = (i & 2) != 0 ? -1.0f : 1.0f;
        g.position[i] = mlVector3D(5.0f, y, z);
        g.color[i] = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
        g.textureCoords[i][0] = mlVector2D(21.0f - y, -30.0f - z);
      }
    }
    vertices->Unlock();
    const unsigned short strip[5] = {4, 0, 1, 2, 3};
    auto* mesh = new gxMeshSurface(vertices, new gxFaceSet(gxFaceSet::kTriangleStrips, strip, 5));
    device->DeleteVertexSet(vertices);
    gxSurfaceProperties* surface = mesh->GetElement(0).GetSurfaceProperties();
    surface->SetTexture(0, &checker);
    surface->GetRenderStateGroup(0).SetTextureClamp(clampMode);
    mesh->SetParent(scene.get(), gxSceneNode::kLastChild);
    return mesh;
  }

  gxTexturePS2 checker{8, 8, 32};
};

TEST_F(TiledTextureScreenshot, RepeatingAxesShowEveryRepeatClampedOnesTheEdgeTexel) {
  // The colour at texture fractions (fu, fv) when the axis repeats; a clamped axis reads its edge texel
  // (u clamps to the last column, v to the first row, as their values lie far above and below).
  const auto colour = [](float fu, float fv) { return (fu < 0.5f) == (fv < 0.5f) ? kRed : kBlue; };
  const struct {
    int mode;
    bool uRepeats;
    bool vRepeats;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "clamp mode " << c.mode);
    gxMeshSurface* mesh = AddTiledSquare(c.mode);
    Render();
    Save((std::string("scene-display-tiled-") + std::to_string(c.mode)).c_str());
    // Texel centres of both repeats along each axis.
    for (float u : {20.25f, 20.75f, 21.25f, 21.75f}) {
      for (float v : {-30.75f, -30.25f, -29.75f, -29.25f}) {
        const float fu = c.uRepeats ? u - std::floor(u) : 0.875f;
        const float fv = c.vRepeats ? v - std::floor(v) : 0.125f;
        EXPECT_EQ(At(Screen(5.0f, 21.0f - u, -30.0f - v)), colour(fu, fv)) << "u " << u << " v " << v;
      }
    }
    delete mesh;
  }
}

}  // namespace
