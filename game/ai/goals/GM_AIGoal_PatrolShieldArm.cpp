/*
 * Draws one starting radius for a wander, far or near, and rescales it after each refused try
 * until a spot is accepted or the radius passes its limit.
 */
#include "game/ai/goals/GM_AIGoal_PatrolShieldArm.h"

void gmAIGoal_PatrolShieldArm::WanderPosition(mlVector3D& position) {
  const float u = Uniform(0.0f, 1.0f);
  float radius = 0.0f;
  float factor = 0.0f;
  if (u < farWanderChance) {
    farWanderChance *= c_farChanceKept;
    radius = Uniform(c_farShortest, c_farLongest);
    factor = c_shrink;
  } else {
    // A near pick raises the chance of a far one: 0.5 becomes 1 - 0.68 * 0.5 = 0.66.
    farWanderChance = 1.0f - c_nearChanceKept * (1.0f - farWanderChance);
    radius = Uniform(c_nearShortest, c_nearLongest);
    factor = c_grow;
  }
  for (;;) {
    const bool accepted = TryWander(position, radius);
    radius *= factor;
    if (accepted) return;
    if (factor > 1.0f ? !(radius < c_farLongest) : !(radius > c_nearShortest)) return;
  }
}
