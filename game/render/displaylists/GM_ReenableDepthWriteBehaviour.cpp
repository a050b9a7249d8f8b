/*
 * Sets regulated depth writes to a shared global value after a node has drawn, instead of
 * resetting the option.
 */
#include "game/render/displaylists/GM_ReenableDepthWriteBehaviour.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"

bool g_gmBaseDepthWriteOption = true;

void gmReenableDepthWriteBehaviour::PostRender() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, g_gmBaseDepthWriteOption);
}
