/*
 * Builds the soldier by filling its goal slots in the constructor: suspended patrol, patrol, node
 * following and player search, then four squad goals. No goal is made current here.
 */
#include "game/actors/creatures/GM_CreatureShieldArm.h"

#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_PatrolShieldArm.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"

gmCreatureShieldArm::gmCreatureShieldArm(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorShieldArm") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  // The shield arm's patrol is made as a patrol and then given its far-wander chance.
  auto* patrol = new gmAIGoal_PatrolShieldArm(this);
  patrol->farWanderChance = gmAIGoal_PatrolShieldArm::c_firstFarWanderChance;
  // The patrol goes into its slot only after its wander chance is set, so the slot never holds it
  // half prepared.
  SetGoal(AIGOAL_PATROL, patrol);
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, -1.0f));
  // The squad goals have slots of their own, so the squad patrol does not displace the patrol set
  // above.
  SetGoal(AIGOAL_SQUAD_PATROL, new gmAIGoal_SquadPatrol(this));
  SetGoal(AIGOAL_SQUAD_PROTECT, new gmAIGoal_SquadProtect(this));
  SetGoal(AIGOAL_SQUAD_PINCER_ATTACK, new gmAIGoal_SquadPincerAttack(this));
  SetGoal(AIGOAL_SQUAD_SCATTER_ATTACK, new gmAIGoal_SquadScatterAttack(this));
}
