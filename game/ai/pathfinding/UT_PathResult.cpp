/*
 * Keeps the portals found by a search and works out where the creature crosses each one. A result
 * is taken from the pool by GetPath, filled with end points and portals, given its crossing points
 * by CreateOptimalPath, and handed back through Release. Portals are stored from the destination
 * back to the start, and the crossing points follow the same order.
 */
#include "game/ai/pathfinding/UT_PathResult.h"

#include "foundation/maths/UT_Geometry.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindUtils.h"

#include <cmath>

utSimpleObjectPool<utPathResult> utPathResult::s_pool;

utPathResult::utPathResult() {
  m_portals.reserve(24);
  m_portalPoints.reserve(24);
}

utPathResult* utPathResult::GetPath(const gmCreatureAI* creature) {
  utPathResult* result = s_pool.GetObject();
  // Pooled objects come back with old contents. The end positions and portal points are not reset
  // here, so they must be filled before they are read.
  result->m_portals.clear();
  result->m_startSector = nullptr;
  result->m_endSector = nullptr;
  result->m_creature = creature;
  gmPathfindPositionManager::RegisterPath(result);
  return result;
}

void utPathResult::Release() {
  // Deregistering comes first, so that the position manager no longer lists the object when the
  // pool can hand it out again.
  gmPathfindPositionManager::DeregisterPath(this);
  s_pool.ReturnObject(this);
}

// The portal list is left as it is, so the path is straight only on a result whose list is empty,
// as GetPath returns it.
void utPathResult::SetFake(const mlVector3D& start, const mlVector3D& end) {
  m_startPosition = start;
  m_endPosition = end;
  m_startSector = gmPathfinderManager::ClosestSectorTo(start);
  m_endSector = m_startSector;
}

bool utPathResult::ContainsJumpPortals() const {
  for (const gmPathfindPortalBase* portal : m_portals) {
    if (portal->GetType() == gmPathfindPortalBase::Type_Jump) return true;
  }
  return false;
}

// Squares are summed without roots, so this is not the square of the length: pieces of 3 and 4
// give 25, not 49.
float utPathResult::LengthSquaredEstimate() const {
  if (m_portals.empty()) return (m_endPosition - m_startPosition).MagnitudeSquared();
  float sum = 0.0f;
  mlVector3D previous = m_startPosition;
  for (const gmPathfindPortalBase* portal : m_portals) {
    const mlVector3D p = portal->GetPosition(0);
    sum += (p - previous).MagnitudeSquared();
    previous = p;
  }
  return sum + (m_endPosition - previous).MagnitudeSquared();
}

int utPathResult_TestPortal(gmPathfindPortalBase* portal, const mlVector3D& a, const mlVector3D& b,
                            mlVector3D& onLine, mlVector3D& onPortal, float radius) {
  mlVector3D p, q;
  portal->GetLineSegment(nullptr, p, q);
  // Everything is flattened to the height of a, so the test is purely horizontal and the points it
  // returns carry that height.
  p.z = a.z;
  q.z = a.z;
  mlVector3D flatB = b;
  flatB.z = a.z;
  const float length = (q - p).Magnitude();
  // t is the share of the portal cut off at each end. A portal of length 4 with radius 1 gives
  // 0.25, leaving the part from 1 to 3.
  float t = length > 0.0f ? radius / length : 0.5f;
  // A portal narrower than twice the radius leaves no usable part, so both ends collapse to its
  // midpoint instead of crossing over.
  if (t > 1.0f - t) t = 0.5f;
  const mlVector3D usableStart = p + (q - p) * t;
  const mlVector3D usableEnd = p + (q - p) * (1.0f - t);
  // Working copies keep the caller's points unchanged when the test cannot be made.
  mlVector3D line = onLine;
  mlVector3D onUsable = onPortal;
  if (!utClosestPointsOnLineSegments(a, flatB, usableStart, usableEnd, line, onUsable)) return -1;
  onLine = line;
  onPortal = onUsable;
  return gmPathfindUtils::NearlyEqual(onLine, onPortal, 0.001f) ? 0 : 1;
}

