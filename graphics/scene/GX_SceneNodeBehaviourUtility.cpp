/*
 * Lets a node, which has a single slot for a render behaviour, carry several. The first one added
 * fills the slot, the next turns the slot into a group holding both, and later ones join that
 * group. Lookup tries the slot, then the group's members one level deep.
 */
#include "graphics/scene/GX_SceneNodeBehaviourUtility.h"

#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviourGroup.h"

#include <cstring>

namespace {

// Compares the names of the run-time types, so a class derived from `type` does not match.
bool IsOfType(const gxSceneNodeRenderBehaviour* behaviour, const std::type_info& type) {
  return std::strcmp(typeid(*behaviour).name(), type.name()) == 0;
}

}  // namespace

void gxSceneNodeBehaviourUtility::AddRenderBehaviour(gxSceneNode* node, gxSceneNodeRenderBehaviour* behaviour) {
  gxSceneNodeRenderBehaviour* current = node->GetRenderBehaviour();
  if (current == nullptr) {
    node->SetRenderBehaviour(behaviour, kBehaviourBound);
    return;
  }
  auto* group = dynamic_cast<gxSceneNodeRenderBehaviourGroup*>(current);
  if (group == nullptr) {
    // The single behaviour moves into a new group; unbound meanwhile so that installing the group does not
    // destroy it.
    gxSceneNode* previousOwner = current->GetOwner();
    current->Attach(nullptr);
    group = new gxSceneNodeRenderBehaviourGroup;
    node->SetRenderBehaviour(group, kBehaviourBound);
    // A behaviour that had no owner gets null back and stays unowned inside the group.
    current->Attach(previousOwner);
    group->Add(current);
  }
  group->Add(behaviour);
  behaviour->Attach(node);
}

gxSceneNodeRenderBehaviour* gxSceneNodeBehaviourUtility::FindRenderBehaviourOfType(const gxSceneNode* node,
                                                                                   const std::type_info& type) {
  gxSceneNodeRenderBehaviour* current = node->GetRenderBehaviour();
  if (current == nullptr) return nullptr;
  // Asking for the group's own class returns the group itself.
  if (IsOfType(current, type)) return current;
  auto* group = dynamic_cast<gxSceneNodeRenderBehaviourGroup*>(current);
  if (group == nullptr) return nullptr;
  for (int i = 0; i < group->GetCount(); ++i) {
    if (IsOfType(group->GetMember(i), type)) return group->GetMember(i);
  }
  return nullptr;
}
