/*
 * Drives a guerrilla through patrol, combat and search according to how aware its knowledge model
 * is of the opponent, and shares out close combat through one static pointer, the melee slot. Each
 * update, Decide takes in impacts, stops early if the creature is busy, lets ChooseGoal act when
 * the current goal can be replaced, and runs the goal. ReportChanges then compares the result with
 * what it last printed. In combat the slot decides between approaching and waiting at a flank, and
 * a creature can lose it to another without being told, so it checks whether it still holds it.
 */
#include "game/enemies/others/GM_CreatureGuerrilla.h"

#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/ai/commands/GM_GrenadeThrow.h"
#include "game/ai/commands/GM_GuerrillaSpring.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/enemies/others/GM_AIGoal_FlankingWait.h"
#include "game/enemies/others/GM_AIGoal_GuerrillaApproach.h"
#include "game/enemies/others/GM_AIGoal_GuerrillaMelee.h"
#include "game/enemies/others/GM_AIGoal_LieInWait.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "game/weapons/traits/GM_WeaponTraits.h"

// One pointer serves all guerrillas. It doesn't own the creature it names, so that creature has to
// clear it before it goes away.
gmCreatureGuerrilla* gmCreatureGuerrilla::s_currentMeleeGuerrilla = nullptr;

gmCreatureGuerrilla::gmCreatureGuerrilla(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, gmActorGuerrilla::c_typeName) {
  // A null object is accepted: the creature then starts unstealthed, with the default radius of
  // 50.
  m_startStealthed = object != nullptr && dbUtil::Get(object, gmCreatureDB::c_StartStealthed, false);
  const float radius =
      object != nullptr ? dbUtil::Get(object, gmCreatureDB::c_StartStealthRadius, c_defaultStealthRadius)
                        : c_defaultStealthRadius;
  if (object != nullptr)
    if (gmInitialCreatureData* data = GetInitialData()) data->SetInteger(DataElement_Palette, object);
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, 1.5f));
  SetGoal(c_meleeGoal, new gmAIGoal_GuerrillaMelee(this));
  // The goal takes the radius squared, so the default of 50 is passed as 2500.
  SetGoal(c_lieInWaitGoal, new gmAIGoal_LieInWait(this, radius * radius));
  SetGoal(c_flankingWaitGoal, new gmAIGoal_FlankingWait(this));
  SetGoal(c_approachGoal, new gmAIGoal_GuerrillaApproach(this));
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  EquipStealthSuit(new gmStealthSuit(this));
}

gmCreatureGuerrilla::~gmCreatureGuerrilla() {
  // Without this the static pointer would outlive the creature, and the next MeleeSlotFree would
  // read a deleted object.
  ReleaseMeleeSlot();
}

gmActorGuerrilla* gmCreatureGuerrilla::GetGuerrilla() const {
  return dynamic_cast<gmActorGuerrilla*>(GetActor());
}

float gmCreatureGuerrilla::GetStealthRadiusSquared() const {
  // The cast is unchecked and relies on the constructor having put a gmAIGoal_LieInWait in this
  // slot. Another goal class there would break it.
  const auto* wait = static_cast<const gmAIGoal_LieInWait*>(GetGoal(c_lieInWaitGoal));
  return wait != nullptr ? wait->GetTriggerRadiusSquared() : 0.0f;
}

bool gmCreatureGuerrilla::MeleeSlotFree() {
  const gmCreatureGuerrilla* holder = s_currentMeleeGuerrilla;
  // A dying or inactive holder counts as gone although the pointer still names it, so the others
  // needn't wait for its destruction. The null test has to come first.
  return holder == nullptr || holder->IsStateFlagSet(AISTATE_DYING) || !holder->IsStatus(c_activeStatus);
}

void gmCreatureGuerrilla::TakeMeleeSlot() {
  // Only the taker is marked. A previous holder keeps its flag 0x10 and learns of the loss when
  // ChooseGoal next asks HoldsMeleeSlot.
  SetStateFlag(c_meleeSlotFlag);
  s_currentMeleeGuerrilla = this;
}

void gmCreatureGuerrilla::ReleaseMeleeSlot() {
  // The comparison lets a creature call this without knowing whether it holds the slot; another's
  // claim is left alone.
  if (s_currentMeleeGuerrilla == this) s_currentMeleeGuerrilla = nullptr;
}

bool gmCreatureGuerrilla::HasNewMeleeHit() const {
  const gmCreatureDamageKnowledge& damage = GetKnowledgeModel()->m_damageKnowledge;
  // Both masks must match: a new hit (0x2) of type 0x4 counts, one of type 0x8 doesn't, nor does
  // an old hit of type 0x4.
  return (damage.flags & c_newHitFlag) != 0 && (damage.damageType & c_meleeHitTypes) != 0;
}

