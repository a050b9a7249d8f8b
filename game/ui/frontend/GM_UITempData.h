// What the front-end screens hand on to one another while the front end runs: the companion-robot slot the
// loadout chose for the robot choice, and the warp gate last chosen in each episode.
#pragma once
#include "game/flow/metagame/GM_MetaGameProgressData.h"

class gmUITempData {
 public:
  static constexpr int c_noSlot = -1;
  // The slot (0 R1, 1 R2, 2 L1, 3 L2) being filled; -1 before any.
  static int m_Slot;
  // By episode, the gate the warp gate screen entered it through (0 before any).
  static int m_LastWarpGate[gmMetaGameProgressData::c_episodeCount];
};
