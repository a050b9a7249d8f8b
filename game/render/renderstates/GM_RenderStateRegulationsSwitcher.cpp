/*
 * Pushes a copy of its regulations on the environment before its subtree draws and pops them
 * afterwards. The pop names no regulations, so pushes and pops must stay strictly nested, and the
 * environment must exist at both calls or at neither.
 */
#include "game/render/renderstates/GM_RenderStateRegulationsSwitcher.h"

gmRenderStateRegulationsSwitcher::gmRenderStateRegulationsSwitcher(const gmRenderStateRegulations& regulations)
    : m_regulations(regulations) {
  SetDisplayListIndex(kDisplayListIndex);
}

void gmRenderStateRegulationsSwitcher::PreRenderTree() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->PushRegulations(m_regulations);
}

void gmRenderStateRegulationsSwitcher::PostRenderTree() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->PopRegulations();
}
