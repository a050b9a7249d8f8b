// gmCreatureAI: the decision building blocks the creature types share: the squad leader's and subordinate's
// steps, the switch between combat and search, the alert test, the explosion check, the punch rule and the
// kamikaze start.
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/creature/GM_PathEstimator.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadMemberGiveScatterAttackOrder.h"
#include "game/ai/squads/GM_SquadMemberPincerAttackToTheLeft.h"
#include "game/ai/squads/GM_SquadMemberPincerAttackToTheRight.h"
#include "game/ai/squads/GM_SquadMemberSendMessage.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmCreatureAIDecisionImpl {
constexpr float c_alertWait = 0.5f;
constexpr int c_alertIdleType = 2;
constexpr float c_alertDelayShortest = 0.5f;
constexpr float c_alertDelayLongest = 1.0f;
constexpr float c_attackDelayShortest = 2.0f;
constexpr float c_attackDelayLongest = 2.5f;
// Compared with a squared distance, so the limit is 200 units.
constexpr float c_pincerDistanceSquared = 40000.0f;
constexpr float c_scatterValue = 0.4f;

float Uniform(float a, float b) {
  return a + (b - a) * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

// Null when there is no actor or it is of another class; the two helpers below then report not
// alert and set nothing.
gmActorSimple* Actor(const gmCreatureAI* creature) {
  return dynamic_cast<gmActorSimple*>(creature->GetActor());
}

bool ActorIsAlert(const gmCreatureAI* creature) {
  const gmActorSimple* actor = Actor(creature);
  return actor != nullptr && actor->IsAlert();
}

void SetActorAlert(gmCreatureAI* creature) {
  if (gmActorSimple* actor = Actor(creature)) actor->SetAlert(true);
}

// Used for the debug lines; -1 stands for a creature without initial data.
int ObjectID(const gmCreatureAI* creature) {
  return creature->GetInitialData() != nullptr ? creature->GetInitialData()->GetObjectID() : -1;
}
}  // namespace gmCreatureAIDecisionImpl

using namespace gmCreatureAIDecisionImpl;

// The reset comes first so that the plan holds the alert action followed by the half-second wait.
// Marking the actor alert is what keeps the callers, which test ActorIsAlert, from starting this
// again on a later step.
void gmCreatureAI::AlertReaction() {
  ResetBehaviour(false);
  AddToPlan(gmAction_Alert::GetAction(this));
  AddToPlan(gmAction_Wait::GetAction(this, c_alertWait, c_alertIdleType, nullptr, 0));
  SetActorAlert(this);
}

// Sends the leader a delayed MSG_SQUAD_ALERT; step serves only the debug line for a missing
// leader.
void gmCreatureAI::ReportAlertToLeader(const char* step) {
  gmCreatureAI* leader = m_squad != nullptr ? m_squad->GetLeader() : nullptr;
  if (leader == nullptr) {
    // Called for squad members only; a creature out of squads has no one to tell.
    qorPlatformOutputDebugString(
        qorFormatString("gmCreatureAI %d: %s without a squad leader; the alert goes to no one\n", ObjectID(this), step)
            .c_str());
    return;
  }
  qorPlatformOutputDebugString(
      qorFormatString("gmCreatureAI.squad %d tells its leader %d it is alert\n", ObjectID(this), ObjectID(leader)).c_str());
  // The message manager drops this if the same alert from this creature to this leader is still
  // waiting, so repeated reports do not pile up.
  gmCreatureMessageManager::SendDelayedMessage(Uniform(c_alertDelayShortest, c_alertDelayLongest), leader,
                                               gmCreatureMessage::MSG_SQUAD_ALERT, this);
}

bool gmCreatureAI::NeedToBecomeAlert(bool consume) {
  gmKnowledgeModel* knows = m_knowledgeModel;
  // All four are asked every time, so that with `consume` all four are taken.
  const bool friendKilled = knows->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, consume);
  const bool squadAttack = knows->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, consume);
  const bool impact = knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, consume);
  const bool projectile = knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, consume);
  // Sight and sound are asked only when none of the four messages was there.
  if (friendKilled || squadAttack || impact || projectile) return true;
  if (knows->CanSeePlayer()) return true;
  return knows->NeedToReactToSound(false);
}

