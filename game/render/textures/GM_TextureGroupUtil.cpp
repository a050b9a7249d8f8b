/*
 * Walks a scene subtree through nested visitors, either to collect the textures of its meshes into
 * a texture group or to run the scene optimiser over its nodes while the group's region is open
 * for compiling. Both jobs go through ForFilteredNodes, which picks nodes by display list. The
 * by-type forms look up group and region in the scene tree manager and then call the direct forms.
 * For one type the textures have to be added before its group is resolved and the state blocks
 * compiled after, since each by-type form returns early on the wrong side of that point.
 */
#include "game/render/textures/GM_TextureGroupUtil.h"

#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_Visitor.h"
#include "graphics/scene/GX_VisitorAliases.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTreeWithInstances.h"

#include <vector>

int gmTextureGroupUtil::s_addCount = 0;
int gmTextureGroupUtil::s_compileCount = 0;

namespace {

constexpr unsigned int kCompileStateBlocks = 0x200;
constexpr unsigned int kFreeSurfaceProperties = 0x20000;

// Passes on the nodes of one display list (every node for the index that takes all).
class FilterByDisplayList : public gxVisitor_SceneNode {
 public:
  FilterByDisplayList(const gxVisitor_SceneNode& inner, int displayList) : m_inner(inner), m_displayList(displayList) {}
  void Visit(gxSceneNode& node) const override {
    if (m_displayList == gmTextureGroupUtil::kEveryDisplayList || node.GetDisplayListIndex() == m_displayList)
      m_inner.Visit(node);
  }

 private:
  // Held by reference, so the wrapped visitor has to outlive the walk. The callers below pass
  // locals or a temporary that lasts until the call returns.
  const gxVisitor_SceneNode& m_inner;
  int m_displayList;
};

// Both textures of the element's surface properties into the group (an element without them has none).
class AddTexturesToGroup : public gxVisitor_MeshElement {
 public:
  explicit AddTexturesToGroup(gxTextureGroup* group) : m_group(group) {}
  void Visit(gxMeshElement& element, gxMeshSurface&) const override {
    const gxSurfaceProperties* properties = element.GetSurfaceProperties();
    if (!properties) return;
    for (int stage = 0; stage < 2; ++stage)
      if (gxTexture* texture = properties->GetTexture(stage)) m_group->AddTexture(texture);
  }

 private:
  gxTextureGroup* m_group;
};

class ApplyOptimiser : public gxVisitor_SceneNode {
 public:
  explicit ApplyOptimiser(unsigned int flags) : m_flags(flags) {}
  // Optimise is handed one node at a time; the walk in ForFilteredNodes supplies the rest of the
  // tree.
  void Visit(gxSceneNode& node) const override { gxSceneOptimiser::Optimise(&node, m_flags, nullptr); }

 private:
  unsigned int m_flags;
};

// The filtered nodes of the subtree, instanced prototypes' trees included.
void ForFilteredNodes(gxSceneNode* root, int displayList, const gxVisitor_SceneNode& visitor) {
  // The filter sits inside the walk, so it decides which nodes are visited but does not prune: a
  // node of another display list is skipped while its children are still reached.
  const FilterByDisplayList filter(visitor, displayList);
  const gxVisitor_ForEachNodeInTreeWithInstances walk(filter);
  gxVisitorAliases::ForSceneNode(root, walk);
}

// The prototypes instanced in the subtree and, in turn, in their trees, each once, in the order first met.
void GatherPrototypes(gxSceneNode& node, std::vector<gxSceneNodePrototype*>& set) {
  if (auto* instance = dynamic_cast<gxSceneNodeInstance*>(&node)) {
    gxSceneNodePrototype* prototype = instance->GetPrototype();
    bool known = false;
    for (gxSceneNodePrototype* p : set) known = known || p == prototype;
    if (prototype && !known) {
      // Recorded before descending, so a prototype met again inside its own tree counts as known
      // and the recursion ends.
      set.push_back(prototype);
      if (prototype->GetRoot()) GatherPrototypes(*prototype->GetRoot(), set);
    }
  }
  for (gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) GatherPrototypes(*child, set);
}

}  // namespace

void gmTextureGroupUtil::CompileStateBlocks(gxSceneNode* root, gxTextureGroup* group, gxTextureGroupRegion* region,
                                            bool freeSurfaceProperties, int displayList) {
  // A null group is let through here and handed on to the region; the by-type form refuses one.
  if (!root || !region) return;
  // Must come before the region opens its compile, so that the blocks are compiled from the base
  // device state and not from whatever was drawn last.
  if (gmRenderStateManager* manager = gmRenderStateManager::GetInstance()) manager->ApplyBaseState();
  region->BeginStateBlockCompile(group);
  // With freeSurfaceProperties the flags come to 0x20200, without it to 0x200.
  const unsigned int flags = freeSurfaceProperties ? kCompileStateBlocks | kFreeSurfaceProperties : kCompileStateBlocks;
  ForFilteredNodes(root, displayList, ApplyOptimiser(flags));
  region->EndStateBlockCompile(nullptr);
}

void gmTextureGroupUtil::CompileStateBlocks(gxSceneNode* root, int type, bool freeSurfaceProperties, int displayList) {
  // Counted before the early returns, so calls that compile nothing are included.
  ++s_compileCount;
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  if (!tree) return;
  gxTextureGroup* group = tree->GetTextureGroup(type);
  gxTextureGroupRegion* region = tree->GetTextureRegion(type);
  if (!group || !region || !tree->IsTextureGroupResolved(type)) return;
  CompileStateBlocks(root, group, region, freeSurfaceProperties, displayList);
}

void gmTextureGroupUtil::AddTexturesToTextureGroup(gxSceneNode* root, gxTextureGroup* group, bool followPrototypes,
                                                   int displayList) {
  if (!root || !group) return;
  // The chain runs from the outside in: node to mesh surfaces, surface to elements, element to its
  // textures. Each visitor wraps the one before it.
  const AddTexturesToGroup add(group);
  const gxVisitor_ForEachElement elements(add);
  const gxVisitor_ForEachMeshSurface meshes(elements);
  ForFilteredNodes(root, displayList, meshes);
  if (!followPrototypes) return;
  std::vector<gxSceneNodePrototype*> prototypes;
  GatherPrototypes(*root, prototypes);
  // Passes false because GatherPrototypes has already collected the nested prototypes; following
  // them again here would only repeat walks.
  for (gxSceneNodePrototype* prototype : prototypes)
    if (gxSceneNode* node = prototype->GetRoot()) AddTexturesToTextureGroup(node, group, false, displayList);
}

void gmTextureGroupUtil::AddTexturesToTextureGroup(gxSceneNode* root, int type, bool followPrototypes,
                                                   int displayList) {
  ++s_addCount;
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  if (!tree) return;
  gxTextureGroup* group = tree->GetTextureGroup(type);
  if (!group || tree->IsTextureGroupResolved(type)) return;
  AddTexturesToTextureGroup(root, group, followPrototypes, displayList);
}
