/*
 * Stores the owner, node, body-part bit and scale factor it is given; both pointers are plain, so
 * destroying a body part frees neither owner nor node.
 */
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"

gmHitLocationCollisionSubEntity::gmHitLocationCollisionSubEntity(gmHitLocationCollisionHelper* owner,
                                                                 anAnimationActorNodeData* node,
                                                                 std::int32_t bodyPart, float scaleFactor)
    : m_owner(owner), m_node(node), m_bodyPart(bodyPart), m_scaleFactor(scaleFactor) {}

gmHitLocationCollisionSubEntity::~gmHitLocationCollisionSubEntity() = default;
