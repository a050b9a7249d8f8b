/*
 * Keeps depth writes off for the span of one node's draw, working through the regulated
 * render-state environment; both hooks do nothing when that environment does not exist.
 */
#include "game/render/displaylists/GM_DepthWriteClearBehaviour.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"

void gmDepthWriteClearBehaviour::PreRender() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
}

void gmDepthWriteClearBehaviour::PostRender() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
