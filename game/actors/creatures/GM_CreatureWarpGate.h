// A warp gate between the hub and a level.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

// Set when the gate the robot came through is to close behind it (read by the gates).
extern bool g_gmCloseWarpGateHack;

class gmCreatureWarpGate : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x2000000ull;

  // The level's data names its number and directory.
  static constexpr const char* c_gateNumber = "GateNumber";
  static constexpr const char* c_alternativeDirectory = "AlternativeDirectory";

  explicit gmCreatureWarpGate(const dbObject* object);

  // Which gate of the level it is, and whether it belongs to the episode's alternative directory.
  int GetGateNumber() const { return m_gateNumber; }
  void SetGateNumber(int gate) { m_gateNumber = gate; }
  bool IsAlternativeDirectory() const { return m_alternativeDirectory; }
  void SetAlternativeDirectory(bool alternative) { m_alternativeDirectory = alternative; }
  // The player arrives through it: it opens (recorded).
  void SpawnAtGate();

  // How far the gate has opened, 0 to 1 (the warp tunnel grows with it).
  float GetOpenFraction() const { return m_openFraction; }
  void SetOpenFraction(float fraction) { m_openFraction = fraction; }

  // The gate the player is using; null when none.
  static gmCreatureWarpGate* s_activeWarpGate;
  // Whether the player's warp tunnel is drawn at the active gate.
  static bool s_renderWarpGateEffect;

 private:
  int m_gateNumber = 0;
  bool m_alternativeDirectory = false;
  float m_openFraction = 0.0f;
};
