/*
 * Keeps a creature alternating between moving to a new combat position and firing from where it
 * stands. Update runs two timers that can force a move, then asks NextAttackOpponentPath for a
 * path when the plan is empty; that in turn picks a kind of position, turns it into a point and
 * starts a search, whose result may come frames later. m_seekingPosition links these steps: it
 * tells a creature that is waiting for a path from one that chose to hold, and the waiting one
 * does not shoot. m_nextPosition is where each new search starts.
 */
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Evade.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/actions/GM_Action_ThrowGrenade.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "game/ai/goals/GM_CombatZone.h"
#include "game/ai/goals/GM_CombatZoneManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/flow/executor/GM_GameTime.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

namespace gmAIGoalAttackOpponent2Impl {
constexpr float kTwoPi = 6.2831855f;
// This is 50 degrees in radians, the furthest an advance or a shift is turned to either side.
constexpr float kShiftMaxAngle = 0.8726646f;
}  // namespace gmAIGoalAttackOpponent2Impl

gmAIGoal_AttackOpponent2::gmAIGoal_AttackOpponent2(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), m_lastKnownPlayerPosition(creature != nullptr ? creature->GetKnowledgeModel() : nullptr) {}

float gmAIGoal_AttackOpponent2::Tuning(int element, float defaultValue) const {
  return gmCreatureDataManager::GetFloat(m_owner, static_cast<DataElement>(element), defaultValue);
}

void gmAIGoal_AttackOpponent2::Initialise(const gmAIGoalParameters* parameters) {
  m_seekingPosition = false;
  m_lastKnownPlayerPosition.SetModel(m_owner->GetKnowledgeModel());
  gmAIMovementGoal::Initialise(parameters);
}

void gmAIGoal_AttackOpponent2::Reset() {
  gmAIMovementGoal::Reset();
  m_seekingPosition = false;
  const float panicMin = Tuning(DataElement_PanicMoveTimeMin, 0.7f);
  const float panicMax = Tuning(DataElement_PanicMoveTimeMax, 5.0f);
  m_panicMoveTimer = Uniform(panicMin, panicMax);
  const float normalMin = Tuning(DataElement_NormalMoveTimeMin, 5.0f);
  const float normalMax = Tuning(DataElement_NormalMoveTimeMax, 15.0f);
  m_normalMoveTimer = Uniform(normalMin, normalMax);
}

// Clearing the plan lets the rest of the same Update look for a path. The flag then holds fire
// until a path arrives or holding is chosen.
void gmAIGoal_AttackOpponent2::ForceNewPosition() {
  ClearPlanAndStopMoving(true);
  if (gmActorEvenSimpler* actor = m_owner->GetFullActor()) actor->StopAllCommands();
  m_seekingPosition = true;
}

