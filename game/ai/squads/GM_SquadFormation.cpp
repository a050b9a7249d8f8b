/*
 * Turns a place in the squad's order into an offset from the leader. Update takes the member
 * count, grid size and leader's orientation from the squad, and CalculateOffset and GetSizeXY read
 * only those stored values, so a change in the squad shows after the next Update. Before the first
 * one the count is 0 and offsets come out as zero.
 */
#include "game/ai/squads/GM_SquadFormation.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/squads/GM_Squad.h"

#include <algorithm>

// Read with the columns table by member count: for 0 to 24 members the pair gives a grid with room
// for them all, such as 2 rows by 3 columns for five.
const int gmSquadFormation::c_RowsForNumber[c_maxMembers + 2] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4,
                                                                  4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 0};
const int gmSquadFormation::c_ColumnsForNumber[c_maxMembers + 2] = {1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4,
                                                                     4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0};
const int gmSquadFormation::c_RowsForTriangularNumber[c_maxMembers + 2] = {1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5,
                                                                            5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 0};
const float gmSquadFormation::c_YOffsetForTriangularNumber[28] = {0, -1, 1, 0,  -2, 2, -1, 1, -3, 3, 0,  -2, 2, -4,
                                                                  4, -1, 1, -3, 3,  -5, 5, 0, -2, 2, -4, 4,  -6, 6};

namespace gmSquadFormationImpl {
// The tables hold entries 0 to 25; a squad never holds more than 24 (the level data is checked at start-up).
int Entry(int n) {
  return std::clamp(n, 0, gmSquadFormation::c_maxMembers + 1);
}
}  // namespace gmSquadFormationImpl

using namespace gmSquadFormationImpl;

void gmSquadFormation::SetType(Type type) {
  if (type < Type_None || type > Type_Vee) qorFatalErrorMinimal();
  m_type = type;
}

void gmSquadFormation::Update(const gmSquad* squad) {
  // Mask 0 counts members whatever their status, so busy or inactive ones keep their place in the
  // grid.
  m_memberCount = squad->MemberCount(0);
  m_rows = c_RowsForNumber[Entry(m_memberCount)];
  m_columns = c_ColumnsForNumber[Entry(m_memberCount)];
  if (const gmCreatureAI* leader = squad->GetLeader(); leader != nullptr) m_orientation = leader->GetOrientation();
}

void gmSquadFormation::CalculateOffset(int i, mlVector3D& out) const {
  const int n = m_memberCount;
  out = mlVector3DZero;
  if (n == 0) return;
  switch (m_type) {
    case Type_None:
      return;
    case Type_Block: {
      const int rows = m_rows;
      // A count above 24 reads entry 25, where the columns are 0; the floor of 1 keeps the
      // division and remainder below defined.
      const int columns = std::max(m_columns, 1);
      // The grid is centred on zero, so position 0 is shifted too. With five members (2 rows, 3
      // columns) position 0 gets (4, 8) and position 4 gets (-4, 0).
      out.x = c_spacing * (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(i / columns));
      out.y = c_spacing * (static_cast<float>(columns - 1) / 2.0f - static_cast<float>(i % columns));
      break;
    }
    case Type_Wedge: {
      const int e = Entry(i == 0 ? n : i - 1);
      out.x = c_spacing * static_cast<float>(c_RowsForTriangularNumber[e]);
      out.y = c_spacing * c_YOffsetForTriangularNumber[e] - 0.5f * static_cast<float>(m_rows);
      break;
    }
    case Type_Ring: {
      if (i == 0 || n < 2) break;
      const float r = 50.265484f / static_cast<float>(n - 1);
      if (i == 1) {
        out.x = r;
        break;
      }
      // Positions pair up on mirrored sides: with five members a step is a quarter turn, so 2 and
      // 3 stand at opposite right angles and 4 stands half a turn round.
      const int k = i / 2;
      const float a = mlAngleNormalise(6.2831855f * static_cast<float>(k) / static_cast<float>(n - 1));
      float s = 0.0f, c = 0.0f;
      mlSinCosFast(a, &s, &c);
      out.x = r * c;
      out.y = (i % 2 == 1) ? r * s : -r * s;
      break;
    }
    case Type_Vee: {
      if (i == 0) break;
      // Positions 1 and 2 share k = 1 and get (-8, 8) and (-8, -8); position 3 starts the next
      // pair at (-16, 16).
      const int k = (i + 1) / 2;
      out.x = -c_spacing * static_cast<float>(k);
      out.y = (i % 2 == 1) ? c_spacing * static_cast<float>(k) : -c_spacing * static_cast<float>(k);
      break;
    }
  }
  // The shapes above are laid out in the leader's own axes; this turns them into the orientation
  // stored by Update.
  out = m_orientation.TransformVector(out);
}

float gmSquadFormation::GetSizeXY() const {
  return c_spacing * static_cast<float>(std::max(m_rows, m_columns));
}
