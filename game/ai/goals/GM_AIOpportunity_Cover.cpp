/*
 * Picks a cover point in three stages. For each group in range, Update takes the point nearest the
 * threat, lets FindAlternatives_Orvel walk from it in both directions to a bend, and scores the
 * one or two points found with GetSuitability. The best score over all groups becomes the
 * suitability. The walk returns its results through the global g_alternatives, so they must be
 * cleared before each walk and read before the next. UsingCoverPoint feeds back into later scores
 * through m_recent.
 */
#include "game/ai/goals/GM_AIOpportunity_Cover.h"

#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/goals/GM_CoverPointGroup.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"

#include <cmath>

gmCoverPoint* g_alternatives[2] = {nullptr, nullptr};

namespace gmAIOpportunityCoverImpl {
// Below this |cos| (of 75 degrees) an edge runs along the sight line.
constexpr float kAlongSightLine = 0.25881904f;

struct Flat {
  float x, y;
};
Flat Normalised(float x, float y) {
  const float length = std::sqrt(x * x + y * y);
  // Coinciding points, or a threat standing on a point, give a zero direction instead of a
  // division by zero; the edge then counts as running along the sight line.
  if (length == 0.0f) return {0.0f, 0.0f};
  return {x / length, y / length};
}
}  // namespace gmAIOpportunityCoverImpl

void FindAlternatives_Orvel(gmCoverPointGroup* group, gmCoverPoint* start, const mlVector3D& threat) {
  using gmAIOpportunityCoverImpl::Flat;
  using gmAIOpportunityCoverImpl::Normalised;
  if (group == nullptr || start == nullptr) return;
  std::vector<gmCoverPoint>& points = group->GetPoints();
  const int n = static_cast<int>(points.size());
  // A single point has no edge to walk along.
  if (n < 2) return;
  const bool row = group->GetType() == gmCoverPoint::c_typeRow;
  const int begin = start->GetMemberIndex();
  if (begin < 0 || begin >= n) return;
  // Matches none of the signs -1, 0 and +1, so the first edge can never end the walk.
  constexpr int kNoSign = 2;
  const int steps[2] = {+1, -1};
  for (int slot = 0; slot < 2; ++slot) {
    const int step = steps[slot];
    int cur = begin;
    auto advance = [n](int i, int s, bool& wrapped) {
      int next = i + s;
      wrapped = false;
      if (next >= n) {
        next = 0;
        wrapped = true;
      } else if (next < 0) {
        next = n - 1;
        wrapped = true;
      }
      return next;
    };
    bool wrapped = false;
    int next = advance(cur, step, wrapped);
    // A row has ends: starting at one, there is no edge to follow in that direction. Other groups
    // are closed loops and carry on round.
    if (row && wrapped) continue;
    int previous = kNoSign;
    for (;;) {
      const mlVector3D& c = points[static_cast<size_t>(cur)].GetPosition();
      const mlVector3D& x = points[static_cast<size_t>(next)].GetPosition();
      const Flat e = Normalised(x.x - c.x, x.y - c.y);
      // The sight line turned by a right angle, so k tells which way round the threat the edge
      // leads.
      const Flat p = Normalised(c.y - threat.y, -(c.x - threat.x));
      const float k = p.x * e.x + p.y * e.y;
      const int sign = std::fabs(k) < gmAIOpportunityCoverImpl::kAlongSightLine ? 0 : (k <= 0.0f ? -1 : +1);
      // Stops after an edge along the sight line or when the direction round the threat reverses,
      // and takes the far end of the current edge. With the threat at (0,0), the edge (10,0) to
      // (10,5) has sign -1 and the edge (10,5) to (20,5) has k 0.45 and sign +1, so (20,5) is
      // stored.
      if (previous == 0 || previous == -sign) {
        g_alternatives[slot] = &points[static_cast<size_t>(next)];
        break;
      }
      previous = sign;
      cur = next;
      next = advance(next, step, wrapped);
      // A row ends after its last edge, a loop after one full lap; the slot is then left
      // untouched.
      if (row ? wrapped : cur == begin) break;
    }
  }
}

