/*
 * Keeps a tree of instance paths so that one placement node, reached through several scene node
 * instances, has a separate effect instance for each path. Set-up runs from SceneSetupStart
 * through nested InstanceSetupStart and InstanceSetupEnd calls, with CreateInstance adding tree
 * entries as needed. Each cull walks the same tree: SceneCullStart hides all effects,
 * InstanceCullStart and InstanceCullEnd follow the path, PostCull places and shows the effects it
 * reaches, and SceneCullEnd updates the components. The ID stack is shared by both phases, so they
 * must not overlap.
 */
#include "game/effects/worldplaced/GM_WorldPlacedEffectNode.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/worldplaced/GM_DDE_MeshCullBehaviour_Simple.h"
#include "game/effects/worldplaced/GM_DDE_MeshRenderBehaviour.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstance.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstanceVisitor.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeCullBehaviour.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeID.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_SurfaceProperties.h"

std::vector<gmWorldPlacedEffectNodeID*> gmWorldPlacedEffectNode::s_currentIDStack;
std::vector<gxSceneNodeInstance*> gmWorldPlacedEffectNode::s_currentInstanceStack;
gmWorldPlacedEffectNodeID* gmWorldPlacedEffectNode::s_root = nullptr;
int gmWorldPlacedEffectNode::s_idCount = 0;

namespace {

// Whether the element blends: its surface's stage-0 pixel blend, or else its state block's.
bool ElementBlends(const gxMeshElement& element) {
  // Surface properties settle the matter when present: a blend of 0 there returns false without a
  // look at the state block.
  if (const gxSurfaceProperties* properties = element.GetSurfaceProperties())
    return properties->GetRenderStateGroup(0).GetPixelBlend() != 0;
  const void* block = element.GetCurrentRenderStateBlock();
  return block != nullptr && gxRenderStateBlockUtility::GetPixelBlend(block) != 0;
}

// The mesh behaviours of one mesh surface; a mesh with a blended element draws without depth writes.
// The placement's own node keeps its mesh cull behaviour inside its placement cull behaviour.
void VisitMesh(gxMeshSurface& mesh, gmWorldPlacedEffectNodeCullBehaviour& placement, const gxSceneNode* placed) {
  auto* render = new gmDDE_MeshRenderBehaviour;
  mesh.SetRenderBehaviour(render, kBehaviourBound);
  if (&mesh == placed)
    placement.SetMeshCullBehaviour(new gmDDE_MeshCullBehaviour_Simple);
  else
    mesh.SetCullBehaviour(new gmDDE_MeshCullBehaviour_Simple, kBehaviourBound);
  for (int i = 0; i < mesh.GetElementCount(); ++i) {
    if (ElementBlends(mesh.GetElement(i))) {
      // Depth writing is one switch for the whole mesh, so the first blended element decides and
      // the rest need no check.
      render->depthWrite = false;
      break;
    }
  }
}

class SetVisible : public gmWorldPlacedEffectInstanceVisitor {
 public:
  explicit SetVisible(bool visible) : m_visible(visible) {}
  void Visit(gmWorldPlacedEffectInstance* instance) const override {
    if (gmDataDrivenEffectInstance* effect = instance->GetEffectInstance()) effect->SetVisible(m_visible);
  }

 private:
  bool m_visible;
};

class SetComponentsVisible : public gmWorldPlacedEffectInstanceVisitor {
 public:
  void Visit(gmWorldPlacedEffectInstance* instance) const override {
    if (gmDataDrivenEffectInstance* effect = instance->GetEffectInstance()) effect->SetComponentsVisible();
  }
};

}  // namespace

gmWorldPlacedEffectNode::gmWorldPlacedEffectNode(gxSceneNode* sceneNode, gmWorldPlacedEffectHandle* effect)
    : m_sceneNode(sceneNode), m_cullBehaviour(new gmWorldPlacedEffectNodeCullBehaviour(this)), m_effect(effect) {
  m_sceneNode->SetCullBehaviour(m_cullBehaviour, kBehaviourBound);
  // The earlier state has to be read before the flag is forced on, since PostCull uses it to
  // answer kCullHidden for a node that was not renderable.
  m_wasVisible = (m_sceneNode->GetFlags() & gxSceneNode::kNodeRenderable) != 0;
  m_sceneNode->SetFlags(m_sceneNode->GetFlags() | gxSceneNode::kNodeRenderable);
  for (gxSceneNode* node = sceneNode; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(sceneNode, node, false))
    if (auto* mesh = dynamic_cast<gxMeshSurface*>(node)) VisitMesh(*mesh, *m_cullBehaviour, m_sceneNode);
}

gmWorldPlacedEffectNode::~gmWorldPlacedEffectNode() {
  // A cull behaviour that someone else has put on the node since then is left in place.
  if (m_sceneNode->GetCullBehaviour() == m_cullBehaviour) m_sceneNode->SetCullBehaviour(nullptr, kBehaviourBound);
}

gmWorldPlacedEffectInstance* gmWorldPlacedEffectNode::CreateInstance() {
  auto* instance = new gmWorldPlacedEffectInstance(this);
  // Path entries are made only now, so instances without a placement below them never enter the
  // tree. With A and B pending under the root, the tree gains root, A, B, the ID stack ends at B,
  // and the new effect instance is stored there.
  for (gxSceneNodeInstance* pending : s_currentInstanceStack) {
    auto* id = new gmWorldPlacedEffectNodeID(pending);
    s_currentIDStack.back()->GetChildren().push_back(id);
    s_currentIDStack.push_back(id);
    ++s_idCount;
  }
  // The pending instances are now on the ID stack; left here as well, they would be added a second
  // time by the next placement on this path.
  s_currentInstanceStack.clear();
  s_currentIDStack.back()->GetInstances().push_back(instance);
  return instance;
}

