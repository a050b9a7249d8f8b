// The table of the soldiers' melee combos: seven combos by id, each a chain of up to six moves, a move naming
// which of the actor's three strikes it plays (3 marks an empty slot) and a lead time taken off the frame
// time in the test for the end of its animation. One object, filled once by the first combo command made.
#pragma once
#include "game/enemies/commands/GM_MeleeComboID.h"

class gmMeleeComboCommandStaticData {
 public:
  static constexpr int c_maxMoves = 6;
  static constexpr int c_emptyStrike = 3;

  struct Move {
    int strike = c_emptyStrike;
    float finishLeadTime = 0.0f;
  };
  struct Combo {
    Move moves[c_maxMoves];
    int moveCount = 0;
    // Dropped when the combo already holds six moves.
    void AddMove(int strike, float finishLeadTime);
  };

  // Fills the table once: later calls change nothing.
  void Initialise();
  bool IsInitialised() const { return m_initialised; }
  // Null outside 0 to 6.
  const Combo* GetCombo(int id) const;

 private:
  Combo m_combos[MeleeCombo_Count];
  bool m_initialised = false;
};

extern gmMeleeComboCommandStaticData c_comboData;
