/*
 * Carries a pooled trail node through one strike: taken and started, fed while the strike runs,
 * then ended before the pool gets it back.
 */
#include "game/enemies/commands/GM_MeleeTrail.h"

#include "game/enemies/commands/GM_MeleeHitData.h"

#include <algorithm>

namespace gmMeleeTrail {

Node* Take(Pool* pool) {
  Node* node = pool != nullptr ? pool->GetNewEffectInstance() : nullptr;
  if (node != nullptr) node->Start();
  return node;
}

void Feed(Node& node, const gmMeleeHitData& hit, const anAnimationActor* actor, float fraction) {
  gmMotionTrailParameters* trail = node.GetEffectParameters();
  hit.PlacePoint(actor, hit.trailStart, *trail->position);
  hit.PlacePoint(actor, hit.trailEnd, *trail->centerPosition);
  // A fraction of 0.25 gives 1.5, cut to 1; 0.75 gives 0.5; past the end of the strike it stays 0.
  trail->alphaMultiplier = gmFloatSlot(std::clamp(2.0f * (1.0f - fraction), 0.0f, 1.0f));
}

void Return(Node*& node, Pool* pool) {
  if (node == nullptr) return;
  node->End();
  if (pool != nullptr) pool->SetFreeInstance(node);
  node = nullptr;
}

}  // namespace gmMeleeTrail
