// A group of cover points: a row along one wall (Flags 0) or a loop round one obstacle (any other Flags),
// in file order, with the bonus the combat zones give it each frame.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/goals/GM_CoverPoint.h"

#include <vector>

class gmCreatureBase;
class pkSerialiser;

class gmCoverPointGroup {
 public:
  static constexpr float c_noDistance = 3.4028235e37f;

  // Reads ID, Flags and the points of one group block; 0. Counts that cannot fit the data are fatal.
  int Serialise(pkSerialiser& serialiser, int version);
  float MinDistanceToPointSquared(const mlVector3D& p) const;
  // More points held by others than the group's size less two allows.
  bool HasTooManyUsers(const gmCreatureBase* asker) const;
  int GetType() const;
  // The point `offset` steps from `index`: a loop wraps one step, a row stops at its ends.
  gmCoverPoint* GetMemberFromOffset(int index, int offset);

  void AddPoint(const gmCoverPoint& point) { m_points.push_back(point); }
  std::vector<gmCoverPoint>& GetPoints() { return m_points; }
  const std::vector<gmCoverPoint>& GetPoints() const { return m_points; }
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  int GetID() const { return m_id; }
  int GetFlags() const { return m_flags; }
  void SetIDAndFlags(int id, int flags) {
    m_id = id;
    m_flags = flags;
  }
  float GetZoneBonus() const { return m_zoneBonus; }
  void SetZoneBonus(float bonus) { m_zoneBonus = bonus; }

 private:
  std::vector<gmCoverPoint> m_points;
  int m_index = -1;
  int m_id = -1;
  int m_flags = 0;
  float m_zoneBonus = 0.0f;
};
