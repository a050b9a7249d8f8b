#include "game/player/GM_GizmiteShieldEffectBlock.h"

gmGizmiteShieldEffectBlock& gmGizmiteShieldEffectBlock::Get() {
  static gmGizmiteShieldEffectBlock block;
  return block;
}
