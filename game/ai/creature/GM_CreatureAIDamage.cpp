// gmCreatureAI: damage and death. Whether a hit counts, its impact, the damage, the pain lines, and then
// the death or the reaction to the hit.
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/spawning/GM_CreatureMorgue.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/actions/GM_Action_KnockDown.h"
#include "game/ai/actions/GM_Action_MeleeHitReaction.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/commands/GM_DeathCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/actors/creatures/GM_CreatureBossGaleth.h"
#include "game/actors/creatures/GM_CreatureBossGravmaul.h"
#include "game/actors/creatures/GM_CreatureBossSkyrend.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <vector>

namespace gmCreatureAIDamageImpl {
// The impact types take in both melee bits: 0x46 is 0x6 plus 0x40, and 0x40 is also one of the
// repeated pain types.
constexpr std::uint32_t c_impactTypes = 0x46;
constexpr std::uint32_t c_meleeTypes = 0x6;
constexpr std::uint32_t c_repeatedPainTypes = 0xC0;
constexpr std::uint32_t c_explosiveType = 0x10;
constexpr std::uint32_t c_droneKillTypes = 0xA00;
constexpr int c_impactType = -1;
constexpr unsigned int c_impactFlags = 0x800;
constexpr int c_painPriority = 5;

// Null when the actor is null, is no gmActorSimple or holds no gmKnockDownCommand, so callers test
// one pointer for all of these.
gmKnockDownCommand* KnockDownCommand(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmKnockDownCommand*>(simple->GetKnockDownCommand()) : nullptr;
}

void PlayPain(const mlVector3D& at) {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoice(static_cast<gmSoundID>(gmCreatureAI::c_painSound), at, true,
                      static_cast<gmSoundList::soundPriority>(c_painPriority), false, false);
}

// TakeDamage uses this to rule out a knock-down of these bosses while the shield action runs.
bool IsShieldedBoss(const gmCreatureAI* creature) {
  return dynamic_cast<const gmCreatureBossGravmaul*>(creature) != nullptr ||
         dynamic_cast<const gmCreatureBossSkyrend*>(creature) != nullptr ||
         dynamic_cast<const gmCreatureBossGaleth*>(creature) != nullptr;
}
}  // namespace gmCreatureAIDamageImpl

using namespace gmCreatureAIDamageImpl;

