// Turning a body a tenth of the way towards a target each frame, as the crouch and the shield do.
#pragma once

class gmActorBase;
class gmPositionable;

class gmActionFacing {
 public:
  static constexpr float c_turnShare = 0.1f;
  // The node's orientation moves a tenth of the way to the heading from the node to the target.
  static void TurnNodeTowards(gmActorBase* actor, const gmPositionable* target);
};
