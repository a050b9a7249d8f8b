// A warp gate between the hub and a level: it opens round the player who arrives through it, holds its portal
// open and closes again, and while its portal shows it is the level's active gate, whose warp tunnel the
// player's effect switcher draws.
// Stand-in: the gate's states and timers only; its collision, animation actor, effects, sounds, messages and
// the walk through it that ends the level come with its own subsystem (the opening animation runs on a clock).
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

  enum State : int {
    State_Dormant = 0,
    State_Opening = 1,
    State_EdgeForming = 2,
    State_PortalOpening = 3,
    State_Open = 4,
    State_PortalClosing = 5,
    State_EdgeFading = 6,
    State_ClosingAnimation = 7,
    State_Closed = 8,
  };
  // The opening animation: the portal's edge starts forming at 3.44 s; it is 5.0 s long.
  static constexpr float c_edgeStartTime = 3.44f;
  static constexpr float c_animationLength = 5.0f;
  // The portal's edge forms and fades in 1.56 s; the portal itself grows and shrinks in 1 s.
  static constexpr float c_edgeTime = 1.56f;
  // A player nearer than 20 units (squared) is at the gate; one farther than 27 closes an open gate.
  static constexpr float c_nearSquared = 400.0f;
  static constexpr float c_farSquared = 729.0f;

  explicit gmCreatureWarpGate(const dbObject* object);
  ~gmCreatureWarpGate() override;

  // Which gate of the level it is, and whether it belongs to the episode's alternative directory.
  int GetGateNumber() const { return m_gateNumber; }
  void SetGateNumber(int gate) { m_gateNumber = gate; }
  bool IsAlternativeDirectory() const { return m_alternativeDirectory; }
  void SetAlternativeDirectory(bool alternative) { m_alternativeDirectory = alternative; }
  // The player arrives through it: it opens.
  void SpawnAtGate();

  void Update(float dt) override;

  int GetState() const { return m_state; }
  bool IsSpawnGate() const { return m_spawn; }
  // The opening animation's clock, 0 to its length.
  float GetAnimationTime() const { return m_animationTime; }
  // How far the portal has opened, 0 to 1: growing in state 3, 1 open, shrinking in state 5, else 0.
  float GetOpenFraction() const;

  // The gate the player is using (states 2 to 6); null when none.
  static gmCreatureWarpGate* s_activeWarpGate;
  // Whether the player's warp tunnel is drawn at the active gate (from the portal's growing to its edge fading).
  static bool s_renderWarpGateEffect;

 protected:
  void DoResume() override;

 private:
  void StartClosing();
  void UpdateState(float dt);
  void PlayAnimation(float dt, bool backward);

  int m_gateNumber = 0;
  bool m_alternativeDirectory = false;
  int m_state = State_Dormant;
  bool m_spawn = false;
  float m_openProgress = 100.0f;
  float m_phaseTimer = 0.0f;
  float m_beamTimer = 0.0f;
  float m_animationTime = 0.0f;
};
