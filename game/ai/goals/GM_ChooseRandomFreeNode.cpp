/*
 * Goes round the list once from a random start, so the search ends even when no node is free.
 */
#include "game/ai/goals/GM_ChooseRandomFreeNode.h"

#include "game/actors/commands/GM_CommandNode.h"
#include "sound/game/GM_SoundRandom.h"

#include <cstdint>

gmCommandNode* ChooseRandomFreeNode(const std::vector<gmCommandNode*>& nodes, const gmCommandNode* excluded) {
  if (nodes.empty()) return nullptr;
  const std::uint64_t count = nodes.size();
  if (count == 1) return excluded == nullptr ? nodes.front() : nullptr;
  // With 5 nodes a draw of 50000 gives 250000 / 65536 = 3, and the order is 3, 4, 0, 1, 2.
  const std::uint64_t start = static_cast<std::uint64_t>(gmSoundRandom::Draw()) * count / 65536u;
  for (std::uint64_t i = 0; i < count; ++i) {
    gmCommandNode* node = nodes[static_cast<std::size_t>((start + i) % count)];
    if (node != nullptr && node != excluded && node->CurrentlyAllocatedTo() == nullptr) return node;
  }
  return nullptr;
}