// Works on a copy, because the shield and drone rules change the amount and StartDeath changes the
// direction and push. The order is filter, impact, damage, the record in the knowledge model, and
// last either the death or a reaction.
void gmCreatureAI::TakeDamage(const gmDamageDetails& details) {
  gmDamageDetails copy = details;
  const auto type = static_cast<std::uint32_t>(copy.hitType);
  // A creature that is knocked down, dying or dropping ignores a hit without a
  // c_damageThroughFilter bit altogether: no impact, no damage, no record.
  if ((CurrentlyPerformingAction(AIACTION_KNOCK_DOWN) || IsStateFlagSet(AISTATE_DYING | AISTATE_DROPPING)) &&
      (type & c_damageThroughFilter) == 0)
    return;
  // A weapon's hit counts as its owner's. The result can be null, and the tests below allow for
  // that.
  gmCreatureBase* attacker = copy.weapon != nullptr ? copy.weaponOwner : copy.attacker;
  if (attacker != this && (type & c_impactTypes) != 0) {
    const gmSurfaceImpactManager::ImpactEvent event{copy.position, copy.secondVector, copy.direction, c_impactType,
                                                    nullptr, c_impactFlags, 0};
    if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
      impacts->SpawnImpact(event, gmSurfaceImpactManager::ImpactType_Default, 0);
  }
  // The creature's own hits end here, before any damage is passed on or recorded.
  if (attacker == this) return;

  if (IsStateFlagSet(AISTATE_SHIELDING)) {
    copy.amount *= IsOfCreatureType(c_sargeType) ? c_sargeShieldFactor : c_shieldFactor;
    m_knowledgeModel->NeedToReactToAttack(true);
    m_knowledgeModel->RecordBlockedAttack(copy);
  }
  // This replaces the amount after the shield factor was applied, so a shield does not lessen it.
  if (GetCreatureType() == c_sentryDroneType && (type & c_droneKillTypes) != 0) copy.amount = GetMaxHealth();

  gmCreatureBase::TakeDamage(copy);
  // StartDeath reads the killer from the model's m_damageKnowledge, so the model has to get the
  // hit before the health test below.
  m_knowledgeModel->TakeDamage(copy);

  gmActorBase* actor = GetActor();
  if (actor != nullptr) {
    if ((type & c_meleeTypes) != 0) {
      PlayPain(actor->GetPosition());
    } else if ((type & c_repeatedPainTypes) != 0) {
      for (int i = 0; i < 3; ++i) PlayPain(actor->GetPosition());
    }
    // A hit that passes the filter can reach a creature already dying; the flag test keeps
    // StartDeath from running a second time.
    if (actor->GetHealth() <= 0.0f && !IsStateFlagSet(AISTATE_DYING)) {
      StartDeath(copy);
      return;
    }
  }

  // The reaction.
  int lastComboHit = c_defaultLastComboHit;
  const bool byRobot = attacker != nullptr && attacker->GetCreatureType() == c_playerRobotType;
  if (byRobot) {
    const gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
    // A combo of length 3 gives 2, the attackValue that marks the final hit in the tests below.
    if (robot != nullptr && robot->GetMeleeComboLength() > 0) lastComboHit = robot->GetMeleeComboLength() - 1;
  }
  const int reaction = m_traits.GetAttackReaction(type, static_cast<std::uint32_t>(copy.weaponType));
  // In these states the damage has already been passed on; only the reaction is left out.
  if (IsStateFlagSet(AISTATE_TRANSFORMING | AISTATE_VEHICLE_FORM | AISTATE_DYING | AISTATE_PUNCHING | AISTATE_DROPPING |
                     AISTATE_SCRIPTED))
    return;
  // The creature's own melee combo is interrupted only by a hit whose attackValue matches
  // lastComboHit or by a knock-down reaction.
  if (IsStateFlagSet(AISTATE_MELEE_COMBO) && copy.attackValue != lastComboHit && reaction != c_reactionKnockDown) return;
  const float threshold =
      attacker != nullptr && attacker->IsOfCreatureType(c_playerRobotType | c_mannedTurretType) ? 0.0f : c_knockDownThreshold;
  const bool playerMelee = (type & c_meleeTypes) != 0 && byRobot;
  const bool finalComboHit = playerMelee && copy.attackValue == lastComboHit;
  const bool shieldFront = CurrentlyPerformingAction(AIACTION_SHIELD);
  bool knockDown = copy.amount >= threshold && reaction == c_reactionKnockDown;
  if (finalComboHit && !IsOfCreatureType(c_heavyKnockDownTypes)) knockDown = true;
  // This veto comes last, so it overrules the final combo hit too: a sarge performing its shield
  // action is not knocked down, whatever the two lines above decided.
  if ((IsOfCreatureType(c_sargeType) || IsShieldedBoss(this)) && shieldFront) knockDown = false;

  if (playerMelee && !knockDown) {
    // With the shield up, or for a sarge, a fraction of 0 lets even a slight melee hit cause a
    // reaction; others must lose at least c_meleeReactionFraction of their full health. The
    // maxHealth test below guards the division.
    const float fraction = (shieldFront || IsOfCreatureType(c_sargeType)) ? 0.0f : c_meleeReactionFraction;
    const float maxHealth = GetMaxHealth();
    if (copy.amount < c_meleeReactionLimit && maxHealth > 0.0f && copy.amount / maxHealth >= fraction &&
        !IsStateFlagSet(AISTATE_AIRBORNE)) {
      if (shieldFront) {
        // The cast relies on shieldFront, which says that the current action is the shield action.
        static_cast<gmAction_Shield*>(GetCurrentAction())->ApplyMeleeImpact(finalComboHit ? 1 : 0);
      } else {
        auto* simple = dynamic_cast<gmActorSimple*>(actor);
        if (simple != nullptr && simple->GetMeleeHitReactionCommand() != nullptr &&
            CanPerformAction(AIACTION_MELEE_HIT_REACTION)) {
          if (IsOfCreatureType(c_sargeType)) {
            simple->StopAllCommands();
            ClearPlan(false);
          } else {
            ResetBehaviour(true);
          }
          // The old plan is dropped first, so that the reaction does not wait behind it.
          if (gmAIAction* hit = gmAction_MeleeHitReaction::GetAction(this, copy)) AddToPlan(hit);
        }
      }
    }
  }
  if (knockDown) {
    m_knowledgeModel->NeedToReactToAttack(true);
    gmKnockDownCommand* command = KnockDownCommand(actor);
    // Only a hit that passed the filter at the top gets here with the creature already down. It is
    // added to the running command instead of starting a second knock-down.
    if (CurrentlyPerformingAction(AIACTION_KNOCK_DOWN)) {
      if (command != nullptr) command->AddDamage(copy);
    } else if (command != nullptr) {
      ResetBehaviour(true);
      if (gmAIAction* down = gmAction_KnockDown::GetAction(this, copy)) AddToPlan(down);
    }
  }
}

