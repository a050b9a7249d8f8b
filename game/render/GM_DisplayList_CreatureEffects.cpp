/*
 * Draws every entry when asked for phase 1 and nothing for any other phase.
 */
#include "game/render/GM_DisplayList_CreatureEffects.h"

void gmDisplayList_CreatureEffects::RenderPhase(int phase) {
  if (phase != kFiledPhase) return;
  Iterator it(*this);
  while (auto* entry = static_cast<gmDisplayListEntry*>(it.Next()))
    RenderEntry(*entry->node, entry->modelToCamera, entry->clipFlags);
}
