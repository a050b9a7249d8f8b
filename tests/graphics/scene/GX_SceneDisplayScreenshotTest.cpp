// A scene drawn by the scene display on the console device: a mesh surface compiled into a geometry set by
// the optimiser, culled into the default display list with its node's transform and drawn through the
// device's programs and the GS. The pixels of the frame buffer are checked.
#include "graphics/device/GX_TextureChange.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_SceneScreenshot.h"

namespace {

// The device's geometry (0x2), through the whole tree (0x1).
constexpr unsigned int kBuildGeometry = 0x2 | 0x1;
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
    gxSceneOptimiser::OptimiseTree(scene.get(), kBuildGeometry);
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

}  // namespace
