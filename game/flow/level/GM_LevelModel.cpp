/*
 * Takes a loaded scene's nodes into the level node and readies them for drawing in two stages.
 * ProcessScene reparents the top nodes and sets flags, display lists and the occlusion mode.
 * PostProcessScene then fills the texture groups, resolves them and compiles render state blocks
 * against them, so it has to run second. If the join flag is set, it also records the static scene
 * root, which Suspend and Resume rely on: while that root is null, both do nothing.
 */
#include "game/flow/level/GM_LevelModel.h"

#include "foundation/maths/ML_Transform.h"
#include "game/effects/GM_DetailTextureManager.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/flow/models/GM_MeshContainer.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/level/GM_LevelWorldObjects.h"
#include "game/render/scenes/GM_MasterEffectGroupSwitcher.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "game/render/displaylists/GM_PreciseColorBlendAndDepthWriteClearBehaviour.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/displaylists/GM_SelectiveTranslucentElementBehaviour.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <cmath>
#include <cstring>

// One-shot request read at the end of PostProcessScene. The constructor clears it, so it has to be
// set after the level model is built and before PostProcessScene runs.
bool gmLevelModel::m_joinGraphAndMesh = false;
gxSceneNode* gmLevelModel::m_StaticSceneRoot = nullptr;

namespace gmLevelModelImpl {

constexpr const char* kMasterEffectGroup = "MasterEffectGroup";
constexpr const char* kMasterEmbeddedAnimationGroup = "MasterEmbeddedAnimationGroup";
constexpr const char* kMasterActorGroup = "MasterActorGroup";
constexpr const char* kOcclusionMap = "OcclusionMap";
constexpr const char* kStaticSceneFallback = "Tinwright";
constexpr const char* kMeshContainer = "geometry/geometry";
// Scene-node attributes cleared on the master actor and embedded animation groups.
constexpr unsigned int kGroupClearedAttributes = 0x1 | 0x2;
// The texture clamp render state, set and put back once the scene is in.
constexpr gxRenderState kRenderStateTextureClamp = static_cast<gxRenderState>(6);
// The display lists of the static scene's texture passes.
constexpr int kStaticDisplayList = 0;
// The same value as c_translucentDisplayList in the header, which MarkTranslucentEmbeddedAnimation
// gives to blended surfaces. The two have to stay equal for those surfaces' textures to be
// gathered by the translucent pass.
constexpr int kTranslucentDisplayList = 21;
constexpr int kTranslucentWithFogDisplayList = 13;
constexpr int kTranslucentSecondDisplayList = 22;

bool SameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}

// The bound is inclusive, and a NaN compares false, so a broken transform never counts as the
// identity.
bool Near(float value, float target) {
  return std::fabs(value - target) <= gmLevelModel::c_identityTolerance;
}

// Off while the configuration has not started, and off when the label is missing, which shows as a
// negative index.
bool EnableOcclusion() {
  if (!utGameConfig::IsStarted()) return false;
  const int index = utGameConfig::GetIndexForLabel("enableOcclusion");
  return index >= 0 && utGameConfig::GetBoolean(index);
}

}  // namespace gmLevelModelImpl

gmLevelModel::gmLevelModel() : m_switcher(new gmMasterEffectGroupSwitcher) {
  SetName("LevelModel");
  m_switcher->SetParent(this, kLastChild);
  gmPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(*m_switcher);
  m_joinGraphAndMesh = false;
  m_StaticSceneRoot = nullptr;
}

// A level destroyed between Suspend and Resume still holds the pruned container, so it is deleted
// here. The static root is cleared because it points at a node of a level that is going away.
gmLevelModel::~gmLevelModel() {
  delete m_suspendedContainer;
  m_StaticSceneRoot = nullptr;
}

// Both w = 1 and w = -1 pass because q and -q are the same rotation. With the 1e-6 tolerance a
// scale of 1.0000005 passes and 1.00001 does not.
bool gmLevelModel::IsIdentity(const mlTransform& transform) {
  using gmLevelModelImpl::Near;
  const mlVector3D& t = transform.GetTranslation();
  const mlQuaternion& q = transform.GetRotation();
  return Near(t.x, 0.0f) && Near(t.y, 0.0f) && Near(t.z, 0.0f) && Near(transform.GetScale(), 1.0f) &&
         (Near(q.w, 1.0f) || Near(q.w, -1.0f)) && Near(q.x, 0.0f) && Near(q.y, 0.0f) && Near(q.z, 0.0f);
}