void gmAIOpportunity_Cover::Update(gmCreatureAI* creature, float dt) {
  m_bestPoint = nullptr;
  for (RecentUse& use : m_recent) use.value = std::fmin(use.value + dt, 0.0f);
  if (creature == nullptr || creature->GetTraits().GetWeapon(0) == nullptr) return;
  gmKnowledgeModel* knows = creature->GetKnowledgeModel();
  mlVector3D threat = knows->m_lastKnownPosition;
  // Without a target in mind, cover is sought from the first player's creature, if there is one.
  if (!knows->MindfulOfTarget()) {
    if (const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0)) threat = player->GetPosition();
  }
  const mlVector3D me = creature->GetPosition();
  float health = 1.0f;
  if (const gmActorBase* actor = creature->GetActor(); actor != nullptr && actor->GetMaxHealth() > 0.0f)
    health = actor->GetHealth() / actor->GetMaxHealth();
  const float threatFraction = knows->m_threatLevel / knows->GetMaxThreatLevel();
  const mlVector3D toThreat = threat - me;
  const float threatDistance = std::sqrt(toThreat.MagnitudeSquared());
  float bestScore = 0.0f;
  for (int g = 0; g < gmCoverPointManager::GetGroupCount(); ++g) {
    gmCoverPointGroup* group = gmCoverPointManager::GetGroup(g);
    if (group == nullptr || group->MinDistanceToPointSquared(me) > c_groupRangeSquared || group->HasTooManyUsers(creature))
      continue;
    // The walk starts at the point closest to the threat, so that both directions lead round the
    // group from the side facing it.
    gmCoverPoint* nearest = nullptr;
    float nearestSq = 0.0f;
    for (gmCoverPoint& point : group->GetPoints()) {
      const float d2 = (point.GetPosition() - threat).MagnitudeSquared();
      if (nearest == nullptr || d2 < nearestSq) {
        nearest = &point;
        nearestSq = d2;
      }
    }
    if (nearest == nullptr) continue;
    // The walk writes a slot only when it finds a bend; without this the previous group's point
    // would be scored again.
    g_alternatives[0] = g_alternatives[1] = nullptr;
    FindAlternatives_Orvel(group, nearest, threat);
    for (int slot = 0; slot < 2; ++slot) {
      gmCoverPoint* point = g_alternatives[slot];
      if (point == nullptr || point->GetType() == gmCoverPoint::c_typeNone) continue;
      const float threatSq = (point->GetPosition() - threat).MagnitudeSquared();
      const float meSq = (point->GetPosition() - me).MagnitudeSquared();
      // Points within 10 of the threat or beyond 250 from the creature are dropped, as is a point
      // allocated to anyone, this creature included.
      if (threatSq < c_threatClearanceSquared || meSq > c_groupRangeSquared || point->CurrentlyAllocatedTo() != nullptr)
        continue;
      const float score = GetSuitability(point, group, me, toThreat, threat, threatDistance, health, threatFraction, meSq, threatSq);
      // Scores are mostly negative, so the first usable point is taken whatever its score, instead
      // of being compared with the initial 0. On a tie the earlier point stays.
      if (m_bestPoint != nullptr && !(score > bestScore)) continue;
      // The map lookup comes last, so it runs only for a point that would become the best.
      if (gmPathfinderManager::OnMap(point->GetPosition(), 0) == nullptr) continue;
      m_bestPoint = point;
      bestScore = score;
      m_direction = slot == 0 ? +1 : -1;
    }
  }
  // Position, distance and direction keep their last values here, so they mean something only
  // while the best point is not null.
  if (m_bestPoint == nullptr) {
    m_suitability = 0.0f;
    return;
  }
  m_bestPosition = m_bestPoint->GetPosition();
  m_bestDistanceSquared = (m_bestPosition - me).MagnitudeSquared();
  m_suitability = SuitabilityFromScore(bestScore);
}

// Starts from minus the distance to the point and adjusts it by where the point lies. The sign of
// c tells whether it is towards the threat or away; s is negative when the point lies roughly
// between the two. With the threat 100 ahead, a point 20 ahead scores -20 + 15 = -5. A point 20
// behind scores -20 - 6 = -26 for a healthy creature, but -20 + 20 = 0 at health 0.2.
float gmAIOpportunity_Cover::GetSuitability(gmCoverPoint* point, gmCoverPointGroup* group, const mlVector3D& me,
                                            const mlVector3D& toThreat, const mlVector3D& threat, float threatDistance,
                                            float healthFraction, float threatFraction, float pointDistanceSq,
                                            float threatToPointDistanceSq) const {
  const mlVector3D v = point->GetPosition() - me;
  const float d = std::sqrt(v.MagnitudeSquared());
  // A point where the creature stands, or a threat on the creature, has no direction: neither way round.
  const float c = threatDistance * d > 0.0f ? (toThreat * v) / (threatDistance * d) : 0.0f;
  const float s = v * (point->GetPosition() - threat);
  float score = -d;
  if (s > 0.0f && c > 0.0f) {
    score = -d - 30.0f;
  } else if (s > 0.0f && c < 0.0f) {
    // Falling back is rewarded only when badly hurt, or moderately hurt under nearly full threat.
    const bool welcome = healthFraction < 0.3f || (healthFraction < 0.7f && threatFraction > 0.9f);
    if (welcome)
      score = -d + std::fabs(c) * std::fmin(d, 20.0f);
    else
      score = -d - std::fabs(c) * std::fmin(0.3f * d, 20.0f);
  } else if (s < 0.0f && c > 0.0f) {
    score = pointDistanceSq < threatToPointDistanceSq ? -d + 15.0f : -d - 15.0f;
  }
  score -= 2.0f * std::fabs(v.z);
  // The same for every point in one scan, so it lowers the suitability without changing which
  // point wins; a threat at 130 costs 20.
  if (threatDistance > 110.0f) score -= threatDistance - 110.0f;
  if (group != nullptr) score += group->GetZoneBonus();
  for (const RecentUse& use : m_recent)
    if (use.point == point) score += use.value;
  return score;
}

// Amounts add up for a point already remembered. They are meant to be negative, as the next Update
// cuts anything above 0.
void gmAIOpportunity_Cover::UsingCoverPoint(gmCoverPoint* point, float amount) {
  const float now = gmCreatureSystem::GetCreatureGameTime();
  for (RecentUse& use : m_recent) {
    if (use.point == point) {
      use.value += amount;
      use.time = now;
      return;
    }
  }
  // A new point takes the slot with the earliest time, unused slots having time 0; the point it
  // replaces loses its remaining penalty.
  RecentUse* oldest = &m_recent[0];
  for (RecentUse& use : m_recent)
    if (use.time < oldest->time) oldest = &use;
  oldest->point = point;
  oldest->value = amount;
  oldest->time = now;
}
