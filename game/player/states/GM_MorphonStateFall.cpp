/*
 * Turns the shared air state into the plain fall by raising the gravity it eases toward.
 */
#include "game/player/states/GM_MorphonStateFall.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonStateFall::gmMorphonStateFall(gmMorphonData* data) : gmMorphonStateFallBase(c_name, data, false) {}

void gmMorphonStateFall::DoStart(gmMorphonData& data) {
  Host(data).SetCameraScript(5, 0.3f);
  gmMorphonStateFallBase::DoStart(data);
  // Comes after the base start, which writes the single gravity into this field.
  m_gravity = 2.0f * Character(data).m_gravity;
}
