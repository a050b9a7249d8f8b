/*
 * Passes a node's PreRender and PostRender on to its members, both in the order of Add, so the
 * brackets are not nested in reverse.
 */
#include "graphics/scene/GX_SceneNodeRenderBehaviourGroup.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

gxSceneNodeRenderBehaviourGroup::~gxSceneNodeRenderBehaviourGroup() {
  for (int i = 0; i < m_count; ++i) {
    // Reads the owner of each member, so even those it leaves alone must still be alive here.
    if (m_members[i]->GetOwner() == GetOwner()) delete m_members[i];
  }
}

void gxSceneNodeRenderBehaviourGroup::PreRender() {
  for (int i = 0; i < m_count; ++i) m_members[i]->PreRender();
}

void gxSceneNodeRenderBehaviourGroup::PostRender() {
  for (int i = 0; i < m_count; ++i) m_members[i]->PostRender();
}

void gxSceneNodeRenderBehaviourGroup::Add(gxSceneNodeRenderBehaviour* behaviour) {
  if (m_count >= kCapacity) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxSceneNodeRenderBehaviourGroup: a group holds at most %d behaviours\n", kCapacity));
    qorFatalErrorMinimal();
  }
  m_members[m_count++] = behaviour;
}
