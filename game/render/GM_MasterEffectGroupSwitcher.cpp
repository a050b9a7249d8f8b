/*
 * Names the scene node and otherwise leaves gxSceneNode's behaviour as it is.
 */
#include "game/render/GM_MasterEffectGroupSwitcher.h"

gmMasterEffectGroupSwitcher::gmMasterEffectGroupSwitcher() {
  SetName("MasterEffectGroupSwitcher");
}