// Sets up the death from the hit, taking what it needs from the running behaviour before that is
// reset. It ends with the dying flag set, which makes TakeDamage drop later hits that lack a
// c_damageThroughFilter bit.
void gmCreatureAI::StartDeath(gmDamageDetails& copy) {
  const auto type = static_cast<std::uint32_t>(copy.hitType);
  const gmCreatureBase* killer = m_knowledgeModel->m_damageKnowledge.attacker;
  if ((type & c_explosiveType) != 0 && killer != nullptr) {
    // The push points from the killer to this creature: a killer at (0, 0, 0) and a creature at
    // (300, 400, 0) give (0.6, 0.8, 0).
    mlVector3D away = GetPosition() - killer->GetPosition();
    away.NormaliseSafe();
    copy.direction = away;
    copy.pushStrength = c_explosiveDeathForce;
  }
  std::vector<mlVector3D> velocities;
  // The snapshot must come before ResetBehaviour, while the knock-down is still the current
  // action.
  if (CurrentlyPerformingAction(AIACTION_KNOCK_DOWN))
    if (gmKnockDownCommand* command = KnockDownCommand(GetActor())) command->GetRagDollVelocitySnapshot(velocities);
  ResetBehaviour(true);
  if (m_squad != nullptr) {
    if (LeadsASquad())
      m_squad->Disband();
    else
      LeaveSquad();
  }
  // An empty snapshot is passed as null, so the death command gets velocities only when a
  // knock-down supplied some.
  if (auto* simple = dynamic_cast<gmActorSimple*>(GetActor()))
    if (auto* death = dynamic_cast<gmDeathCommand*>(simple->GetDeathCommand()))
      death->Start(copy, velocities.empty() ? nullptr : &velocities);
  // Flags outside the persistent mask are dropped here, apart from the two that are set.
  m_stateFlags = (m_stateFlags & AISTATE_PERSISTENT_MASK) | AISTATE_DYING | AISTATE_ROBOT_FORM;
  // SendMessage returns at once for a null recipient, so a creature without a parent needs no test
  // here.
  gmCreatureMessageManager::SendMessage(GetParent(), gmCreatureMessage::MSG_CHILD_DYING, this);
  if (gmCreatureMorgue::s_instance != nullptr) gmCreatureMorgue::s_instance->Add(0);
}
