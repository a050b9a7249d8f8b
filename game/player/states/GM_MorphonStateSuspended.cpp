/*
 * Switches the robot's collision off on entry and on again on exit; the update is empty and the
 * ability mask admits nothing.
 */
#include "game/player/states/GM_MorphonStateSuspended.h"

#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonStateSuspended::gmMorphonStateSuspended(gmMorphonData* data) : gmMorphonState(c_name, data) {
  m_allowedGizmites = 0;
}

void gmMorphonStateSuspended::DoStart(gmMorphonData& data) {
  gmMorphonStateHost::Of(data).EnableCollision(false, false);
}

void gmMorphonStateSuspended::DoStop(gmMorphonData& data) {
  gmMorphonStateHost::Of(data).EnableCollision(true, false);
}