namespace {

// Height is ignored because the portal test flattens its points; a change in z alone would
// otherwise count as movement and cost another pass.
bool utPathResult_MovedXY(const mlVector3D& a, const mlVector3D& b) {
  return std::fabs(a.x - b.x) >= 0.001f || std::fabs(a.y - b.y) >= 0.001f;
}

}  // namespace

void utPathResult::CreateOptimalPath(bool optimise) {
  m_portalPoints.clear();
  if (m_portals.empty()) return;
  if (!optimise) {
    for (const gmPathfindPortalBase* portal : m_portals) m_portalPoints.push_back(portal->GetPosition(0));
    return;
  }
  const int n = static_cast<int>(m_portals.size());
  std::vector<mlVector3D> w;
  w.reserve(static_cast<std::size_t>(n + 2));
  // w holds the end, then one point per portal, then the start, so w[i] belongs to m_portals[i -
  // 1].
  w.push_back(m_endPosition);
  bool jumps = false;
  for (const gmPathfindPortalBase* portal : m_portals) {
    w.push_back(portal->GetPosition(0));
    if (portal->GetType() == gmPathfindPortalBase::Type_Jump) jumps = true;
  }
  w.push_back(m_startPosition);

  // A path with a jump portal keeps all its reference positions, since sliding the points would
  // move the jump too.
  if (!jumps) {
    const gmCreatureBase* creature = m_creature;
    const float radius = gmCreatureDataManager::GetFloat(creature, DataElement_ApproxRadius, 1.0f);
    mlVector3D onLine, onPortal;
    // Moving one point can straighten its neighbours further, so the chain is swept again, three
    // times at most, stopping once a sweep moves nothing.
    for (int pass = 0; pass < 3; ++pass) {
      int k = 0;
      bool changed = false;
      for (int e = 2; e <= n + 1; ++e) {
        // k is the last fixed corner and a its position. Segments from a to ever farther points j
        // are tried against the portals between them.
        mlVector3D a = w[k];
        for (int j = k + 2; j <= e; ++j) {
          const mlVector3D b = w[j];
          int m = k + 1;
          for (int i = k + 1; i < j;) {
            if (utPathResult_TestPortal(m_portals[i - 1], a, b, onLine, onPortal, radius) != 1) {
              ++i;
              continue;
            }
            // A miss means the path must bend here, so the point goes to the nearest usable place
            // on the portal.
            if (utPathResult_MovedXY(onPortal, w[i])) {
              w[i] = onPortal;
              changed = true;
            }
            // Portals between the old corner and the new one are re-aimed at the line joining the
            // two, as they had been judged against a longer segment.
            for (; m < i; ++m) {
              if (utPathResult_TestPortal(m_portals[m - 1], a, w[i], onLine, onPortal, radius) != -1 &&
                  utPathResult_MovedXY(onPortal, w[m])) {
                w[m] = onPortal;
                changed = true;
              }
            }
            // The bend becomes the new corner from which the following portals are tested.
            k = i;
            a = w[k];
            m = k + 1;
            i = k + 2;
          }
        }
        const mlVector3D c = w[e];
        // Portals after the last corner are put on the straight line to w[e]. With a single clear
        // portal this alone moves its point to the crossing.
        for (int i = k + 1; i < e; ++i) {
          if (utPathResult_TestPortal(m_portals[i - 1], a, c, onLine, onPortal, radius) != -1 &&
              utPathResult_MovedXY(onPortal, w[i])) {
            w[i] = onPortal;
            changed = true;
          }
        }
      }
      if (!changed) break;
    }
  }
  // Dropping both ends leaves one point per portal, index for index.
  m_portalPoints.assign(w.begin() + 1, w.end() - 1);
}
