#include "game/effects/decals/GM_ActorProjectedSpriteSet.h"

#include "game/effects/decals/GM_ActorNodeProjectedSprite.h"
#include "game/flow/executor/GM_CallRecord.h"

gmActorProjectedSpriteSet::gmActorProjectedSpriteSet() = default;

gmActorProjectedSpriteSet::~gmActorProjectedSpriteSet() = default;

void gmActorProjectedSpriteSet::Add(gmActorNodeProjectedSprite* sprite) {
  m_sprites.emplace_back(sprite);
}

void gmActorProjectedSpriteSet::Update(anAnimationActor*) {
  gmCallRecord::Note("gmActorProjectedSpriteSet::Update");
}

void gmActorProjectedSpriteSet::Clear() {
  m_sprites.clear();
}
