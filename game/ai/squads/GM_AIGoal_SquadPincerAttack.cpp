/*
 * Works out one flanking point for the base class's plan and counts the damage the owner takes
 * while that plan runs. Initialise clears the counts and lets the base lay the plan, which calls
 * back into CalculateManeuverPoint; Update then consumes recorded hits and resets the owner's
 * behaviour once there are enough.
 */
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/squads/GM_Squad.h"

void gmAIGoal_SquadPincerAttack::Initialise(const gmAIGoalParameters* params) {
  m_meleeHits = 0;
  m_otherHits = 0;
  gmAIGoal_SquadManeuver::Initialise(params);
}

void gmAIGoal_SquadPincerAttack::Reset() {
  m_meleeHits = 0;
  m_otherHits = 0;
}

void gmAIGoal_SquadPincerAttack::Update(float) {
  gmCreatureDamageKnowledge& damage = m_owner->GetKnowledgeModel()->m_damageKnowledge;
  if ((damage.flags & gmCreatureDamageKnowledge::c_flagRecorded) != 0 && (damage.damageType & c_meleeDamage) != 0) {
    // Clearing the flag keeps one hit from being counted again on the next update. It also makes
    // the test below fail, so damage with both melee and other bits counts as melee alone.
    damage.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
    ++m_meleeHits;
  }
  if ((damage.flags & gmCreatureDamageKnowledge::c_flagRecorded) != 0 && (damage.damageType & c_otherDamage) != 0) {
    damage.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
    ++m_otherHits;
  }
  if (m_meleeHits > 0 || m_otherHits >= c_otherHitsToStop) {
    m_owner->ResetBehaviour(false);
    m_meleeHits = 0;
    m_otherHits = 0;
  }
}

bool gmAIGoal_SquadPincerAttack::CalculateManeuverPoint(int index, const mlVector3D& from, mlVector3D& point,
                                                        const gmAIGoalParameters* params) const {
  if (index != 0 || params == nullptr || m_subject == nullptr) return false;
  gmSquad* squad = m_owner->GetSquad();
  if (squad == nullptr) {
    // Pincers are ordered to squad members only.
    qorPlatformOutputDebugString("gmAIGoal_SquadPincerAttack: a creature without a squad takes no pincer point\n");
    return false;
  }
  const gmCreatureAI* leader = squad->GetLeader();
  // Subordinates measure from the leader, so the whole squad shares one line to the opponent; the
  // leader measures from its own place.
  const mlVector3D base = m_owner->IsSubordinateInASquad() && leader != nullptr ? leader->GetPosition() : from;
  mlVector3D velocity = mlVector3DZero;
  if (const auto* creature = dynamic_cast<const gmCreatureBase*>(m_subject)) velocity = creature->GetVelocity();
  mlVector3D u = m_subject->GetPosition() + velocity * c_lead;
  const float d = FindUnitVectorTowardsPoint(base, u);
  // A quarter turn of the direction in the ground plane: for u = (1, 0) the flag gives (0, 1),
  // otherwise (0, -1).
  const mlVector3D side = params->flag ? mlVector3D(-u.y, u.x, 0.0f) : mlVector3D(u.y, -u.x, 0.0f);
  mlVector3D formation = mlVector3DZero;
  squad->FindFormationOffset(m_owner->GetSquadIndex(), formation);
  const mlVector3D p = u * (d + params->value0) + side * params->value1 + formation;
  const float length = p.Magnitude();
  // Only the direction of p is kept and its length becomes d. With d = 30, value0 = 10, value1 =
  // 30 and no formation offset, p is 40 ahead and 30 aside, length 50, and scales to 24 ahead and
  // 18 aside, again 30 from the base.
  const mlVector3D target = length > 0.0f ? base + p * (d / length) : base;
  // The map adjustment works from the member's own position, so the target is made relative to
  // that instead of the base.
  mlVector3D offset = target - from;
  AdjustOffsetStayOnMap(from, offset, c_heightTolerance);
  point = offset;
  return true;
}

gmAIAction* gmAIGoal_SquadPincerAttack::GetAttackAction() {
  return gmAction_Attack::GetAction(m_owner, 1, 0);
}
