/*
 * Plans one escape from the projectile held by the knowledge model, then hands over to the search
 * state. Initialise makes the whole choice: it works out the flat travel direction, settles an
 * action and a direction rule, tries up to five landing points through ValidateLandPosition and
 * queues the run or dive. Update just waits for the plan to empty, so a choice that found no
 * landing place also ends in the search once no other action is left.
 */
#include "game/ai/goals/GM_AIGoal_FleeExplosion.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Vector2D.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_Dive.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

utProbabilityDistribution<gmAIGoal_FleeExplosion::AvoidanceAction>
    gmAIGoal_FleeExplosion::c_grenadeGruntAvoidanceActionProbabilities(8);
utProbabilityDistribution<gmAIGoal_FleeExplosion::AvoidanceLogic>
    gmAIGoal_FleeExplosion::c_grenadeGruntAvoidanceLogicProbabilities(8);
utProbabilityDistribution<gmAIGoal_FleeExplosion::AvoidanceAction>
    gmAIGoal_FleeExplosion::c_mediumGruntAvoidanceActionProbabilities(8);
utProbabilityDistribution<gmAIGoal_FleeExplosion::AvoidanceLogic>
    gmAIGoal_FleeExplosion::c_mediumGruntAvoidanceLogicProbabilities(8);
bool gmAIGoal_FleeExplosion::s_initialisedStaticData = false;

namespace gmAIGoal_FleeExplosionImpl {
float Fraction() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

// A horizontal offset of 0.2 r in the direction of the angle r' x 2 pi.
mlVector3D RandomOffset() {
  const float r = Fraction();
  const float turn = Fraction();
  float sine = 0.0f;
  float cosine = 0.0f;
  mlSinCosFast(mlAngleNormalise(turn * mlTwoPi), &sine, &cosine);
  // A draw of 0.5 gives a length of 0.1. Added to a unit vector, the longest offset turns it by
  // about 11.5 degrees at most.
  const float length = gmAIGoal_FleeExplosion::c_offsetLength * r;
  return mlVector3D(cosine * length, sine * length, 0.0f);
}
}  // namespace gmAIGoal_FleeExplosionImpl

gmAIGoal_FleeExplosion::gmAIGoal_FleeExplosion(gmCreatureAI* creature) : gmAIGoal(creature) {
  if (s_initialisedStaticData) return;
  // The tables are shared by all instances, so without this flag each new goal would add the same
  // entries again.
  s_initialisedStaticData = true;
  c_grenadeGruntAvoidanceActionProbabilities.AddValue(AvoidanceAction_Run, 1.0f);
  c_grenadeGruntAvoidanceActionProbabilities.AddValue(AvoidanceAction_Dive, 3.0f);
  c_grenadeGruntAvoidanceActionProbabilities.AddValue(AvoidanceAction_Nothing, 0.0f);
  c_grenadeGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_Along, 1.0f);
  // Weights need not add up to 1: this table totals 9, with 6 of it on AgainstTravel.
  c_grenadeGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_AgainstTravel, 6.0f);
  c_grenadeGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_WithTravel, 1.0f);
  c_grenadeGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_Random, 1.0f);
  c_mediumGruntAvoidanceActionProbabilities.AddValue(AvoidanceAction_Run, 1.0f);
  c_mediumGruntAvoidanceActionProbabilities.AddValue(AvoidanceAction_Dive, 2.0f);
  c_mediumGruntAvoidanceActionProbabilities.AddValue(AvoidanceAction_Nothing, 0.0f);
  c_mediumGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_Along, 0.6f);
  c_mediumGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_AgainstTravel, 1.4f);
  c_mediumGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_WithTravel, 0.4f);
  c_mediumGruntAvoidanceLogicProbabilities.AddValue(AvoidanceLogic_Random, 0.9f);
}

void gmAIGoal_FleeExplosion::Update(float) {
  if (m_owner->GetPlanSize() != 0) return;
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
  m_owner->DoStateChange(gmCreatureAI::AISTATE_SEARCH);
}

void gmAIGoal_FleeExplosion::Exit() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
}

bool gmAIGoal_FleeExplosion::Interruptable() {
  return m_owner->GetPlanSize() == 0;
}