int gmWorldPlacedEffectNode::PostCull(int result) {
  gmWorldPlacedEffectInstance* instance = nullptr;
  if (!s_currentIDStack.empty()) {
    for (gmWorldPlacedEffectInstance* candidate : s_currentIDStack.back()->GetInstances()) {
      // Several placement nodes can share one path, so the entry's instances are told apart by
      // their owner.
      if (candidate->GetOwner() == this) {
        instance = candidate;
        break;
      }
    }
  }
  // A cull under an instance path that set-up never met places nothing.
  if (instance != nullptr && result == gxSceneNodeCullBehaviour::kCullVisible) {
    mlVector3D position(0.0f, 0.0f, 0.0f);
    mlQuaternion orientation = mlQuaternionIdentity;
    // Starting from zero and the identity in the node's own space, each step carries the transform
    // into the parent's space, so the order must run from the node up to its root.
    for (const gxSceneNode* node = m_sceneNode; node != nullptr; node = node->GetParent()) {
      gxSceneUtil::TransformPoint_IfNecessary(position, node);
      gxSceneUtil::CombineQuaternion_IfNecessary(orientation, node);
    }
    // The walk then goes on outwards through the instances on the path, innermost first. Level 0
    // is the root entry, which has no instance: a stack of three visits levels 2 and 1.
    for (std::size_t level = s_currentIDStack.size(); level-- > 1;) {
      for (const gxSceneNode* node = s_currentIDStack[level]->GetInstance(); node != nullptr; node = node->GetParent()) {
        gxSceneUtil::TransformPoint_IfNecessary(position, node);
        gxSceneUtil::CombineQuaternion_IfNecessary(orientation, node);
      }
    }
    if (mlVector3D* p = instance->GetPosition()) *p = position;
    if (mlQuaternion* q = instance->GetOrientation()) *q = orientation;
    if (gmDataDrivenEffectInstance* effect = instance->GetEffectInstance()) effect->SetVisible(true);
    instance->InstancePostCull();
  }
  // This answer does not depend on whether an effect instance was found or placed.
  return m_wasVisible ? gxSceneNodeCullBehaviour::kCullNoChange : gxSceneNodeCullBehaviour::kCullHidden;
}

void gmWorldPlacedEffectNode::SceneSetupStart() {
  // Dropping the old tree first allows set-up to run again for another scene.
  Shutdown();
  s_root = new gmWorldPlacedEffectNodeID(nullptr);
  s_currentIDStack.assign(1, s_root);
  s_currentInstanceStack.clear();
  s_idCount = 1;
}

void gmWorldPlacedEffectNode::InstanceSetupStart(gxSceneNodeInstance* instance) {
  s_currentInstanceStack.push_back(instance);
}

void gmWorldPlacedEffectNode::InstanceSetupEnd() {
  // Pending instances are always newer than the entries on the ID stack, so they are closed first.
  // If CreateInstance has turned the innermost one into an entry, that entry is popped instead,
  // and the root is never removed.
  if (!s_currentInstanceStack.empty()) {
    s_currentInstanceStack.pop_back();
  } else if (s_currentIDStack.size() > 1) {
    s_currentIDStack.pop_back();
  }
}

void gmWorldPlacedEffectNode::SceneCullStart() {
  s_idCount = s_root != nullptr ? 1 : 0;
  // Starting each cull from the root alone discards whatever path the previous walk or set-up left
  // on the stack.
  if (s_root != nullptr) s_currentIDStack.assign(1, s_root);
  // Everything is hidden up front and PostCull shows again what it reaches, so a placement that is
  // not culled visible in this pass stays hidden.
  ForEachInstance(SetVisible(false));
}

void gmWorldPlacedEffectNode::SceneCullEnd() {
  ForEachInstance(SetComponentsVisible());
}

void gmWorldPlacedEffectNode::InstanceCullStart(gxSceneNodeInstance* instance) {
  if (s_currentIDStack.empty()) return;
  // An instance that has no entry pushes nothing, which is why InstanceCullEnd compares the top
  // entry's instance before it pops.
  if (gmWorldPlacedEffectNodeID* child = s_currentIDStack.back()->FindChild(instance)) s_currentIDStack.push_back(child);
}

void gmWorldPlacedEffectNode::InstanceCullEnd(gxSceneNodeInstance* instance) {
  if (s_currentIDStack.size() > 1 && s_currentIDStack.back()->GetInstance() == instance) s_currentIDStack.pop_back();
}

void gmWorldPlacedEffectNode::ForEachInstance(const gmWorldPlacedEffectInstanceVisitor& visitor) {
  if (s_root != nullptr) s_root->ForEachInstance(visitor);
}

void gmWorldPlacedEffectNode::Shutdown() {
  delete s_root;
  s_root = nullptr;
  // Both stacks are emptied along with the tree, as the ID stack points at its entries and would
  // otherwise keep dangling pointers.
  s_currentIDStack.clear();
  s_currentInstanceStack.clear();
  s_idCount = 0;
}