// Moves the creature between the combat and search flags, and does nothing when neither is set.
// Combat falls back to search when the player is out of sight or out of range; search turns to
// combat when the player is both seen and in range.
void gmCreatureAI::DoCombatSearchLogicSquadMember(float) {
  gmKnowledgeModel* knows = m_knowledgeModel;
  if (IsStateFlagSet(AISTATE_COMBAT)) {
    ClearStateFlag(AISTATE_SEARCH);
    if (!ActorIsAlert(this)) {
      SetActorAlert(this);
      AddToPlan(gmAction_Alert::GetAction(this));
    }
    // A goal that cannot be interrupted and has not finished holds the creature in combat even
    // when the player is lost.
    if (gmAIGoal* goal = GetCurrentGoal(); goal != nullptr && !goal->Interruptable() && !goal->Finished()) return;
    if (knows->CanSeePlayer() && knows->InsideCombatRange(0.0f)) return;
    ClearStateFlag(AISTATE_COMBAT);
    SetStateFlag(AISTATE_SEARCH);
    return;
  }
  if (IsStateFlagSet(AISTATE_SEARCH) && knows->CanSeePlayer() && knows->InsideCombatRange(0.0f)) {
    ClearStateFlag(AISTATE_SEARCH);
    SetStateFlag(AISTATE_COMBAT);
    // The plan made while searching is dropped, so that combat starts from a fresh one.
    ResetBehaviour(false);
    // A leader has no leader above it to tell.
    if (!LeadsASquad()) ReportAlertToLeader("the combat/search switch");
  }
}

// One step of a squad member that does not lead. A squad attack message takes it off patrol; after
// that the combat and search switch runs, and last come the signs that may make it alert.
void gmCreatureAI::UpdateDecisionLogicSquadSubordinate(float dt) {
  if (IsStateFlagSet(AISTATE_PATROL)) {
    // The message is only looked at here, not consumed; NeedToBecomeAlert(true) further down takes
    // it in the same step.
    if (m_knowledgeModel->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, false)) {
      if (!ActorIsAlert(this)) AlertReaction();
      ClearStateFlag(AISTATE_PATROL);
      SetStateFlag(AISTATE_SEARCH);
      DoCombatSearchLogicSquadMember(dt);
    }
  } else {
    DoCombatSearchLogicSquadMember(dt);
  }
  // NeedToBecomeAlert is asked first on purpose: its messages are consumed even when the actor is
  // already alert, so they do not set it off later.
  if (!NeedToBecomeAlert(true) || ActorIsAlert(this)) return;
  gmCreatureAI* leader = m_squad != nullptr ? m_squad->GetLeader() : nullptr;
  // With the leader suspended no report is sent; the member leaves patrol and goes searching by
  // itself.
  if (leader != nullptr && leader->IsStatus(Status_Suspended)) {
    if (!ActorIsAlert(this)) AlertReaction();
    ClearStateFlag(AISTATE_PATROL);
    SetStateFlag(AISTATE_SEARCH);
    DoCombatSearchLogicSquadMember(dt);
    return;
  }
  // With any other leader the member reacts and reports, but its patrol flag stays as it is.
  AlertReaction();
  ReportAlertToLeader("the subordinate step");
}

