// The level model's texture groups once its scene is in: the static scene's group takes the level's list-0
// textures and the two shadow casters' textures, is captured into the region, and only then are the level's
// blocks and the casters' compiled against it; the translucent group likewise. A level with no textures of its
// own in list 0 (the sample level's plain shapes) still resolves its static group through the casters'.
#include "game/flow/level/GM_LevelModel.h"

#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/shadows/GM_ShadowCaster.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RegionDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class Surface : public gxRenderSurface {
 public:
  Surface(int width, int height, int bits) : gxRenderSurface(width, height, bits) {}
  gxTexture* GetTexture() const override { return nullptr; }
};

// The region device, whose surfaces and state blocks are also of their own.
class RegionDevice : public tsRegionDevice {
 public:
  // Surfaces of their own, one after the other below the region.
  gxRenderSurface* CreateRenderSurface(int width, int height, int bitsPerPixel, gxRenderSurfaceType type,
                                       gxVideoObjectAllocationContext* context) override {
    tsRecordingDevice::CreateRenderSurface(width, height, bitsPerPixel, type, context);
    surfaces.push_back(std::make_unique<Surface>(width, height, bitsPerPixel));
    const int start = static_cast<int>(surfaces.size()) * 64 * 256;
    surfaces.back()->SetMemoryRange({start, start + width * height * bitsPerPixel / 8});
    return surfaces.back().get();
  }
  // Blocks of their own, so that a compiled element shows it.
  void* CreateStateBlock() override {
    tsRecordingDevice::CreateStateBlock();
    blocks.push_back(std::make_unique<int>(0));
    return blocks.back().get();
  }
  std::vector<std::unique_ptr<gxRenderSurface>> surfaces;
  std::vector<std::unique_ptr<int>> blocks;
};

// A mesh of one element whose surface properties carry `texture` (or none), in list `list`, under `parent`.
gxMeshSurface* AddMesh(gxSceneNode& parent, gxTexture* texture, int list) {
  auto* mesh = new gxMeshSurface;
  mesh->AppendElement(gxMeshElement(gxMaterial(), nullptr));
  mesh->GetElement(0).GetSurfaceProperties()->SetTexture(0, texture);
  mesh->SetDisplayListIndex(list);
  mesh->SetParent(&parent, gxSceneNode::kLastChild);
  return mesh;
}

bool Holds(const gxTextureGroup& group, const gxTexture* texture) {
  for (int i = 0; i < group.GetTextureCount(); ++i)
    if (group.GetTexture(i) == texture) return true;
  return false;
}

TEST(LevelTextureGroups, TheStaticGroupTakesTheCastersTexturesAndIsResolvedBeforeTheCompile) {
  tsLowMemoryTextureNotify lowMemory;
  lowMemory.Install();
  const struct {
    const char* what;
    bool levelTexture;  // a list-0 mesh with a texture of its own beside the plain one
    int staticTextures;
  } cases[] = {{"a level with a textured ground", true, 3}, {"a level of plain shapes", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RegionDevice device;
    gxSceneNode root;
    {
      // The level's textures outlive the groups, which flush them when they let their capture go.
      gxTexturePS2 ground(64, 64, 32), window(32, 32, 32);
      auto treeManager = std::make_unique<gmSceneTreeManager>(root, true, false);
      gmSceneTreeManager& tree = *treeManager;
      gmShadowManager shadows;
      shadows.Startup();
      gmLevelModel model;
      auto* scene = new gxSceneNode;
      gxMeshSurface* plain = AddMesh(*scene, nullptr, 0);
      gxMeshSurface* textured = c.levelTexture ? AddMesh(*scene, &ground, 0) : nullptr;
      gxMeshSurface* pane = AddMesh(*scene, &window, 21);
      model.ProcessScene(scene);
      delete scene;
      model.PostProcessScene();

      const gxTextureGroup* group = tree.GetTextureGroup(gmManagedNodeType_StaticScene);
      ASSERT_NE(group, nullptr);
      EXPECT_TRUE(tree.IsTextureGroupResolved(gmManagedNodeType_StaticScene));
      EXPECT_EQ(group->GetTextureCount(), c.staticTextures);
      for (int i = 0; i < gmShadowManager::c_casterCount; ++i) {
        SCOPED_TRACE(i);
        const gmShadowCaster& caster = shadows.GetCaster(i);
        ASSERT_NE(caster.texture, nullptr) << "the caster's texture is made before the capture";
        EXPECT_TRUE(Holds(*group, caster.texture));
        EXPECT_NE(caster.stateBlock, nullptr);
      }
      EXPECT_EQ(c.levelTexture, Holds(*group, &ground));
      EXPECT_FALSE(Holds(*group, &window)) << "a list-21 texture joins the translucent group";
      // The level's list-0 meshes are compiled against the resolved group: they draw from their blocks.
      for (gxMeshSurface* mesh : {plain, textured}) {
        if (mesh == nullptr) continue;
        EXPECT_NE(mesh->GetElement(0).GetCurrentRenderStateBlock(), nullptr);
      }
      const gxTextureGroup* translucent = tree.GetTextureGroup(gmManagedNodeType_Translucent);
      ASSERT_NE(translucent, nullptr);
      EXPECT_TRUE(tree.IsTextureGroupResolved(gmManagedNodeType_Translucent));
      EXPECT_TRUE(Holds(*translucent, &window));
      EXPECT_NE(pane->GetElement(0).GetCurrentRenderStateBlock(), nullptr);
      // Nothing of the level's own goes to the fogged translucent group: it stays as it was.
      EXPECT_FALSE(tree.IsTextureGroupResolved(gmManagedNodeType_TranslucentWithFog));

      while (gxSceneNode* child = model.GetFirstChild()) delete child;
      // The groups let their textures go before the casters' textures go with the shadows, as in the game.
      treeManager.reset();
      shadows.Shutdown();
      while (gxSceneNode* child = root.GetFirstChild()) delete child;
    }
  }
}

}  // namespace
