/*
 * Appends each row of strikes to the combo of the same id and hands out read-only pointers into
 * the table; a combo fetched before the fill has a move count of 0.
 */
#include "game/enemies/commands/GM_MeleeComboCommandStaticData.h"

#include <initializer_list>

gmMeleeComboCommandStaticData c_comboData;

void gmMeleeComboCommandStaticData::Combo::AddMove(int strike, float finishLeadTime) {
  if (moveCount >= c_maxMoves) return;
  moves[moveCount].strike = strike;
  moves[moveCount].finishLeadTime = finishLeadTime;
  ++moveCount;
}

void gmMeleeComboCommandStaticData::Initialise() {
  // AddMove appends, so a second pass would lengthen the chains: {0, 1} would become {0, 1, 0, 1}.
  if (m_initialised) return;
  const std::initializer_list<int> strikes[MeleeCombo_Count] = {
      {0}, {1}, {0, 1}, {0, 0, 1}, {1, 0, 2}, {0, 0, 2}, {1, 0, 1, 0, 2},
  };
  for (int id = 0; id < MeleeCombo_Count; ++id)
    for (const int strike : strikes[id]) m_combos[id].AddMove(strike, 0.0f);
  m_initialised = true;
}

const gmMeleeComboCommandStaticData::Combo* gmMeleeComboCommandStaticData::GetCombo(int id) const {
  return id >= 0 && id < MeleeCombo_Count ? &m_combos[id] : nullptr;
}
