#include "game/flow/GM_ReenableDepthWrite.h"

#include "game/flow/GM_CallRecord.h"

void gmReenableDepthWrite::Render() {
  gmCallRecord::Note("gmRegulatedRenderStateEnvironment::ResetRenderOption 1");
}
