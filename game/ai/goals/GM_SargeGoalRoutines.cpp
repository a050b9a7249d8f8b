/*
 * Gives the sergeant's goals shared steps for random draws, ground and map tests, hit counting,
 * movement and body commands. The functions hold no state between calls; they work on the
 * creature's plan, knowledge model and actor. AcceptRollEnd combines GroundSnap and LineOfSight to
 * vet a point, while MoveImmediate searches for a path and starts the move in the same call.
 * Ground, map and body lookups report failure by false or null, which callers need to check.
 */
#include "game/ai/goals/GM_SargeGoalRoutines.h"

#include "game/actors/GM_CreatureBase.h"
#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureDamageKnowledge.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

float gmSargeGoalRoutines::Fraction() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

int gmSargeGoalRoutines::Below(unsigned n) {
  // Scales a 16-bit draw by n and drops the remainder: a draw of 32768 with n = 3 gives 98304 /
  // 65536, which is 1.
  return static_cast<int>(static_cast<unsigned>(gmSoundRandom::Draw()) * n / 65536u);
}

bool gmSargeGoalRoutines::GroundSnap(mlVector3D& point) {
  // Works on a copy so that a refused point stays as it was.
  mlVector3D copy = point;
  if (!gmScriptRoutines::AdjustToGround(copy)) return false;
  // Written as a negated less-than, so a difference of exactly 10 is refused, and so is one that
  // is not a number.
  if (!(std::fabs(copy.z - point.z) < c_snapHeightLimit)) return false;
  point = copy;
  return true;
}

bool gmSargeGoalRoutines::LineOfSight(const gmCreatureAI* creature, const mlVector3D& to) {
  const gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = manager != nullptr ? manager->GetMap() : nullptr;
  return map != nullptr && map->PsuedoLineOfSight(creature->GetPosition(), to);
}

void gmSargeGoalRoutines::CountHits(gmCreatureAI* creature, int& low, int& high) {
  gmCreatureDamageKnowledge& damage = creature->GetKnowledgeModel()->m_damageKnowledge;
  // Without the recorded flag there is no fresh hit. Clearing it below keeps one hit from being
  // counted again on the next call.
  if ((damage.flags & gmCreatureDamageKnowledge::c_flagRecorded) == 0) return;
  // Low types are tested first, so a hit carrying both kinds of bit counts as low only. A hit of
  // neither kind keeps its flag.
  if ((damage.damageType & c_lowHitTypes) != 0) {
    damage.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
    ++low;
  } else if ((damage.damageType & c_highHitTypes) != 0) {
    damage.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
    ++high;
  }
}

bool gmSargeGoalRoutines::MoveImmediate(gmCreatureAI* creature, gmPathfindHelper& helper, const mlVector3D& point,
                                        float dt, mlVector3D& next) {
  utPathResult* path = helper.DoSearchImmediate(creature->GetPosition(), point);
  if (path == nullptr) return false;
  // Copied before the path is handed to the action, so the path is not read after that.
  const mlVector3D end = path->m_endPosition;
  gmAIAction* move = gmAction_MoveToLocation::GetAction(creature, path, nullptr, 1);
  creature->AddToPlan(move);
  // Updating here lets the move begin in this frame instead of waiting for the plan's next update.
  move->Update(dt);
  next = end;
  return true;
}

// The candidate is changed along the way, so after a false result it may already have been moved
// into a sector and should not be used as the original point.
bool gmSargeGoalRoutines::AcceptRollEnd(const gmCreatureAI* creature, const mlVector3D& here, mlVector3D& candidate,
                                        float nearest, float farthest, float steepness) {
  const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(candidate);
  if (sector == nullptr) return false;
  sector->Capture(candidate);
  // Starting from his own height makes the snap limit apply to the rise or drop from where he
  // stands.
  candidate.z = here.z;
  if (!GroundSnap(candidate)) return false;
  const gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = manager != nullptr ? manager->GetMap() : nullptr;
  // His own position must lie in a sector of the map before the line of sight is asked for.
  if (map == nullptr || map->GetSector3D(here, nullptr, 0) == nullptr || !LineOfSight(creature, candidate)) return false;
  const float d = (candidate - here).Magnitude();
  // The distance includes the height difference. With steepness 0.25 and a distance of 20, a rise
  // or drop of up to 5 is accepted.
  return std::fabs(candidate.z - here.z) <= steepness * d && d >= nearest && d <= farthest;
}

bool gmSargeGoalRoutines::IsMoveAction(const gmAIAction* action) {
  if (action == nullptr) return false;
  const gmAIActionType type = action->GetType();
  return type == AIACTION_MOVE_TO_LOCATION || type == AIACTION_SHUFFLE_TO_LOCATION || type == AIACTION_WALK_TO_LOCATION;
}

void gmSargeGoalRoutines::TurnToEnemy(gmCreatureAI* creature, float dt) {
  gmActorBase* actor = creature->GetActor();
  // The turn is applied to the animation actor, so a creature without one is left facing as it is.
  if (actor == nullptr || actor->GetAnimationActor() == nullptr) return;
  gmScriptRoutines::TurnTowardsWorldPosition2D(actor->GetAnimationActor(), c_turnRate, dt, EnemyPosition(creature), 0);
}

// Null when the creature has no actor or its actor is of another kind; Command passes that null
// on.
gmActorSimple* gmSargeGoalRoutines::Body(const gmCreatureAI* creature) {
  return dynamic_cast<gmActorSimple*>(creature->GetActor());
}

gmCommandBase* gmSargeGoalRoutines::Command(const gmCreatureAI* creature, int index) {
  gmActorSimple* body = Body(creature);
  return body != nullptr ? body->GetCommand(static_cast<gmActorSimple::CommandIndex>(index)) : nullptr;
}

void gmSargeGoalRoutines::AddCommandAction(gmCreatureAI* creature, int index) {
  creature->AddToPlan(gmAction_SimpleCommand::GetAction(creature, static_cast<gmActorSimple::CommandIndex>(index), false));
}

mlVector3D gmSargeGoalRoutines::EnemyPosition(const gmCreatureAI* creature) {
  const gmKnowledgeModel* knows = creature->GetKnowledgeModel();
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  // With no enemy of interest, the knowledge model's opponent position stands in, so callers get a
  // point either way.
  return enemy != nullptr ? enemy->GetPosition() : knows->GetOpponentPosition();
}
