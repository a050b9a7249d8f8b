#include "game/flow/GM_ReenableDepthWrite.h"

#include "game/render/GM_RegulatedRenderStateEnvironment.h"

void gmReenableDepthWrite::Render() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
