// The shape a squad stands in round its leader: each member's offset from the leader by its place in the
// squad's order, for five shapes, turned by the leader's orientation when the formation was last updated.
// Members stand 8 apart. The tables cover squads of up to 24 members.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmSquad;

class gmSquadFormation {
 public:
  enum Type : int { Type_None = 0, Type_Block = 1, Type_Wedge = 2, Type_Ring = 3, Type_Vee = 4 };
  static constexpr int c_maxMembers = 24;
  static constexpr float c_spacing = 8.0f;
  static const int c_RowsForNumber[c_maxMembers + 2];
  static const int c_ColumnsForNumber[c_maxMembers + 2];
  static const int c_RowsForTriangularNumber[c_maxMembers + 2];
  static const float c_YOffsetForTriangularNumber[28];

  virtual ~gmSquadFormation() = default;

  // Any type outside 0 to 4 is fatal.
  void SetType(Type type);
  Type GetType() const { return m_type; }
  // Count, rows and columns from the squad's members; the orientation from its leader, when it has one.
  void Update(const gmSquad* squad);
  // The offset of order position `i`.
  void CalculateOffset(int i, mlVector3D& out) const;
  float GetSizeXY() const;
  int GetMemberCount() const { return m_memberCount; }
  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_columns; }
  const mlQuaternion& GetOrientation() const { return m_orientation; }
  void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }

 private:
  Type m_type = Type_None;
  int m_memberCount = 0;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  int m_rows = 0;
  int m_columns = 0;
};
