/*
 * Holds the one shared block, built on the first call to Get.
 */
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"

gmGizmiteShieldEffectBlock& gmGizmiteShieldEffectBlock::Get() {
  static gmGizmiteShieldEffectBlock block;
  return block;
}
