/*
 * Forwards a phase's entries, count and drawing to the shared creature list. Adding ignores the
 * phase, so entries filed through any proxy land in the one list and are drawn by the proxy of
 * phase 1. Clear does nothing here: the shared list must be emptied directly.
 */
#include "game/render/GM_DisplayList_CreatureEffectsProxy.h"

#include "game/render/GM_DisplayList_CreatureEffects.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"

void gmDisplayList_CreatureEffectsProxy::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera,
                                             unsigned int clipFlags) {
  // Without a shared list the entry is dropped.
  if (m_shared) m_shared->Add(node, modelToCamera, clipFlags);
}

int gmDisplayList_CreatureEffectsProxy::GetNodeCount() const {
  return m_shared ? m_shared->GetPhaseNodeCount(m_phase) : 0;
}

void gmDisplayList_CreatureEffectsProxy::Render() {
  if (!gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender]) return;
  if (!m_shared) return;
  gxDisplayListRenderBehaviour* behaviour = GetRenderBehaviour();
  if (behaviour) behaviour->PreRender();
  m_shared->RenderPhase(m_phase);
  if (behaviour) behaviour->PostRender();
}