void gmAIGoal_AttackOpponent2::Update(float dt) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const float threat = knows->m_threatLevel;
  // With a plan under way the creature is no longer waiting for a path; without one the starting
  // point for the next search is brought up to date.
  if (m_owner->GetPlanSize() != 0)
    m_seekingPosition = false;
  else
    InitialiseNextPosition(m_nextPosition);

  // With no recorded attack or no game clock this keeps the c_noLimit value, which stands for no
  // recent attack.
  float sinceAttacked = c_noLimit;
  if (const gmKnowledgeModel::LastAttack* attack = knows->GetLastAttackKnowledge();
      attack != nullptr && gmGameTime::s_instance != nullptr)
    sinceAttacked = gmGameTime::s_instance->Get(0.0f) - attack->time;
  const float sinceHit = knows->TimeSinceLastHit();

  // The panic timer runs down only while an attack or a hit is recent. In quiet periods it pauses
  // where it is and is not drawn again.
  if (sinceAttacked < c_reactWindow || sinceHit < c_reactWindow) {
    m_panicMoveTimer -= dt;
    if (m_panicMoveTimer <= 0.0f) {
      ForceNewPosition();
      m_panicMoveTimer = Uniform(Tuning(DataElement_PanicMoveTimeMin, 0.7f), Tuning(DataElement_PanicMoveTimeMax, 5.0f));
    }
  }
  // The normal timer pauses in the same way whenever the threat is not low, so a lightly
  // threatened creature also changes place from time to time.
  if (threat < c_lowThreat) {
    m_normalMoveTimer -= dt;
    if (m_normalMoveTimer <= 0.0f) {
      ForceNewPosition();
      m_normalMoveTimer = Uniform(Tuning(DataElement_NormalMoveTimeMin, 5.0f), Tuning(DataElement_NormalMoveTimeMax, 15.0f));
    }
  }

  bool mayShoot = false;
  // This is tested after the timers because they may just have emptied the plan. If an action is
  // still running, any search is dropped so that an outdated path is not followed later.
  if (m_owner->GetPlanSize() != 0) {
    CancelAnyPathfinding();
  } else {
    bool evade = false;
    utPathResult* path = NextAttackOpponentPath(evade, false);
    if (path != nullptr) {
      if (evade) {
        m_nextPosition = path->m_endPosition;
        m_owner->AddToPlan(gmAction_Evade::GetAction(m_owner, path->m_endPosition));
        path->Release();
      } else {
        auto* actor = dynamic_cast<gmActorSimple*>(m_owner->GetActor());
        // A shield carrier has its own limit for shuffling, so that different distances can decide
        // between a shuffle and a full move.
        const bool shielded = m_owner->IsOfCreatureType(c_sargeType) ||
                              (m_owner->IsOfCreatureType(c_mediumGruntType) &&
                               (m_owner->GetTraits().GetFlags() & gmCreatureTraits::c_flagHasShield) != 0);
        const float range = shielded ? c_shieldShuffleRange : c_shuffleRange;
        gmAIAction* move = nullptr;
        // The estimate is squared, hence range * range. An actor without a shuffle command makes a
        // full move at any distance.
        if (path->LengthSquaredEstimate() < range * range && actor != nullptr && actor->GetShuffleCommand() != nullptr)
          move = gmAction_ShuffleToLocation::GetAction(m_owner, path, &m_lastKnownPlayerPosition, 2);
        else
          move = gmAction_MoveToLocation::GetAction(m_owner, path, &m_lastKnownPlayerPosition, 2);
        m_nextPosition = path->m_endPosition;
        m_owner->AddToPlan(move);
      }
      // With a path found, the attack is added to the plan after the move.
      mayShoot = true;
    } else {
      // No path means either holding, which allows a shot, or a search still running, which does
      // not.
      mayShoot = !m_seekingPosition;
    }
  }

  if (mayShoot && knows->CanShootTarget() && knows->GetTimeSinceLastKnewPlayerPosition() < c_shotFreshness) {
    if (CalculateAttackType() == AIACTION_THROW_GRENADE)
      m_owner->AddToPlan(gmAction_ThrowGrenade::GetAction(m_owner, knows->GetLastKnownPlayerPosition()));
    else
      m_owner->AddToPlan(gmAction_AttackLoop::GetAction(m_owner, c_attackLoopTime, c_noLimit, 1));
  }
  m_owner->CheckMovement(mlVector3DZero);
}

// Gives the mean distance to friends as a share of c_friendSpread, from 0 when they are all on the
// spot to 1 when they are far off. Each distance is capped, friends beyond the maximum are
// ignored, and empty places count as fully spread: with a maximum of 4 and two friends at half the
// spread, the result is (0.5 + 0.5 + 1 + 1) / 4 = 0.75.
float gmAIGoal_AttackOpponent2::SpreadFraction() const {
  const std::vector<gmAIOpportunity_Backup::gmFriendData>& friends = m_owner->GetKnowledgeModel()->m_backupOpportunity.GetFriends();
  const int most = gmAIOpportunity_Backup::GetMaxFriends();
  float sum = 0.0f;
  int counted = 0;
  for (const gmAIOpportunity_Backup::gmFriendData& f : friends) {
    if (counted == most) break;
    sum += std::min(std::sqrt(f.distanceSquared), c_friendSpread);
    ++counted;
  }
  sum += c_friendSpread * static_cast<float>(most - counted);
  return sum / static_cast<float>(most) / c_friendSpread;
}