// Empties the given scene into this node; the scene node itself is neither kept nor deleted here.
// Reparenting comes first because the later steps search and walk the tree from this node.
void gmLevelModel::ProcessScene(gxSceneNode* scene) {
  using namespace gmLevelModelImpl;
  if (scene == nullptr) return;
  for (gxSceneNode* child = scene->GetFirstChild(); child != nullptr;) {
    // Fetched before the move: once the child has another parent, the old list can no longer be
    // followed from it.
    gxSceneNode* next = scene->GetNextChild(child);
    gxSceneNode* parent =
        std::strcmp(child->GetName(), kMasterEffectGroup) == 0 ? static_cast<gxSceneNode*>(m_switcher) : this;
    child->SetParent(parent, kLastChild);
    child = next;
  }
  // Stays 0 unless occlusion is enabled, a map exists and its initialisation succeeds. The mode is
  // set in every case, so one left by an earlier level does not carry over.
  int mode = 0;
  if (EnableOcclusion() && gmOcclusionMap::s_firstInstance != nullptr)
    mode = gmOcclusionMap::s_firstInstance->RuntimeInitialisation() ? 1 : 0;
  gmOcclusionManager::SetMode(mode);
  MarkTranslucentEmbeddedAnimation();
  MarkWorldSpaceNodes(*this, mlTransformIdentity);
  // Clears just the two low bits and keeps the rest, including the world-space bit that may have
  // been set a moment ago: 0x40003 becomes 0x40000.
  for (const char* name : {kMasterActorGroup, kMasterEmbeddedAnimationGroup})
    if (gxSceneNode* group = FindNode(name, &SameName)) group->SetFlags(group->GetFlags() & ~kGroupClearedAttributes);
}

// Walks the whole embedded animation group. One blended element is enough to move its entire mesh
// surface to the translucent list; the behaviour attached to the surface deals with its mix of
// elements. It has to run before PostProcessScene, which gathers textures by display list.
void gmLevelModel::MarkTranslucentEmbeddedAnimation() {
  using namespace gmLevelModelImpl;
  gxSceneNode* group = FindNode(kMasterEmbeddedAnimationGroup, &SameName);
  if (group == nullptr) return;
  gmRenderStateManager* manager = gmRenderStateManager::GetInstance();
  struct Walk {
    static void Visit(gxSceneNode& node, gmRenderStateManager* manager) {
      if (auto* mesh = dynamic_cast<gxMeshSurface*>(&node)) {
        for (int i = 0; i < mesh->GetElementCount(); ++i) {
          gxMeshElement& element = mesh->GetElement(i);
          // The blend mode comes from the element's surface properties when it has them, otherwise
          // from its compiled state block. With neither, or with a block but no manager, it stays
          // 0 and the element counts as opaque.
          int blend = 0;
          if (const gxSurfaceProperties* surface = element.GetSurfaceProperties())
            blend = surface->GetRenderStateGroup(0).GetPixelBlend();
          else if (manager != nullptr && element.GetCurrentRenderStateBlock() != nullptr)
            blend = manager->RenderStateBlock_GetPixelBlend(element.GetCurrentRenderStateBlock());
          if (blend != 0) {
            mesh->SetDisplayListIndex(c_translucentDisplayList);
            gmSelectiveTranslucentElementBehaviour::AttachToNode(*mesh);
          }
        }
      }
      for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
        Visit(*child, manager);
    }
  };
  Walk::Visit(*group, manager);
}

// Carries the accumulated transform down the tree, so a node is judged by its place in the world
// and not by its own matrix. A child that exactly undoes its parent's offset is flagged even
// though the parent is not. The flag is only ever added here, never removed.
void gmLevelModel::MarkWorldSpaceNodes(gxSceneNode& node, const mlTransform& parent) {
  mlTransform world = parent;
  // A node without a transform of its own takes its parent's world transform unchanged.
  if (const mlTransform* local = node.GetLocalToParentTransform()) mlCombineTransform(world, *local, parent);
  if (IsIdentity(world)) node.SetFlags(node.GetFlags() | c_worldSpaceAttribute);
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child)) {
    // The towers place their own subtrees.
    if (const gmLevelWorldObjects* world = gmLevelWorldObjects::Get())
      if (world->AsTowerManager(child) != nullptr) continue;
    // Here world is the transform again; the pointer of the same name lives only inside the if
    // above.
    MarkWorldSpaceNodes(*child, world);
  }
}

