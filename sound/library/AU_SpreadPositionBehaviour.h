// One channel of a wide stereo source: the inner behaviour's point moved sideways (to the listener's left
// or right) by the width.
#pragma once
#include "sound/library/AU_ChainedPositionBehaviour.h"

enum auSpreadChannel { auSpreadChannel_Left = 0, auSpreadChannel_Right = 1, auSpreadChannel_Centre = 2 };

class auSpreadPositionBehaviour : public auChainedPositionBehaviour {
 public:
  auSpreadPositionBehaviour(auPositionBehaviour* inner, float width, auSpreadChannel channel)
      : auChainedPositionBehaviour(inner), m_width(width), m_channel(channel) {}

  mlVector3D CalculatePosition() const override;

 private:
  float m_width;
  auSpreadChannel m_channel;
};
