/*
 * Runs close combat as a cycle of getting up, striking and getting down, with walking in between.
 * The riding flag on the creature says which half applies: Update sets it when it queues the way
 * up and clears it when it queues the way down. Hits taken while riding are counted on every
 * Update, but a new action is chosen only when the plan is empty. Enough hits turn the next blow
 * into a grab, after which the count starts again.
 */
#include "game/enemies/others/GM_AIGoal_GuerrillaMelee.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/ai/actions/GM_Action_GuerrillaAction.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/enemies/others/GM_CreatureGuerrilla.h"

namespace gmAIGoal_GuerrillaMeleeImpl {
using Action = gmAction_GuerrillaAction;
constexpr unsigned c_rightPunchChance = 50;
constexpr unsigned c_uppercutChance = 15;
constexpr unsigned c_poundChance = 10;
}  // namespace gmAIGoal_GuerrillaMeleeImpl

void gmAIGoal_GuerrillaMelee::Initialise(const gmAIGoalParameters*) {
  m_ridingTime = 0.0f;
  m_hits = 0;
  // Only the grab flag is cleared here; the riding flag is left as the creature has it.
  m_owner->ClearStateFlag(gmCreatureGuerrilla::c_grabNextFlag);
  m_pathHelper.SetCreature(m_owner);
}

void gmAIGoal_GuerrillaMelee::Reset() {
  m_owner->ClearStateFlag(gmCreatureGuerrilla::c_grabNextFlag);
}

bool gmAIGoal_GuerrillaMelee::Interruptable() {
  // While riding, the goal holds on until Update has queued the way down, which clears the flag.
  return !m_owner->IsStateFlagSet(gmCreatureGuerrilla::c_ridingFlag);
}

// Static and fed its draws from outside, so the choice depends on the arguments alone. Later tests
// override earlier ones: the pound beats the uppercut, which beats the right punch. With
// independent draws of 50, 15 and 10 percent, the pound comes up 10 percent of the time, the
// uppercut 13.5, and each punch 38.25.
int gmAIGoal_GuerrillaMelee::ChooseBlow(const bool draws[3], int hitsTaken, int warpGateState, bool opponentIsCar) {
  using gmAIGoal_GuerrillaMeleeImpl::Action;
  int blow = Action::Type_LeftPunch;
  if (draws[0]) blow = Action::Type_RightPunch;
  if (draws[1]) blow = Action::Type_Uppercut;
  if (draws[2]) blow = Action::Type_Pound;
  if (hitsTaken >= c_hitsForGrab) {
    // A negative state stands for no gate and leaves the grab allowed, as do a dormant and a
    // closed gate; in any other state the ordinary blow stands.
    const bool gateBusy = warpGateState >= 0 && warpGateState != gmCreatureWarpGate::State_Dormant &&
                          warpGateState != gmCreatureWarpGate::State_Closed;
    if (!gateBusy) blow = Action::Type_GrabAndSlam;
  }
  // Tested last, so a car is pounded even when a grab is due. The hits are then kept, and the grab
  // can still follow later.
  if (opponentIsCar) blow = Action::Type_Pound;
  return blow;
}

void gmAIGoal_GuerrillaMelee::Update(float dt) {
  using namespace gmAIGoal_GuerrillaMeleeImpl;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const bool riding = m_owner->IsStateFlagSet(gmCreatureGuerrilla::c_ridingFlag);
  if (riding) {
    m_ridingTime += dt;
    gmCreatureDamageKnowledge& damage = knows->m_damageKnowledge;
    if ((damage.flags & gmCreatureGuerrilla::c_newHitFlag) != 0 &&
        (damage.damageType & gmCreatureGuerrilla::c_meleeHitTypes) != 0) {
      // Clearing the flag in the shared damage record makes each hit count once; otherwise the
      // same hit would be counted again on the next Update.
      damage.flags &= ~gmCreatureGuerrilla::c_newHitFlag;
      // ChooseBlow goes by the count, not by this flag.
      if (++m_hits >= c_hitsForGrab) m_owner->SetStateFlag(gmCreatureGuerrilla::c_grabNextFlag);
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureGuerrilla: %d struck riding (hit type 0x%x), %d hits\n",
                                                                  gmCreatureBase::ObjectIdOf(m_owner),
                                                                  static_cast<unsigned>(damage.damageType), m_hits));
    }
  }
  if (m_owner->GetPlanSize() != 0) return;
  // Squared to match the stored squared distance, which saves a root.
  const float reach = gmCreatureGuerrilla::c_guerrillaMeleeDistance * gmCreatureGuerrilla::c_guerrillaMeleeDistance;
  if (knows->m_distanceToEnemySq <= reach && knows->CanShootTarget()) {
    if (!riding) {
      m_owner->AddToPlan(Action::GetAction(m_owner, Action::Type_MeleeUp));
      m_owner->SetStateFlag(gmCreatureGuerrilla::c_ridingFlag);
      m_ridingTime = 0.0f;
      m_hits = 0;
      // The first blow waits until the plan is empty again after the way up.
      return;
    }
    // No blow is queued against a ragdolled opponent; the guerrilla stays riding and looks again
    // on the next Update.
    if (knows->OpponentInState(gmKnowledgeModel::c_robotRagdollState)) return;
    const bool draws[3] = {gmScriptRoutines::TrueWithPercentage(c_rightPunchChance),
                           gmScriptRoutines::TrueWithPercentage(c_uppercutChance),
                           gmScriptRoutines::TrueWithPercentage(c_poundChance)};
    const gmCreatureWarpGate* gate = gmCreatureWarpGate::s_activeWarpGate;
    const int blow = ChooseBlow(draws, m_hits, gate != nullptr ? gate->GetState() : -1,
                                knows->OpponentInState(gmKnowledgeModel::c_robotCarState));
    // The count restarts when the grab is queued, so another grab needs a full set of new hits.
    if (blow == Action::Type_GrabAndSlam) {
      m_ridingTime = 0.0f;
      m_hits = 0;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureGuerrilla: %d grabs and slams its opponent\n",
                                                                  gmCreatureBase::ObjectIdOf(m_owner)));
    }
    m_owner->AddToPlan(Action::GetAction(m_owner, static_cast<Action::Type>(blow)));
    return;
  }
  // Reached when the enemy is out of range or there is no clear shot. The way down is queued
  // alone, and walking waits for a later Update with an empty plan.
  if (riding) {
    m_owner->AddToPlan(Action::GetAction(m_owner, Action::Type_MeleeDown));
    m_owner->ClearStateFlag(gmCreatureGuerrilla::c_ridingFlag);
    m_ridingTime = 0.0f;
    m_hits = 0;
    return;
  }
  mlVector3D target = knows->GetOpponentPosition();
  if (gmPathfinderManager::OnMap(target, 0) == nullptr) {
    gmPathfindSector* closest = m_pathHelper.GetClosestReachableSector(m_owner->GetPosition(), target);
    if (closest == nullptr) return;
    // An enemy off the map is replaced by a point inside the closest reachable sector, moved from
    // the sector's approximate position towards the enemy.
    target = closest->MovePointInside2(closest->ApproxPosition(), target);
  }
  if (utPathResult* path = m_pathHelper.DoSearchImmediate(m_owner->GetPosition(), target))
    m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 0));
}
