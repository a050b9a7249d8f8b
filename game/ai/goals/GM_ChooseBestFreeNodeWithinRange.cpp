/*
 * Picks a snipe node by the place of its aim nodes, not its own: the node has only to be free and
 * in range, and a node without an aim node is passed over.
 */
#include "game/ai/goals/GM_ChooseBestFreeNodeWithinRange.h"

#include "game/actors/commands/GM_CommandNode.h"

#include <algorithm>

gmCommandNode* FirstAimNode(const gmCommandNode* node) {
  if (node == nullptr) return nullptr;
  for (int i = 0; i < node->GetNumLinks(); ++i)
    if (gmCommandNode* link = node->GetLinkN(i); link != nullptr && link->GetHintBits() == c_snipeAimNodeHint) return link;
  return nullptr;
}

gmCommandNode* ChooseBestFreeNodeWithinRange(const std::vector<gmCommandNode*>& nodes, const gmCommandNode* excluded,
                                             const mlVector3D& position, float rangeSquared) {
  gmCommandNode* best = nullptr;
  // Starting at the range makes it a limit for the score too: with rangeSquared 100, aim nodes at
  // 121 and 81 score 81 and pass, while a score of 100 does not.
  float bestScore = rangeSquared;
  for (gmCommandNode* node : nodes) {
    if (node == nullptr || node == excluded || node->CurrentlyAllocatedTo() != nullptr) continue;
    if ((node->GetPosition() - position).MagnitudeSquared() > rangeSquared) continue;
    const gmCommandNode* aim = FirstAimNode(node);
    if (aim == nullptr) continue;
    float score = (aim->GetPosition() - position).MagnitudeSquared();
    if (const gmCommandNode* second = FirstAimNode(aim))
      score = std::min(score, (second->GetPosition() - position).MagnitudeSquared());
    if (score < bestScore) {
      best = node;
      bestScore = score;
    }
  }
  return best;
}
