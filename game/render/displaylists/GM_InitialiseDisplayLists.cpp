/*
 * Places the nodes of a model in display lists in one depth-first walk. If an index is given, the
 * whole tree is stamped with it first and the walk then overrides single nodes, so the two steps
 * can't be swapped. Mesh surfaces are examined only when nodes keep their own indices, while sky
 * nodes and effect groups are handled either way. The walk remembers the last sky container, which
 * goes to the scene tree manager only once the walk is over.
 */
#include "game/render/displaylists/GM_InitialiseDisplayLists.h"

#include "game/render/displaylists/GM_DepthWriteClearBehaviour.h"
#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/renderstates/GM_RenderStateUtil.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/displaylists/GM_SelectiveTranslucentElementBehaviour.h"
#include "game/render/scenes/GM_SkyContainer.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorApplyDisplayListIndex.h"
#include "graphics/scene/GX_VisitorForEachNodeInTreeWithInstances.h"

#include <strings.h>

namespace {

constexpr int kAlphaThresholdCategory = 11;
constexpr int kTranslucentCategory = 21;
constexpr unsigned int kFoggedTranslucentFlag = 0x1000000;

// Every node of the subtree, the trees of instanced prototypes included.
void SetIndexOfTree(gxSceneNode& node, int index) {
  gxVisitor_ForEachNodeInTreeWithInstances(gxVisitor_ApplyDisplayListIndex(index)).Visit(node);
}

// Surface properties win. Without them the mode comes from the element's render state block
// through the manager, and an element with neither counts as mode 0.
int PixelBlendOf(const gxMeshElement& element) {
  if (const gxSurfaceProperties* properties = element.GetSurfaceProperties()) {
    // A 5-bit signed field.
    const int field = properties->GetRenderStateGroup(0).GetPixelBlend() & 0x1F;
    // Bit 4 is the sign: a field of 31 gives 31 - 32 = -1, while 10 stays 10.
    return (field & 0x10) ? field - 32 : field;
  }
  void* block = element.GetCurrentRenderStateBlock();
  if (!block) return 0;
  gmRenderStateManager* manager = gmRenderStateManager::GetInstance();
  return manager ? manager->RenderStateBlock_GetPixelBlend(block) : 0;
}

// A mesh without translucent elements is left alone. One that also has alpha-threshold elements,
// or may not use the sorted lists, keeps its index and is offered the per-element behaviour;
// otherwise the whole mesh moves, opaque elements included.
void SortMesh(gxMeshSurface& mesh, bool translucencyToSortedLists) {
  bool translucent = false;
  bool alphaThreshold = false;
  for (int i = 0; i < mesh.GetElementCount(); ++i) {
    const int category = gmGetPixelBlendProperties(PixelBlendOf(mesh.GetElement(i))).category;
    translucent |= category == kTranslucentCategory;
    alphaThreshold |= category == kAlphaThresholdCategory;
  }
  if (!translucent) return;
  if (alphaThreshold || !translucencyToSortedLists)
    gmSelectiveTranslucentElementBehaviour::AttachToNode(mesh);
  else
    mesh.SetDisplayListIndex((mesh.GetFlags() & kFoggedTranslucentFlag) ? gmDisplayListIndex_TranslucentWithFog
                                                                          : gmDisplayListIndex_Translucent);
}

struct Walk {
  int index;
  bool translucencyToSortedLists;
  gxSceneNode* lastSky = nullptr;

  void Visit(gxSceneNode& node) {
    if (strcasecmp(node.GetName(), "L0_sky") == 0 && node.GetParent()) {
      auto* container = new gmSkyContainer;
      // The parent is read before the node moves, because SetParent replaces it.
      gxSceneNode* parent = node.GetParent();
      node.SetParent(container, gxSceneNode::kLastChild);
      container->SetParent(parent, 0);
      SetIndexOfTree(*container, gmDisplayListIndex_Sky);
      lastSky = container;
      // The sky's children are not walked, so an effect group among them keeps the sky index.
      return;
    }
    if (node.GetFlags() & gxSceneNode::kNodeMeshSurface) {
      if (index == gmDisplayListIndex_KeepNodeIndices)
        if (auto* mesh = dynamic_cast<gxMeshSurface*>(&node)) SortMesh(*mesh, translucencyToSortedLists);
    } else if (dynamic_cast<gxxEffectGroup*>(&node)) {
      node.SetRenderBehaviour(new gmDepthWriteClearBehaviour, kBehaviourBound);
      node.SetDisplayListIndex(gmDisplayListIndex_Translucent);
    }
    for (gxSceneNode* child = node.GetFirstChild(); child;) {
      // The next sibling is fetched before the visit, because a sky node leaves this parent for
      // its new container during it.
      gxSceneNode* next = node.GetNextChild(child);
      Visit(*child);
      child = next;
    }
  }
};

}  // namespace

void gmInitialiseDisplayLists(gxSceneNode& root, int displayList, bool translucencyToSortedLists) {
  if (displayList != gmDisplayListIndex_KeepNodeIndices) SetIndexOfTree(root, displayList);
  Walk walk{displayList, translucencyToSortedLists};
  walk.Visit(root);
  if (walk.lastSky)
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) tree->AttachNode(walk.lastSky, gmManagedNodeType_Sky);
}
