// One cover point: a place along a wall or round an obstacle that one creature at a time may hold. A point
// of an open row has type 0, one of a closed loop type 1; a point not loaded from a file has type 2.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;

class gmCoverPoint {
 public:
  static constexpr int c_typeRow = 0;
  static constexpr int c_typeLoop = 1;
  static constexpr int c_typeNone = 2;
  // Within this (squared, horizontally) of the point a position is in its cover.
  static constexpr float c_coverRadiusSquared = 0.0625f;

  gmCoverPoint() = default;
  gmCoverPoint(int type, const mlVector3D& position, int group, int member)
      : m_type(type), m_position(position), m_group(group), m_member(member) {}
  virtual ~gmCoverPoint() = default;
  gmCoverPoint(const gmCoverPoint&) = default;
  gmCoverPoint& operator=(const gmCoverPoint&) = default;

  // Taken by `c` when free; a held point stays with its holder.
  void Allocate(gmCreatureBase* c);
  // Freed only by its holder.
  void Release(gmCreatureBase* c);
  gmCreatureBase* CurrentlyAllocatedTo() const { return m_holder; }
  // Whether `position` is at the point (horizontally); the threat does not enter the test.
  bool ProvidesCoverAt(const mlVector3D& threat, const mlVector3D& position) const;

  int GetType() const { return m_type; }
  const mlVector3D& GetPosition() const { return m_position; }
  int GetGroupIndex() const { return m_group; }
  int GetMemberIndex() const { return m_member; }

 private:
  int m_type = c_typeNone;
  mlVector3D m_position = mlVector3DZero;
  gmCreatureBase* m_holder = nullptr;
  int m_group = -1;
  int m_member = -1;
};
