/*
 * Builds an AI creature and fills its goal table in the constructor. Each goal is made for this
 * creature and stored under a goal type, by which the AI code asks for it. The slots cover patrol
 * and node following, finding the player, kamikaze and melee attacks, and four squad behaviours.
 * The constructor installs goals but makes none of them current.
 */
#include "game/actors/creatures/GM_CreatureHeavyGrunt.h"

#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_Kamikaze2.h"
#include "game/ai/goals/GM_AIGoal_Melee_HeavyGrunt.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"

gmCreatureHeavyGrunt::gmCreatureHeavyGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorHeavyGrunt") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, -1.0f));
  SetGoal(AIGOAL_KAMIKAZE, new gmAIGoal_Kamikaze2(this));
  SetGoal(AIGOAL_MELEE, new gmAIGoal_Melee_HeavyGrunt(this));
  SetGoal(AIGOAL_SQUAD_PATROL, new gmAIGoal_SquadPatrol(this));
  SetGoal(AIGOAL_SQUAD_PROTECT, new gmAIGoal_SquadProtect(this));
  SetGoal(AIGOAL_SQUAD_PINCER_ATTACK, new gmAIGoal_SquadPincerAttack(this));
  SetGoal(AIGOAL_SQUAD_SCATTER_ATTACK, new gmAIGoal_SquadScatterAttack(this));
}
