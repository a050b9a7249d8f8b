// One limb of a model's dismemberment description: its type, its node in the actor, and where its centre of
// mass lies (a node, nothing, or the bounding sphere of its geometry).
#pragma once
#include "game/weapons/dismember/GM_LimbType.h"

#include <cstdint>

class gmLimbNode_Template {
 public:
  static constexpr std::int16_t c_Invalid = -1;
  static constexpr std::int16_t c_Nothing = -10;
  static constexpr std::int16_t c_BoundingVolume = -20;

  std::int32_t limbType = LimbType_Count;
  std::int16_t node = c_Invalid;
  std::int16_t centre = c_Invalid;
};