// One step of the leader. Off patrol it runs the shared switch and passes alerts on. On patrol it
// waits until the squad has noticed something, then ends the patrol, alerts the subordinates and
// gives one order: pincer, scatter or plain attack.
void gmCreatureAI::UpdateDecisionLogicSquadLeader(float dt, int tactics) {
  gmSquad* squad = m_squad;
  if (squad == nullptr) return;
  gmKnowledgeModel* knows = m_knowledgeModel;
  if (!IsStateFlagSet(AISTATE_PATROL)) {
    DoCombatSearchLogicSquadMember(dt);
    if (NeedToBecomeAlert(true))
      squad->ForEachMember(gmSquadMemberSendMessage(gmCreatureMessage::MSG_SQUAD_ALERT, this, c_alertDelayShortest,
                                                    c_alertDelayLongest),
                           gmSquad::c_subordinate);
    return;
  }
  // The patrol goes on while no member is alarmed or disturbed and none sees the opponent.
  if (squad->MemberCount(gmSquad::c_alarmed | gmSquad::c_disturbed) == 0 && squad->MemberCount(gmSquad::c_seesOpponent) == 0)
    return;
  // Read before the behaviour is reset and kept for the orders given below.
  gmCreatureBase* opponent = knows->GetEnemyInterest();
  ClearStateFlag(AISTATE_PATROL | AISTATE_SEARCH);
  squad->SetInFormation(false);
  ResetBehaviour(false);
  knows->PlayerPositionCheat(true);
  SetActorAlert(this);
  // Both patrol and search were cleared above, so search is set again only when the player is not
  // both seen and in range.
  SetStateFlag(knows->CanSeePlayer() && knows->InsideCombatRange(0.0f) ? AISTATE_COMBAT : AISTATE_SEARCH);
  AddToPlan(gmAction_Alert::GetAction(this));
  qorPlatformOutputDebugString(
      qorFormatString("gmCreatureAI.squad %d leads squad %d into %s\n", ObjectID(this), squad->GetID(),
                      IsStateFlagSet(AISTATE_COMBAT) ? "combat" : "search")
          .c_str());
  squad->ForEachMember(
      gmSquadMemberSendMessage(gmCreatureMessage::MSG_SQUAD_ALERT, this, c_alertDelayShortest, c_alertDelayLongest, true),
      gmSquad::c_subordinate);
  // A leader that has a squad command goal sends the alert but gives no order of its own.
  if (GetGoal(AIGOAL_SQUAD_COMMAND) != nullptr) return;
  // Bit 0 of tactics allows the manoeuvres; without it the subordinates just get the attack
  // message.
  if ((tactics & 1) != 0) {
    gmAIGoalParameters parameters;
    parameters.subject = opponent;
    // At a distance of 150 the square is 22500 and the squad makes a pincer; at 250 it is 62500
    // and the squad scatters.
    if (knows->m_distanceToEnemySq < c_pincerDistanceSquared) {
      parameters.value1 = squad->GetSmallestCombatRange();
      // The two sides share their parameters except for this flag, which is true for the left and
      // false for the right.
      parameters.flag = true;
      const gmSquadMemberPincerAttackToTheLeft left(parameters, AIGOAL_SQUAD_PINCER_ATTACK);
      parameters.flag = false;
      const gmSquadMemberPincerAttackToTheRight right(parameters, AIGOAL_SQUAD_PINCER_ATTACK);
      // Without an opponent the direction comes from the position the knowledge model holds.
      mlVector3D direction = (opponent != nullptr ? opponent->GetPosition() : knows->GetOpponentPosition()) - GetPosition();
      direction.NormaliseSafe();
      squad->ForEachInFormationLeftRight(left, right, direction, gmSquad::c_subordinate);
      squad->SetManoeuvre(gmSquad::c_manoeuvrePincer);
    } else {
      parameters.value1 = c_scatterValue;
      squad->ForEachMember(gmSquadMemberGiveScatterAttackOrder(parameters, AIGOAL_SQUAD_SCATTER_ATTACK),
                           gmSquad::c_subordinate);
      squad->SetManoeuvre(gmSquad::c_manoeuvreScatter);
    }
  } else {
    // These delays of 2.0 to 2.5 lie beyond the alert's 0.5 to 1.0, so a subordinate is due its
    // alert before the attack order.
    squad->ForEachMember(gmSquadMemberSendMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, this, c_attackDelayShortest,
                                                  c_attackDelayLongest, true),
                         gmSquad::c_subordinate);
    squad->SetManoeuvre(gmSquad::c_manoeuvreAttackOrder);
  }
  // Added after the alert action, and reached only when one of the orders above was given.
  if (IsOfCreatureType(c_sargeType))
    AddToPlan(gmAction_SimpleCommand::GetAction(this, static_cast<gmActorSimple::CommandIndex>(c_sargeSquadCommand), false));
}

// Starts the flight from a projectile when the record is recent, its estimated path passes within
// c_explosionRadius of the creature and it lies on the side that the first row of the actor's
// transform points to.
void gmCreatureAI::CheckForNearbyExplosions(float dt) {
  if (!CanEvadeExplosions()) return;
  gmKnowledgeModel::ProximalProjectile* record = m_knowledgeModel->GetProximalProjectile();
  if (gmCreatureSystem::GetCreatureGameTime() - record->time >= c_projectileReportAge || record->estimator == nullptr)
    return;
  mlVector3D predicted = mlVector3DZero;
  if (!record->estimator->Intersects(record->position, record->direction, GetPosition(), c_explosionRadius, predicted))
    return;
  // Stored before the side test, so the record keeps the predicted point even when the creature
  // does not flee.
  record->predicted = predicted;
  gmActorBase* actor = GetActor();
  if (actor == nullptr) return;
  const mlVector3D d = record->position - GetPosition();
  const mlTransform transform = actor->GetTransform();
  const mlMatrix3x4& m = transform.GetMatrix();
  mlVector3D axis(m.row0.x, m.row0.y, m.row0.z);
  const float scale = transform.GetScale();
  // The row is divided by the transform's scale to take that scale out; 0 cannot be divided by and
  // 1 needs no change.
  if (scale != 0.0f && scale != 1.0f) axis = axis * (1.0f / scale);
  // The product is a dot product. With an axis of (1, 0, 0), an offset of (50, 30, 0) gives 50 and
  // the creature flees; (-50, 30, 0) gives -50 and it does not.
  if (d * axis > 0.0f) FleeExplosionDecisionLogic(dt);
}

