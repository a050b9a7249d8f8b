// The robot falling: entered when the ground goes or is too steep, and from a jump on its way down; it falls
// with twice the character's gravity (eased in by the air states' blend).
#pragma once
#include "game/player/states/GM_MorphonStateFallBase.h"

class gmMorphonStateFall : public gmMorphonStateFallBase {
 public:
  static constexpr const char* c_name = "Fall";

  explicit gmMorphonStateFall(gmMorphonData* data);

 protected:
  void DoStart(gmMorphonData& data) override;
};
