/*
 * Loads the points of a group and answers for the row or loop as a whole. SetIndex has to come
 * before Serialise, because each point gets a copy of the group's index as it is made. The group's
 * type is read back from its first point, and that decides whether stepping along it wraps or
 * stops.
 */
#include "game/ai/goals/GM_CoverPointGroup.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <algorithm>

int gmCoverPointGroup::Serialise(pkSerialiser& serialiser, int) {
  serialiser.TextLabel("ID\t").Serialise(m_id);
  serialiser.TextNewLine();
  serialiser.TextLabel("Flags\t").Serialise(m_flags);
  serialiser.TextNewLine();
  int count = 0;
  serialiser.TextLabel("PointCount\t").Serialise(count);
  serialiser.TextNewLine();
  // The count is checked before the reserve, so a bad one cannot ask for a negative or huge size.
  gmCoverPointManager::CheckCount(serialiser, count, gmCoverPointManager::c_pointBytes, "a group's point count");
  m_points.clear();
  m_points.reserve(static_cast<std::size_t>(count));
  serialiser.BeginBlock("PointArray", nullptr);
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = manager != nullptr && manager->IsMapLoaded() ? manager->GetMap() : nullptr;
  for (int j = 0; j < count; ++j) {
    mlVector3D p;
    serialiser.Serialise(p.x).Serialise(p.y).Serialise(p.z);
    serialiser.TextNewLine();
    gmCoverPointManager::CheckGood(serialiser, "a cover point");
    if (map != nullptr) {
      // A point outside its closest sector goes through Capture before it is stored, so the order
      // matters. Without a loaded map the points are kept as read.
      if (const gmPathfindSector* sector = map->GetClosestSector(p, nullptr); sector != nullptr && !sector->Bounds(p))
        sector->Capture(p);
    }
    // The flags have to be read by now, since they set the type of every point.
    m_points.emplace_back(m_flags != 0 ? gmCoverPoint::c_typeLoop : gmCoverPoint::c_typeRow, p, m_index, j);
  }
  serialiser.EndBlock("PointArray");
  return 0;
}

float gmCoverPointGroup::MinDistanceToPointSquared(const mlVector3D& p) const {
  float best = c_noDistance;
  for (const gmCoverPoint& point : m_points) best = std::min(best, (point.GetPosition() - p).MagnitudeSquared());
  return best;
}

// With 4 points the limit is 2, so a third one held by others is too many; those of the asker do
// not count.
bool gmCoverPointGroup::HasTooManyUsers(const gmCreatureBase* asker) const {
  unsigned int held = 0;
  for (const gmCoverPoint& point : m_points)
    if (point.CurrentlyAllocatedTo() != nullptr && point.CurrentlyAllocatedTo() != asker) ++held;
  // With fewer than two points the limit wraps round to the largest count: never too many.
  return held > static_cast<unsigned int>(m_points.size()) - 2u;
}

int gmCoverPointGroup::GetType() const {
  return m_points.empty() ? gmCoverPoint::c_typeNone : m_points.front().GetType();
}

gmCoverPoint* gmCoverPointGroup::GetMemberFromOffset(int index, int offset) {
  const int n = static_cast<int>(m_points.size());
  if (n == 0) return nullptr;
  int k = index + offset;
  // In a loop of 5, index 4 plus 1 gives 0 and index 0 less 1 gives 4. A longer step is not
  // carried over: 3 plus 4 also gives 0. In a row, 4 plus 1 stays at 4.
  if (GetType() == gmCoverPoint::c_typeLoop) {
    if (k >= n)
      k = 0;
    else if (k < 0)
      k = n - 1;
  } else {
    k = std::clamp(k, 0, n - 1);
  }
  // Points into the vector, so it holds only until points are added or loaded again.
  return &m_points[static_cast<std::size_t>(k)];
}
