#include "game/effects/decals/GM_ActorNodeProjectedSprite.h"

#include "game/effects/decals/GM_ProjectedSprite.h"

gmActorNodeProjectedSprite::gmActorNodeProjectedSprite(gmProjectedSprite* sprite, anAnimationActorNodeData* nodeData)
    : m_sprite(sprite), m_nodeData(nodeData) {}

gmActorNodeProjectedSprite::~gmActorNodeProjectedSprite() = default;
