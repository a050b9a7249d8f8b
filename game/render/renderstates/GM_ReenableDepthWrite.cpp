/*
 * Asks the regulated environment, if there is one, to return depth writes to its current entry's
 * setting.
 */
#include "game/render/renderstates/GM_ReenableDepthWrite.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"

void gmReenableDepthWrite::Render() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
