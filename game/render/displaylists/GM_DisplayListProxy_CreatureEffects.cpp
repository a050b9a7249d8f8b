/*
 * Presents one phase of a shared list as a display list of its own. Every operation is passed on
 * with the stored phase number, so entries live in the shared list and this object holds only a
 * pointer, which must stay valid while it is in use. With a null pointer all calls do nothing and
 * the count is 0.
 */
#include "game/render/displaylists/GM_DisplayListProxy_CreatureEffects.h"

#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"

void gmDisplayListProxy_CreatureEffects::Clear() {
  if (m_shared) m_shared->ClearPhase(m_phase);
}

void gmDisplayListProxy_CreatureEffects::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera,
                                             unsigned int clipFlags) {
  if (m_shared) m_shared->AddToPhase(m_phase, node, modelToCamera, clipFlags);
}

int gmDisplayListProxy_CreatureEffects::GetNodeCount() const {
  return m_shared ? m_shared->GetPhaseNodeCount(m_phase) : 0;
}

void gmDisplayListProxy_CreatureEffects::Render() {
  // An empty phase skips the hooks too, which spares a needless context switch.
  if (!m_shared || m_shared->GetPhaseNodeCount(m_phase) < 1) return;
  gxDisplayListRenderBehaviour* behaviour = GetRenderBehaviour();
  if (behaviour) behaviour->PreRender();
  m_shared->RenderPhase(m_phase);
  if (behaviour) behaviour->PostRender();
}

void gmDisplayListProxy_CreatureEffects::Reserve(int count) {
  if (m_shared) m_shared->ReservePhase(m_phase, count);
}

void gmDisplayListProxy_CreatureEffects::Release() {
  if (m_shared) m_shared->ReleasePhase(m_phase);
}
