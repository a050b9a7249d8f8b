/*
 * Turns depth writes and the device's state-block mode off before its subtree draws and undoes
 * both afterwards, in reverse order. The depth option is simply reset, but the old state-block
 * mode is kept in the node.
 */
#include "game/render/scenes/GM_MasterEffectGroupSwitcher.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gmMasterEffectGroupSwitcher::gmMasterEffectGroupSwitcher() {
  SetName("MasterEffectGroupSwitcher");
}

void gmMasterEffectGroupSwitcher::PreRenderTree() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmMasterEffectGroupSwitcher::PreRenderTree");
  // There is one saved value per node, so each PreRenderTree needs its PostRenderTree before the
  // next one, or the saved mode is overwritten.
  m_savedStateBlockMode = device.GetRenderState(gxRenderState_StateBlockMode);
  device.SetRenderState(gxRenderState_StateBlockMode, 0);
}

void gmMasterEffectGroupSwitcher::PostRenderTree() {
  gxInternal_GetRenderDevice("gmMasterEffectGroupSwitcher::PostRenderTree")
      .SetRenderState(gxRenderState_StateBlockMode, m_savedStateBlockMode);
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