void gmCreatureGuerrilla::SetupInitialState() {
  SetStateFlagExclusive(c_patrolFlags);
  if (gmActorGuerrilla* body = GetGuerrilla())
    body->SetAlert(false);
  else
    SetAlert(false);
  // A stealthed start differs only in its goal. The flags are those of patrol, so once the waiting
  // goal can be replaced ChooseGoal treats it like any patrolling guerrilla.
  SetCurrentGoal(m_startStealthed ? c_lieInWaitGoal : AIGOAL_PATROL, nullptr, false);
}

void gmCreatureGuerrilla::SetupCreatureTraits() {
  GetTraits().Clear();
  GetTraits().AddWeapon(&c_weaponTraitsLaserBolt);
}

void gmCreatureGuerrilla::TakeDamage(const gmDamageDetails& details) {
  const gmCreatureBase* attacker = details.attacker;
  // For a projectile fired from a weapon, the weapon's owner replaces the attacker named in the
  // details, so a thrown or fired hit is traced to the creature behind it.
  if (details.projectile != nullptr && details.projectile->GetWeapon() != nullptr)
    attacker = details.projectile->GetWeapon()->GetWeaponOwner();
  // Guerrillas do not hurt each other.
  if (attacker != nullptr && attacker->IsOfCreatureType(c_creatureType)) return;
  gmCreatureAI::TakeDamage(details);
}

void gmCreatureGuerrilla::UpdateGoals(float dt) {
  // This only runs the goal; choosing one is left to Decide, which does so just before.
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
}

// The first guerrilla to engage finds the slot free, approaches and takes it. A second one
// engaging while the first is alive and active gets the flanking goal.
void gmCreatureGuerrilla::Engage() {
  if (MeleeSlotFree()) {
    SetCurrentGoal(c_approachGoal, nullptr, false);
    TakeMeleeSlot();
  } else {
    SetCurrentGoal(c_flankingWaitGoal, nullptr, false);
  }
}

void gmCreatureGuerrilla::ChooseGoal() {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  const int awareness = knows->GetAttentionLevel();
  if (IsStateFlagSet(AISTATE_PATROL)) {
    if (awareness == gmKnowledgeModel::Awareness_Aware) {
      ResetBehaviour(false);
      // The combat flags are written before Engage because they replace the whole set: 0x1220
      // lacks 0x10, so writing them afterwards would wipe the mark TakeMeleeSlot has just made.
      SetStateFlagExclusive(c_combatFlags);
      Engage();
    }
  } else if (IsStateFlagSet(AISTATE_COMBAT)) {
    if (awareness == gmKnowledgeModel::Awareness_Lost) {
      ResetBehaviour(false);
      SetCurrentGoal(AIGOAL_FIND_PLAYER, nullptr, false);
      SetStateFlagExclusive(c_searchFlags);
      // The slot is freed on losing the player, so that a flanker still in combat can move up. The
      // return skips the distance rules, which apply to combat only.
      ReleaseMeleeSlot();
      return;
    }
    const float distanceSquared = knows->m_distanceToEnemySq;
    const float melee = c_guerrillaMeleeDistance * c_guerrillaMeleeDistance;
    switch (static_cast<int>(GetCurrentGoalType())) {
      case static_cast<int>(c_approachGoal):
        // Melee starts below 6.5 units (42.25 squared) but is given up only beyond 20 (400
        // squared). At 10 units, 100 squared, either goal therefore carries on, which keeps the
        // creature from flipping between them.
        if (distanceSquared < melee) {
          ResetBehaviour(false);
          SetCurrentGoal(c_meleeGoal, nullptr, false);
        }
        break;
      case static_cast<int>(c_meleeGoal):
        if (distanceSquared > 400.0f) {
          ResetBehaviour(false);
          SetCurrentGoal(c_approachGoal, nullptr, false);
        } else if (!HoldsMeleeSlot()) {
          ResetBehaviour(false);
          SetCurrentGoal(c_flankingWaitGoal, nullptr, false);
        }
        break;
      case static_cast<int>(c_flankingWaitGoal):
        // A free slot sends the flanker in by way of the approach. If the slot is held but the
        // flanker has just taken a blow, it takes the slot from its holder and goes straight to
        // melee.
        if (MeleeSlotFree()) {
          ResetBehaviour(false);
          SetCurrentGoal(c_approachGoal, nullptr, false);
          TakeMeleeSlot();
        } else if (HasNewMeleeHit()) {
          ResetBehaviour(false);
          SetCurrentGoal(c_meleeGoal, nullptr, false);
          TakeMeleeSlot();
        }
        break;
      default:
        break;
    }
  } else if (IsStateFlagSet(AISTATE_SEARCH)) {
    if (awareness == gmKnowledgeModel::Awareness_Aware) {
      ResetBehaviour(false);
      SetStateFlagExclusive(c_combatFlags);
      Engage();
    }
    // Only full unawareness ends the search. While the level stays at Awareness_Lost neither test
    // matches and the find-player goal is kept.
    if (knows->GetAttentionLevel() == gmKnowledgeModel::Awareness_Unaware) {
      ResetBehaviour(false);
      SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
      SetStateFlagExclusive(c_patrolFlags);
    }
  }
}

