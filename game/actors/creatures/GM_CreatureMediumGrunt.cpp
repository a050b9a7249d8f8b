/*
 * Drives a soldier's choice between waiting, attacking in the open and attacking from cover, and
 * prints its changes on the debug output. The constructor registers the goals and turns the shield
 * and grenade flags of the creature's data into equipment bits. Each decision update runs the base
 * logic first, then picks the goal, then updates that goal and reports, so the report sees the
 * state after the goal has run. The shield figures are static, shared by all soldiers of this
 * class, and StaticStartup reads them from the creature data.
 */
#include "game/actors/creatures/GM_CreatureMediumGrunt.h"

#include "files/data/DB_Data.h"
#include "game/actors/actors/GM_ActorMediumGrunt.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_AttackFromCover.h"
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FleeExplosion.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_Melee.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"

namespace gmCreatureMediumGruntImpl {
// A null object or a field that isn't found as a bool counts as false, so equipment has to be
// granted explicitly in the data.
bool Flag(const dbObject* object, const qorString& name) {
  if (object == nullptr) return false;
  dbData* data = gmCreatureDataField::Find(*object, name, dbDataType_Bool);
  return data != nullptr && data->GetDataBool();
}
}  // namespace gmCreatureMediumGruntImpl

float gmCreatureMediumGrunt::s_riotShieldInitialHealth = 100.0f;
float gmCreatureMediumGrunt::s_riotShieldRegenerationRate = 4.0f;

void gmCreatureMediumGrunt::StaticStartup() {
  // The present value goes in as the last argument; StaticShutdown clears only the started flag,
  // so a second startup passes in the figures loaded before, not the initial 100 and 4.
  s_riotShieldInitialHealth = gmCreatureDataManager::GetFloat(c_creatureType, DataElement_ShieldHealth, s_riotShieldInitialHealth);
  s_riotShieldRegenerationRate =
      gmCreatureDataManager::GetFloat(c_creatureType, DataElement_ShieldRegenerationRate, s_riotShieldRegenerationRate);
  s_startedUp = true;
}

void gmCreatureMediumGrunt::StaticShutdown() {
  s_startedUp = false;
}

gmCreatureMediumGrunt::gmCreatureMediumGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorMediumGrunt") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_AttackOpponent2(this));
  SetGoal(AIGOAL_ATTACK_FROM_COVER, new gmAIGoal_AttackFromCover(this));
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, -1.0f));
  SetGoal(AIGOAL_MELEE, new gmAIGoal_Melee(this));
  SetGoal(AIGOAL_FLEE_EXPLOSION, new gmAIGoal_FleeExplosion(this));
  SetGoal(AIGOAL_SQUAD_PATROL, new gmAIGoal_SquadPatrol(this));
  SetGoal(AIGOAL_SQUAD_PROTECT, new gmAIGoal_SquadProtect(this));
  SetGoal(AIGOAL_SQUAD_PINCER_ATTACK, new gmAIGoal_SquadPincerAttack(this));
  SetGoal(AIGOAL_SQUAD_SCATTER_ATTACK, new gmAIGoal_SquadScatterAttack(this));
  // Both bits must be gathered before SetFlags, which hands the traits the whole mask in one call.
  if (gmCreatureMediumGruntImpl::Flag(object, gmCreatureDB::c_hasShield)) m_equipment |= c_equipShield;
  if (gmCreatureMediumGruntImpl::Flag(object, gmCreatureDB::c_hasGrenades)) m_equipment |= c_equipGrenades;
  GetTraits().SetFlags(m_equipment);
}

// Prints "cover" for the cover goal and "attack" for any other, so it fits only the two fighting
// goals; the id is -1 without initial data.
void gmCreatureMediumGrunt::ChangeGoal(gmAiGoalType goal) {
  SetCurrentGoal(goal, nullptr, false);
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureMediumGrunt.goal %d %s\n", id, goal == AIGOAL_ATTACK_FROM_COVER ? "cover" : "attack"));
}

