// One kind of per-creature work and how a creature list spreads it over frames.
#pragma once

class gmLoadBalanceData {
 public:
  enum Mode : int {
    Mode_EveryMember = 0,
    Mode_TimeBudget = 1,
    Mode_FixedCount = 2,
    Mode_TimeBudgetWithChance = 3,
    Mode_CountWithChance = 4,
  };
  int mode;
  // Milliseconds a call may take in the time-budget modes.
  float budget;
  // Members a call runs in the counting modes.
  int count;
  // The list cursor and the members' update time this work uses, 0 to 8.
  int slot;
  int unused;
};