void gmCreatureGuerrilla::UpdateDecisionLogic(float dt) {
  Count(Hook_UpdateDecisionLogic, dt);
  Decide(dt);
  // Reporting sits outside Decide so that it also runs after that method's early returns, and it
  // sees the state this update produced.
  ReportChanges();
}

int gmCreatureGuerrilla::ObjectID() const {
  return GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
}

void gmCreatureGuerrilla::ReportChanges() {
  const int id = ObjectID();
  // Only the three modes and the riding flag are compared, so changes in other flags print no
  // line.
  const std::uint64_t flags = GetStateFlags() & (AISTATE_PATROL | AISTATE_SEARCH | AISTATE_COMBAT | c_ridingFlag);
  if (!m_reported || flags != m_reportedFlags) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureGuerrilla: %d mode 0x%llx -> 0x%llx\n", id,
                                                                static_cast<unsigned long long>(m_reportedFlags),
                                                                static_cast<unsigned long long>(flags)));
    m_reportedFlags = flags;
  }
  const gmAiGoalType goal = GetCurrentGoalType();
  if (!m_reported || goal != m_reportedGoal) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureGuerrilla: %d goal %d -> %d\n", id,
                                                                static_cast<int>(m_reportedGoal), static_cast<int>(goal)));
    m_reportedGoal = goal;
  }
  m_reported = true;
  const mlVector3D at = GetPosition();
  // The flag is not reset here, so a guerrilla that loses the player and re-enters combat prints
  // no second alert.
  if (!m_alerted && IsStateFlagSet(AISTATE_COMBAT)) {
    m_alerted = true;
    const mlVector3D robot = GetKnowledgeModel()->GetOpponentPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureGuerrilla: %d alert at (%.2f, %.2f, %.2f), the robot at (%.2f, %.2f)\n", id, static_cast<double>(at.x),
        static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(robot.x), static_cast<double>(robot.y)));
  }
  const gmActorGuerrilla* body = GetGuerrilla();
  const gmGuerrillaSpring* spring = body != nullptr ? body->GetSpring() : nullptr;
  const bool springing = spring != nullptr && spring->IsSpringing();
  // Only the step from not springing to springing is printed. The state is stored at every call,
  // so a spring lasting many updates gives one line and the next spring a new one.
  if (springing && !m_reportedSpring) {
    const mlVector3D to = spring->GetTarget();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureGuerrilla: %d springs (%d) from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)\n", id, spring->GetSpringType(),
        static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(to.x),
        static_cast<double>(to.y), static_cast<double>(to.z)));
  }
  m_reportedSpring = springing;
  gmGuerrillaLeapingMove* leaps = body != nullptr ? body->GetLeapingMove() : nullptr;
  const std::size_t points = leaps != nullptr && leaps->IsActive() ? leaps->GrabPoints().size() : 0;
  // The number of grab points tells one leap from the next: counts of 3, 3, 2, 0 print at the
  // first 3 and at the 2. The 0 resets the memory, so a later leap may start at 2 and still be
  // printed.
  if (points != 0 && points != m_reportedLeapPoints) {
    const mlVector3D to = leaps->GetTarget();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureGuerrilla: %d leaps (%d) from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)\n", id, leaps->GetCurrentLeapType(),
        static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(to.x),
        static_cast<double>(to.y), static_cast<double>(to.z)));
  }
  m_reportedLeapPoints = points;
  // A missing body or throw command counts as no throws, which keeps the comparison valid before
  // either exists.
  const int throws = body != nullptr && body->GetGrenadeThrow() != nullptr ? body->GetGrenadeThrow()->GetThrowCount() : 0;
  if (throws != m_reportedThrows) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureGuerrilla: %d grenade %d from (%.2f, %.2f)\n", id,
                                                                throws, static_cast<double>(at.x), static_cast<double>(at.y)));
    m_reportedThrows = throws;
  }
}

void gmCreatureGuerrilla::Decide(float dt) {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // Impacts are handled ahead of the early returns, so a guerrilla in the middle of a move still
  // learns where the player is. Those returns also skip clearing the queue at the end, leaving the
  // messages for a later update.
  if (knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false) ||
      knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, false))
    knows->PlayerPositionCheat(true);
  if (IsStateFlagSet(c_busyFlags)) return;
  if (gmActorGuerrilla* body = GetGuerrilla(); body != nullptr && body->PerformingUninteruptableCommand()) {
    // The waiting goal isn't updated while such a command runs, so the suit has to be switched off
    // here for the guerrilla to be visible as it moves.
    if (GetCurrentGoalType() == c_lieInWaitGoal && GetStealthSuit() != nullptr) GetStealthSuit()->SetActive(false);
    return;
  }
  gmAIGoal* goal = GetCurrentGoal();
  // The choice precedes the update so that a newly chosen goal already runs in this step.
  if (goal == nullptr || goal->Interruptable() || goal->Finished()) ChooseGoal();
  UpdateGoals(dt);
  knows->ClearMessageQueue();
}
