// The list creatures and actors are culled into. Every entry is filed in the one opaque phase its proxy
// draws; the list itself draws nothing.
#pragma once
#include "game/render/GM_DisplayList.h"

class gmDisplayList_CreatureEffects : public gmDisplayList {
 public:
  static constexpr int kFiledPhase = 1;

  explicit gmDisplayList_CreatureEffects(int entries) : m_entries(entries) {}
  void Render() override {}
  // Draws the entries of `phase` (each node between its behaviour's hooks).
  void RenderPhase(int phase);
  int GetPhaseNodeCount(int phase) const { return phase == kFiledPhase ? GetNodeCount() : 0; }
  // The entries the list was made for.
  int GetEntryCount() const { return m_entries; }

 private:
  int m_entries;
};