// Tests whether the middle of this creature's height, measured up from position, lies between the
// target's base and top, both included. From z 0 with height 100 the middle is 50: a target at z
// 20 with height 60 spans 20 to 80 and passes, one at z 60 does not.
bool gmCreatureAI::IsCreatureAtPunchableHeight(const mlVector3D& position, gmCreatureBase* target,
                                               const mlVector3D& targetPosition) {
  const float h = gmCreatureDataManager::GetFloat(this, DataElement_ApproxHeight, 0.0f);
  float th = 0.0f;
  if (target != nullptr && target->IsOfCreatureType(c_playerRobotType)) {
    const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
    const auto* robot = dynamic_cast<const gmMorphonCreature*>(target);
    const gmMetaGameHeliantStaticData* character =
        tuning != nullptr && robot != nullptr ? tuning->GetHeliantStaticData(robot->GetMorphonData().characterIndex) : nullptr;
    // When the character's data cannot be found, the height of a default-constructed record stands
    // in.
    th = character != nullptr ? character->m_height : gmMetaGameHeliantStaticData().m_height;
  } else if (target != nullptr) {
    th = gmCreatureDataManager::GetFloat(target, DataElement_ApproxHeight, 0.0f);
  }
  const float m = position.z + h / 2.0f;
  return targetPosition.z <= m && m <= targetPosition.z + th;
}

// Starts a punch when the opponent is close to a point ahead along direction. It needs a punch
// command, robot form, no transformation under way and an opponent.
void gmCreatureAI::CheckMovement(const mlVector3D& direction) {
  gmActorSimple* actor = Actor(this);
  gmCreatureBase* opponent = m_knowledgeModel->GetEnemyInterest();
  if (actor == nullptr || actor->GetPunchCommand() == nullptr || !IsStateFlagSet(AISTATE_ROBOT_FORM) ||
      IsStateFlagSet(AISTATE_TRANSFORMING) || opponent == nullptr)
    return;
  mlVector3D probe = GetPosition() + direction * c_punchProbe;
  const mlVector3D target = opponent->GetPosition();
  if (!IsCreatureAtPunchableHeight(probe, opponent, target)) return;
  // The height was judged just above, so levelling the probe leaves only the horizontal distance
  // for the range test.
  probe.z = target.z;
  if ((probe - target).MagnitudeSquared() >= c_punchRangeSquared) return;
  // No punch starts during another one, nor while the opponent is in the car or ragdoll state.
  if (CurrentlyPerformingAction(AIACTION_PUNCH) || m_knowledgeModel->OpponentInState(gmKnowledgeModel::c_robotCarState) ||
      m_knowledgeModel->OpponentInState(gmKnowledgeModel::c_robotRagdollState))
    return;
  ResetBehaviour(false);
  if (gmAIGoal* goal = GetCurrentGoal(); goal != nullptr) {
    // A goal that requires parameters cannot be initialised with null, so it is reset; the others
    // start over.
    if (goal->RequiresParameters())
      goal->Reset();
    else
      goal->Initialise(nullptr);
  }
  qorPlatformOutputDebugString(qorFormatString("gmCreatureAI.punch %d punches\n", ObjectID(this)).c_str());
  // Added last, so that neither the behaviour reset nor the goal's restart comes after it.
  if (gmAIAction* punch = gmAction_Punch::GetAction(this)) AddToPlan(punch);
}

// Swaps fleeing for kamikaze and raises the aggression to 100. A creature already in combat keeps
// its current plan; only one that enters combat here has its behaviour reset.
void gmCreatureAI::StartKamikaze() {
  ClearStateFlag(AISTATE_FLEEING);
  SetStateFlag(AISTATE_KAMIKAZE);
  m_knowledgeModel->m_aggression = 100.0f;
  if (!IsStateFlagSet(AISTATE_COMBAT)) {
    ResetBehaviour(false);
    SetStateFlag(AISTATE_COMBAT);
  }
}
