/*
 * Draws random links until one is free, after a first pass has shown that there is one to find.
 */
#include "game/ai/goals/GM_ChooseNextNode.h"

#include "game/actors/commands/GM_CommandNode.h"
#include "sound/game/GM_SoundRandom.h"

bool IsCommandNodeFree(const gmCommandNode* node) {
  return node != nullptr && node->CurrentlyAllocatedTo() == nullptr && !node->IsReservedForBunker();
}

gmCommandNode* ChooseNextNode(gmCommandNode* node) {
  const int links = node->GetNumLinks();
  bool anyFree = false;
  // Without this pass the loop below would never end when every link is taken.
  for (int i = 0; i < links && !anyFree; ++i) anyFree = IsCommandNodeFree(node->GetLinkN(i));
  if (!anyFree) return nullptr;
  for (;;) {
    // With 4 links a draw of 40000 gives 160000 / 65536 = 2.
    const int i = static_cast<int>(gmSoundRandom::Draw() * static_cast<unsigned int>(links) / 65536u);
    gmCommandNode* link = node->GetLinkN(i);
    if (IsCommandNodeFree(link)) return link;
  }
}
