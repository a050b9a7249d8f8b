/*
 * Rendering it resets the depth-write option; the call is noted first, so it is recorded even
 * without an environment.
 */
#include "game/flow/GM_ReenableDepthWrite.h"

#include "game/flow/GM_CallRecord.h"
#include "game/render/GM_RegulatedRenderStateEnvironment.h"

void gmReenableDepthWrite::Render() {
  gmCallRecord::Note("gmRegulatedRenderStateEnvironment::ResetRenderOption 1");
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
