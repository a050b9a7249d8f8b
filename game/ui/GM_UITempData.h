// What the front-end screens hand one another between visits: the companion-robot slot the loadout chose
// for the robot choice, and the warp gate last taken in each episode.
#pragma once

class gmUITempData {
 public:
  static constexpr int c_noSlot = -1;
  static constexpr int c_episodeCount = 8;

  // 0 R1, 1 R2, 2 L1, 3 L2; c_noSlot until the loadout chooses one.
  static int m_Slot;
  // By episode, the gate the warp gate screen last entered.
  static int m_LastWarpGate[c_episodeCount];
};