int gmAIGoal_AttackOpponent2::ChoosePositionType(bool force) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const bool lightGrunt = m_owner->GetCreatureType() == c_lightGruntType;
  const bool circle = force || m_owner->IsOfCreatureType(c_spiderTankType) || knows->m_threatLevel >= c_circleThreat;
  const int holdPercent = lightGrunt ? 80 : 25;
  const int upper = lightGrunt ? 17 : 15;
  int type = Position_Circle;
  if (!circle) {
    // A draw below 65536 is scaled to a whole number from 0 to 99; 32768 gives 50.
    const int roll = static_cast<int>((gmSoundRandom::Draw() * 100u) / 65536u);
    if (roll < holdPercent) {
      type = Position_Hold;
    } else {
      const float low = static_cast<float>(holdPercent + 3);
      // The wider the friends are spread, the likelier an advance. With the 25 and 15 settings the
      // threshold runs from 28 to 85, so at spread 0 rolls 25 to 28 advance, and at spread 1 rolls
      // 25 to 85 do. For the light grunt both ends are 83 and the spread has no effect.
      const int threshold = static_cast<int>(low + SpreadFraction() * (static_cast<float>(100 - upper) - low));
      type = roll <= threshold ? Position_Advance : Position_Shift;
    }
  }
  // A light grunt turns about half of its circling moves into holding, even when circling was
  // forced.
  if (lightGrunt && type == Position_Circle && (gmSoundRandom::Draw() * 2u) / 65536u == 0u) type = Position_Hold;
  float zoneExcess = 0.0f;
  const gmCombatZone* zone = gmCombatZoneManager::IsStarted() ? gmCombatZoneManager::GetActiveZone() : nullptr;
  // This is a difference of squares, not a distance: with a radius of 30, an excess of 100 is
  // reached about 31.6 from the centre.
  if (zone != nullptr)
    zoneExcess = (zone->m_position - m_owner->GetPosition()).MagnitudeSquared() - zone->m_radius * zone->m_radius;
  if (m_owner->GetCreatureType() == c_mediumGruntType) {
    const float limit = Uniform(20.0f, 100.0f);
    const auto* medium = dynamic_cast<const gmActorMediumGrunt*>(m_owner->GetActor());
    const float shield = medium != nullptr ? medium->GetRiotShieldHealth() : 0.0f;
    // Going back to the zone overrides whatever was picked above, holding included, but not while
    // the riot shield has health left.
    if (zone != nullptr && zoneExcess > limit && shield <= 0.0f) {
      const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
      const gmPathfinderMap* map = pathfinder != nullptr ? pathfinder->GetMap() : nullptr;
      const gmPathfindSector* zoneSector = map != nullptr ? map->GetSector(zone->m_position, nullptr, 0) : nullptr;
      const gmPathfindSector* here = knows->m_currentSector;
      // The zone must lie in the same sector group as the creature; otherwise the earlier choice
      // stands.
      if (zoneSector != nullptr && here != nullptr && zoneSector->GetGroupID() == here->GetGroupID())
        type = Position_ReturnToZone;
    }
  }
  return type;
}

// Called once per frame while the plan is empty: a running search is polled before any new choice
// is made, so the kind of position is not drawn again until that search ends. Null can mean
// holding, waiting or failure, and the caller tells these apart by m_seekingPosition.
utPathResult* gmAIGoal_AttackOpponent2::NextAttackOpponentPath(bool&, bool force) {
  if (m_pathfindHelper.IsActive()) {
    bool failed = false;
    utPathResult* path = m_pathfindHelper.Update(&failed);
    if (failed) OnPathfindFailed();
    return path;
  }
  const int type = ChoosePositionType(force);
  if (type == Position_Hold) {
    m_seekingPosition = false;
    return nullptr;
  }
  mlVector3D position;
  FindCombatPosition(position, type);
  m_seekingPosition = true;
  return m_pathfindHelper.StartSearch(m_nextPosition, position, nullptr);
}

float gmAIGoal_AttackOpponent2::IdealDistance() const {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const gmWeaponTraits* weapon = m_owner->GetTraits().GetWeapon(0);
  if (weapon == nullptr) return knows->IdealDistanceFromEnemy();
  const float d = std::sqrt((knows->m_lastKnownPosition - m_owner->GetPosition()).MagnitudeSquared());
  // The present distance is kept if the weapon can use it and is otherwise moved to the nearer
  // limit: with limits of 10 and 40, a distance of 5 becomes 10, 25 stays and 60 becomes 40.
  return std::min(std::max(d, weapon->range1Min), weapon->range0Max);
}

