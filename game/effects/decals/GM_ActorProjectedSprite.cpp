/*
 * Deletes the owned sprite along with its holder; a null sprite is fine.
 */
#include "game/effects/decals/GM_ActorProjectedSprite.h"

#include "game/effects/decals/GM_ProjectedSprite.h"

gmActorProjectedSprite::~gmActorProjectedSprite() {
  delete m_sprite;
  m_sprite = nullptr;
}