void gmCreatureMediumGrunt::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  if (GetCurrentGoalType() == AIGOAL_NONE) SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
  gmKnowledgeModel* knows = GetKnowledgeModel();
  const gmAiGoalType current = GetCurrentGoalType();
  // A soldier already fighting keeps choosing between the two fighting goals even if the has-seen
  // flag is no longer set.
  const bool fighting = current == AIGOAL_ATTACK_OPPONENT || current == AIGOAL_ATTACK_FROM_COVER;
  if (knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN) || fighting) {
    // The cover goal asks to be left when its point no longer serves.
    const bool leaveCover = knows->ReceivedMessage(gmCreatureMessage::MSG_COVER_TIMER, true);
    // The test uses the goal held before this choice, so cover taken in this update is left in a
    // later one at the earliest. The leave message also bars taking cover in the same update, and
    // a soldier already attacking in the open gets no new ChangeGoal, which avoids a repeated goal
    // line.
    if (current == AIGOAL_ATTACK_FROM_COVER) {
      if (leaveCover) ChangeGoal(AIGOAL_ATTACK_OPPONENT);
    } else if (knows->m_coverOpportunity.GetSuitability() > c_coverSuitability && !leaveCover) {
      ChangeGoal(AIGOAL_ATTACK_FROM_COVER);
    } else if (current != AIGOAL_ATTACK_OPPONENT) {
      ChangeGoal(AIGOAL_ATTACK_OPPONENT);
    }
  }
  UpdateGoals(dt);
  Report();
}

// Prints only changes, by comparing the cover state and the volley count with those kept from the
// previous call.
void gmCreatureMediumGrunt::Report() {
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
  const mlVector3D at = GetPosition();
  const auto* cover = GetCurrentGoalType() == AIGOAL_ATTACK_FROM_COVER
                          ? dynamic_cast<const gmAIGoal_AttackFromCover*>(GetCurrentGoal())
                          : nullptr;
  // Outside the cover goal the state is -1, which is stored but not printed; coming back to cover
  // in the same state as before is therefore reported again.
  const int state = cover != nullptr ? cover->GetState() : -1;
  if (state != m_reportedCoverState && state >= 0) {
    const gmCoverPoint* point = cover->GetCoverPoint();
    const mlVector3D p = point != nullptr ? point->GetPosition() : mlVector3DZero;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureMediumGrunt.cover %d %d at (%.2f, %.2f) point (%.2f, %.2f)\n", id, state, static_cast<double>(at.x),
        static_cast<double>(at.y), static_cast<double>(p.x), static_cast<double>(p.y)));
  }
  m_reportedCoverState = state;
  const auto* body = dynamic_cast<const gmActorMediumGrunt*>(GetActor());
  const gmAttackLooping* loop = body != nullptr ? body->GetLoopingAttack() : nullptr;
  if (loop == nullptr) return;
  const int volleys = loop->GetVolleys();
  // A rise is printed, and so is a drop to a count above zero, which means the count began anew.
  // From 3 to 1 prints 1; from 3 to 0 prints nothing but stores 0, so the next 1 is a rise.
  if (volleys > m_reportedVolleys || (volleys > 0 && volleys < m_reportedVolleys))
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureMediumGrunt.volley %d %d at (%.2f, %.2f)\n", id,
                                                                volleys, static_cast<double>(at.x), static_cast<double>(at.y)));
  m_reportedVolleys = volleys;
}

void gmCreatureMediumGrunt::UpdateGoals(float dt) {
  // The waiting goal plans nothing while the soldier stands in play.
  if (GetCurrentGoalType() == AIGOAL_SUSPENDED_PATROL) return;
  // Runs after the goal has been chosen, so a goal just taken gets its first update in the same
  // decision update.
  if (gmAIGoal* goal = GetCurrentGoal(); goal != nullptr) goal->Update(dt);
}