bool gmAIGoal_AttackOpponent2::FindCombatPosition(mlVector3D& position, int type) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const mlVector3D o = knows->m_lastKnownPosition;
  const float ideal = IdealDistance();
  mlVector3D p;
  if (type == Position_ReturnToZone) {
    const gmCombatZone* zone = gmCombatZoneManager::IsStarted() ? gmCombatZoneManager::GetActiveZone() : nullptr;
    const mlVector3D centre = zone != nullptr ? zone->m_position : m_owner->GetPosition();
    // The half width is at least 20, so a small or missing zone still gives a spread of points.
    // They fill a square about the centre.
    const float r = std::max(zone != nullptr ? zone->m_radius : 0.0f, 20.0f);
    Uniform(-r, r);  // the height draw, not used
    const float dy = Uniform(-r, r);
    const float dx = Uniform(-r, r);
    p = mlVector3D(centre.x + dx, centre.y + dy, centre.z);
    if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(p)) sector->Capture(p);
  } else if (type == Position_Circle) {
    mlVector3D offset = m_nextPosition - o;
    // Standing exactly on the opponent leaves no direction to circle from, so a fixed one is used.
    if (!offset.NormaliseSafe()) offset = mlVector3D(1.0f, 0.0f, 0.0f);
    // The point is set at the ideal distance from the opponent and then swung round by an arc of 7
    // to 30 units, within the angle the knowledge model allows.
    p = NextRandomPositionFromArc2(o, offset * ideal, ideal, knows->IdealAngleToMove(), 0.0f, true, mlVector2D(7.0f, 30.0f));
    if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(p)) sector->Capture(p);
  } else {
    mlVector3D v = o - m_nextPosition;
    const float len = std::sqrt(v.MagnitudeSquared());
    // On the opponent's own spot any heading will do.
    const mlVector3D u = len > 0.0f ? v * (1.0f / len) : mlVector3D(1.0f, 0.0f, 0.0f);
    const float excess = len - ideal;
    // The step closes the gap to the ideal distance, with at least 7 to 17 units of movement, but
    // should stop 5 short of the opponent and not exceed 20. With len and ideal both 15 and a draw
    // of 12, 3 units would remain, so the step becomes 10; with len 3 it becomes 0.
    float step = Uniform(std::max(7.0f, excess), std::max(17.0f, excess));
    if (len - step < 5.0f) step = std::max(len - 5.0f, 0.0f);
    step = std::min(step, 20.0f);
    const mlVector3D offset = type == Position_Advance ? u * step : u;
    p = NextRandomPositionFromArc2(m_nextPosition, offset, step, gmAIGoalAttackOpponent2Impl::kShiftMaxAngle, 0.0f, true,
                                   mlVector2D(0.0f, c_noLimit));
  }
  position = p;
  return true;
}

mlVector3D gmAIGoal_AttackOpponent2::NextRandomPositionFromArc2(const mlVector3D& centre, const mlVector3D& offset,
                                                               float radius, float maxAngle, float lengthVariation,
                                                               bool keepCentreHeight, mlVector2D arcLengthRange) {
  using gmAIGoalAttackOpponent2Impl::kTwoPi;
  // The floor of 1 avoids dividing by zero when the radius is 0, as it is for a step of 0.
  const float circumference = std::max(kTwoPi * radius, 1.0f);
  // Arc lengths become angles here: at radius 20, arcs of 7 and 30 give 0.35 and 1.5 radians, the
  // upper one then cut to maxAngle.
  const float angleHigh = std::min(kTwoPi * arcLengthRange.y / circumference, maxAngle);
  const float angleLow = std::max(kTwoPi * arcLengthRange.x / circumference, 0.0f);
  const float s = Uniform(-lengthVariation, lengthVariation);
  mlVector3D v = offset * (1.0f + s);
  float angle = Uniform(angleLow, angleHigh);
  // The lowest bit of a draw picks the side, so both directions are open to the turn.
  if ((gmSoundRandom::Draw() & 1u) != 0u) angle = -angle;
  v = mlQuaternion(mlAxis::Z, angle).TransformVector(v);
  mlVector3D p = centre + v;
  // The scatter has a random size of its own, between 2 and 10, applied to x and y separately, so
  // the point can end up nearer or further than the radius.
  const float r = Uniform(2.0f, 10.0f);
  Uniform(-r, r);  // the height draw, not used
  const float dy = Uniform(-r, r);
  const float dx = Uniform(-r, r);
  p.x += dx;
  p.y += dy;
  p.z = keepCentreHeight ? centre.z : m_owner->GetPosition().z;
  return p;
}