void gmAIGoal_FleeExplosion::Initialise(const gmAIGoalParameters*) {
  // A proximal projectile must be present when this is called, since the pointer is used at once.
  const gmKnowledgeModel::ProximalProjectile* projectile = m_owner->GetKnowledgeModel()->GetProximalProjectile();
  mlVector2D d(projectile->direction.x, projectile->direction.y);
  // A projectile at rest or moving straight up or down has no flat direction; the existing plan is
  // then left untouched, as it is cleared only below.
  if (!d.NormaliseSafe()) return;
  m_owner->ClearPlan(true);
  const mlVector3D here = m_owner->GetPosition();
  const mlVector2D p(here.x - projectile->position.x, here.y - projectile->position.y);
  const float c = mlVectorCross2D(d, p);
  // This is p turned a quarter circle and scaled by c, whose sign tells which side of the path the
  // creature is on. With d (1,0), p (10,2) and c = 1*2 - 0*10 = 2, side is (-4,20): off the path
  // and slightly against the travel. Right on the path c is 0, and the random offset alone gives
  // the direction.
  const mlVector3D side(-c * p.y, c * p.x, 0.0f);

  bool alert = false;
  AvoidanceAction action = AvoidanceAction_Dive;
  AvoidanceLogic logic = AvoidanceLogic_AgainstTravel;
  if (m_owner->GetCreatureType() == c_mediumGruntType) {
    // All three are drawn before the trait is tested, so both kinds of medium grunt use the same
    // number of draws.
    const float first = gmAIGoal_FleeExplosionImpl::Fraction();
    const float second = gmAIGoal_FleeExplosionImpl::Fraction();
    const float third = gmAIGoal_FleeExplosionImpl::Fraction();
    if ((m_owner->GetTraits().GetFlags() & c_grenadeTrait) != 0) {
      alert = first < c_grenadeAlertChance;
      c_grenadeGruntAvoidanceActionProbabilities.GetValueOrLastWeighted(second, action);
      c_grenadeGruntAvoidanceLogicProbabilities.GetValueOrLastWeighted(third, logic);
    } else {
      alert = first < c_alertChance;
      c_mediumGruntAvoidanceActionProbabilities.GetValueOrLastWeighted(second, action);
      c_mediumGruntAvoidanceLogicProbabilities.GetValueOrLastWeighted(third, logic);
    }
  }
  // Queued before a landing place is known, so the alert stays in the plan even when none is
  // found.
  if (alert) m_owner->AddToPlan(gmAction_Alert::GetAction(m_owner));

  mlVector3D landing;
  bool found = false;
  for (int attempt = 0; attempt < c_attempts && !found; ++attempt) {
    mlVector3D direction;
    switch (logic) {
      case AvoidanceLogic_Along:
        direction = mlVector3D(d.x, d.y, 0.0f) + gmAIGoal_FleeExplosionImpl::RandomOffset();
        break;
      case AvoidanceLogic_AgainstTravel:
        direction = side + gmAIGoal_FleeExplosionImpl::RandomOffset();
        break;
      case AvoidanceLogic_WithTravel:
        direction = side * -1.0f + gmAIGoal_FleeExplosionImpl::RandomOffset();
        break;
      default: {
        // Separate statements fix the order of the draws, which C++ leaves open for function
        // arguments.
        const float x = gmAIGoal_FleeExplosionImpl::Fraction();
        const float y = gmAIGoal_FleeExplosionImpl::Fraction();
        const float z = gmAIGoal_FleeExplosionImpl::Fraction();
        direction = mlVector3D(2.0f * x - 1.0f, 2.0f * y - 1.0f, 2.0f * z - 1.0f);
        break;
      }
    }
    if (!direction.NormaliseSafe()) continue;
    const bool sideways = logic == AvoidanceLogic_AgainstTravel || logic == AvoidanceLogic_WithTravel;
    const float r = gmAIGoal_FleeExplosionImpl::Fraction();
    // Sideways gives 14 to 17 and the rest 12 to 20, so a draw of 0.5 means 15.5 or 16. The random
    // rule also has a height part, which ValidateLandPosition replaces, so its flat distance can
    // be shorter.
    const float distance = sideways ? 14.0f + 3.0f * r : 12.0f + 8.0f * r;
    mlVector3D candidate = here + direction * distance;
    if (ValidateLandPosition(candidate)) {
      landing = candidate;
      found = true;
    }
  }
  if (!found) return;
  auto* actor = m_owner->GetFullActor();
  switch (action) {
    case AvoidanceAction_Run:
      if (actor != nullptr) actor->StopAllCommands();
      m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, landing, nullptr, 1));
      break;
    case AvoidanceAction_Dive:
      if (actor != nullptr) actor->StopAllCommands();
      m_owner->AddToPlan(gmAction_Dive::GetAction(m_owner, landing));
      break;
    default:
      break;
  }
}

bool gmAIGoal_FleeExplosion::ValidateLandPosition(mlVector3D& position) {
  gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(position);
  if (sector == nullptr) return false;
  if (!sector->Bounds(position)) sector->Capture(position);
  const mlVector3D here = m_owner->GetPosition();
  // The ground is probed from the creature's own height, and subtracting the height found puts the
  // point on the ground: 5 with 1.5 above ground gives 3.5.
  position.z = here.z;
  gmHeightMapResultHelper ground;
  const float above = gmScriptRoutines::GetHeightAboveGround(position, &ground, c_groundProbe,
                                                             mlVector3D(0.0f, 0.0f, 1.0f), 1.0f, false, 0);
  if (!ground.found) return false;
  position.z -= above;
  const gmPathfindSector* standing = m_owner->GetKnowledgeModel()->m_currentSector;
  bool reachable = false;
  // A point in the creature's own sector needs no line test; with no current sector no point
  // counts as reachable.
  if (standing == sector)
    reachable = true;
  else if (standing != nullptr)
    reachable = standing->StraightLineBetweenPointsExists(here, position);
  const float distance = (position - here).Magnitude();
  // Steepness is height against the full 3D distance: a point 15 away may lie up to 4.5 higher or
  // lower.
  if (std::fabs(position.z - here.z) > c_steepness * distance || distance < c_nearest || distance > c_farthest)
    return false;
  return reachable;
}
