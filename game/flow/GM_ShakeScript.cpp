/*
 * Hands out one shake script per view and notes the shakes added to it, with the view, the
 * amplitude and the preset's name.
 */
#include "game/flow/GM_ShakeScript.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_CameraShakeParameters.h"
#include "game/flow/GM_ViewManager.h"

gmShakeScript* gmShakeScript::GetViewShakeScript(int view) {
  // Made on the first call. The list must have one entry per view, since the class has no default
  // constructor to fill a gap.
  static gmShakeScript scripts[gmViewManager::c_maxViews] = {gmShakeScript(0), gmShakeScript(1)};
  return view >= 0 && view < gmViewManager::c_maxViews ? &scripts[view] : nullptr;
}

void gmShakeScript::AddShake(const mlVector3D& amplitude, const gmCameraShakeParameters& parameters) {
  // Presets are told apart by address, so a copy of one is noted as "other".
  const char* preset = &parameters == &gmCameraShakeParameters_HighFrequencyShake  ? "HighFrequencyShake"
                       : &parameters == &gmCameraShakeParameters_LowFrequencyShake ? "LowFrequencyShake"
                       : &parameters == &gmCameraShakeParameters_HighFrequencyPositionShake
                           ? "HighFrequencyPositionShake"
                           : "other";
  gmCallRecord::Note(qorInternal::FormatDebugString("gmShakeScript::AddShake view %d (%g, %g, %g) %s", m_view,
                                                    amplitude.x, amplitude.y, amplitude.z, preset));
}