void gmLevelModel::PostProcessScene() {
  using namespace gmLevelModelImpl;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderState(kRenderStateTextureClamp, 3);
    device->SetRenderState(kRenderStateTextureClamp, 0);
  }
  // The static scene's group: the level's textures and the shadow casters' join it, it is captured into the
  // region, and only then are the blocks compiled against it (a compile against an unresolved group does
  // nothing, leaving the level drawn from its surface properties).
  gmShadowManager* shadows = gmShadowManager::s_instance;
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  // A non-null group implies a non-null tree, which is why the shadow capture below can test the
  // group alone before it uses the tree.
  gxTextureGroup* group = tree != nullptr ? tree->GetTextureGroup(gmManagedNodeType_StaticScene) : nullptr;
  gxTextureGroupRegion* region = tree != nullptr ? tree->GetTextureRegion(gmManagedNodeType_StaticScene) : nullptr;
  gmTextureGroupUtil::AddTexturesToTextureGroup(this, gmManagedNodeType_StaticScene, true, kStaticDisplayList);
  if (shadows != nullptr && group != nullptr && !tree->IsTextureGroupResolved(gmManagedNodeType_StaticScene))
    shadows->CaptureTextures(group);
  // The vegetation's promoted meshes, sprites and undergrowth, its grass and its tree shadows' textures (these
  // with the level's group, before it is resolved).
  gmEcosystemManager* ecosystem = gmEcosystemManager::s_instance;
  if (ecosystem != nullptr) ecosystem->CaptureTextures(group);
  if (tree != nullptr) tree->ResolveTextureGroup(gmManagedNodeType_StaticScene);
  gmTextureGroupUtil::CompileStateBlocks(this, gmManagedNodeType_StaticScene, true, kStaticDisplayList);
  if (gmDetailTextureManager::s_instance != nullptr)
    gmDetailTextureManager::s_instance->CompileStateBlocks(group, region);
  if (shadows != nullptr && group != nullptr) shadows->CompileStateBlocks(group, region);
  if (ecosystem != nullptr) ecosystem->CompileStateBlocks(group, region);
  // Translucent is listed twice, since display lists 21 and 22 share one texture group. For that
  // reason the textures of all three passes are added first, then each group is resolved once, and
  // only then are the passes compiled.
  const struct {
    gmManagedNodeType type;
    int displayList;
  } translucent[] = {{gmManagedNodeType_Translucent, kTranslucentDisplayList},
                     {gmManagedNodeType_TranslucentWithFog, kTranslucentWithFogDisplayList},
                     {gmManagedNodeType_Translucent, kTranslucentSecondDisplayList}};
  for (const auto& pass : translucent)
    gmTextureGroupUtil::AddTexturesToTextureGroup(this, pass.type, true, pass.displayList);
  if (tree != nullptr) {
    tree->ResolveTextureGroup(gmManagedNodeType_Translucent);
    tree->ResolveTextureGroup(gmManagedNodeType_TranslucentWithFog);
  }
  for (const auto& pass : translucent) gmTextureGroupUtil::CompileStateBlocks(this, pass.type, true, pass.displayList);
  if (m_joinGraphAndMesh) {
    // The root is the parent of the occlusion map node, or failing that the node with the fallback
    // name. If neither is found the root stays null, no geometry is joined, and later Suspend and
    // Resume calls do nothing.
    gxSceneNode* root = nullptr;
    if (gxSceneNode* map = FindNode(kOcclusionMap, &SameName)) root = map->GetParent();
    if (root == nullptr) root = FindNode(kStaticSceneFallback, &SameName);
    m_StaticSceneRoot = root;
    if (root != nullptr) {
      gmMeshContainer container;
      container.ScanScene(root);
      container.JoinScene(GetMeshContainerName().c_str());
    }
  }
  m_joinGraphAndMesh = false;
}

// The two parts are joined without a separator, so the directory name has to bring its own: "ep1/"
// gives "ep1/geometry/geometry". Episode data must exist when this is called.
qorString gmLevelModel::GetMeshContainerName() {
  return qorString(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName()) + gmLevelModelImpl::kMeshContainer;
}

// Scans the static scene into a container and then prunes it. The container is kept, as it is what
// Resume grafts back onto, and its presence also marks the level as suspended, so a second call
// does nothing.
void gmLevelModel::Suspend() {
  if (m_StaticSceneRoot == nullptr || m_suspendedContainer != nullptr) return;
  m_suspendedContainer = new gmMeshContainer;
  m_suspendedContainer->ScanScene(m_StaticSceneRoot);
  m_suspendedContainer->PruneScene();
}

// Grafts from the same mesh container name that the join used, so the current episode must be the
// one the level was loaded for. Dropping the container afterwards allows the next Suspend.
void gmLevelModel::Resume() {
  if (m_StaticSceneRoot == nullptr || m_suspendedContainer == nullptr) return;
  m_suspendedContainer->GraftScene(GetMeshContainerName().c_str());
  delete m_suspendedContainer;
  m_suspendedContainer = nullptr;
}

void gmLevelModel::FixUpLevelModel(gxSceneNode*) {}
