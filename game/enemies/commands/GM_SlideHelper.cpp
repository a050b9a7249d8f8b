/*
 * Supplies stateless geometry for pushing a body back. A caller can take a direction from
 * AttackerFacingOrBackward, turn the body with FacingAgainst and limit the distance with
 * ClipSlide. Nothing is stored between calls, so they can be made in any order.
 */
#include "game/enemies/commands/GM_SlideHelper.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <algorithm>
#include <cmath>

int gmSlideHelper::CreatureId(const gmActorSimple& actor) {
  const gmCreatureBase* creature = actor.GetCreature();
  return gmCreatureBase::ObjectIdOf(creature);
}

mlVector3D gmSlideHelper::Forward(const gmActorSimple& actor) {
  const mlTransform transform = actor.GetTransform();
  mlVector3D forward = transform.GetMatrix().row0;
  const float scale = transform.GetScale();
  if (scale != 1.0f && scale != 0.0f) forward *= 1.0f / scale;
  return forward;
}

mlVector3D gmSlideHelper::AttackerFacingOrBackward(const gmActorSimple& actor) {
  const auto* ai = dynamic_cast<const gmCreatureAI*>(actor.GetCreature());
  const gmCreatureBase* attacker =
      ai != nullptr && ai->GetKnowledgeModel() != nullptr ? ai->GetKnowledgeModel()->m_damageKnowledge.attacker : nullptr;
  // This is the way the attacker faces, not the line from it to the actor, so a blow pushes along
  // the attacker's own forward axis.
  if (attacker != nullptr) return attacker->GetMatrix().row0;
  const mlVector3D forward = Forward(actor);
  return mlVector3D(-forward.x, -forward.y, -forward.z);
}

mlQuaternion gmSlideHelper::FacingAgainst(const mlVector3D& direction) {
  mlQuaternion facing;
  // Both components are negated to look back along the push: a slide along +Y gives an angle of
  // -90 degrees, which faces -Y. The z part is ignored.
  facing.SetRotationAxisAndAngle(mlVector3D(0.0f, 0.0f, 1.0f), std::atan2(-direction.y, -direction.x));
  return facing;
}

float gmSlideHelper::ClipSlide(const gmActorSimple& actor, const mlVector3D& direction, float distance) {
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = pathfinder != nullptr ? pathfinder->GetMap() : nullptr;
  const mlVector3D position = actor.GetPosition();
  const gmPathfindSector* sector = map != nullptr ? map->GetSector(position, nullptr, 0) : nullptr;
  if (sector == nullptr) return distance;
  mlVector3D end = position + direction * distance;
  sector->Clip(position, end);
  // The margin comes off even when nothing was clipped: 5 free units give 4, and 0.6 gives 0
  // rather than a slide backwards.
  return std::max((end - position).Magnitude() - c_margin, 0.0f);
}
