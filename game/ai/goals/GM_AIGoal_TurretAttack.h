// A turret's fight: it points its main gun at its opponent and fires both guns in bursts. Searching (state
// 0), the gun points at the opponent's last known place until the opponent is seen; then a burst starts
// (state 1) and the turret fires (state 2) each time its shot timer runs out while its guns are on target:
// "ClipSize" shots "DelayBetweenBullets" apart, then a pause of "DelayBetweenClips" (state 3), after which the
// next burst starts when the opponent is seen, else the search. A turret that has not noticed its opponent
// (attention below 2) does nothing, unless its type is always aware: that one fires unseen and starts with a
// random pause. The boss's gun turrets hold fire outside their attack range (their timer still runs) and
// spread their pauses. Without a turret body linked the goal does nothing. Each burst's first shot is told on
// the debug output: "gmAIGoal_TurretAttack: <id> fires at <distance>".
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

#include <cstdint>

class gmActorTurretBase;
struct gmTurretTraits;

class gmAIGoal_TurretAttack : public gmAIGoal {
 public:
  enum State : int { State_Searching = 0, State_StartBurst = 1, State_Firing = 2, State_Pausing = 3, State_Idle = 4 };
  // The boss's gun turrets: they keep to their attack range and spread their delays.
  static constexpr unsigned long long c_bossGunsType = 0x200000000ull;

  gmAIGoal_TurretAttack(gmCreatureAI* owner, const gmTurretTraits* traits);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override { Reset(); }
  void Reset() override;

  // A turret's decisions restart its attack goal (slot 1) whenever it has finished or none is current: the
  // behaviour reset, the state flags set to `flags` alone.
  static void RestartWhenFinished(gmCreatureAI* turret, std::uint64_t flags);

  // The body the goal aims and fires; the turret creature links it while it is resumed.
  void SetActor(gmActorTurretBase* actor) { m_actor = actor; }
  gmActorTurretBase* GetActor() const { return m_actor; }
  int GetState() const { return m_state; }
  float GetTimer() const { return m_timer; }
  int GetShotsLeft() const { return m_shotsLeft; }
  // Times both guns were asked to fire.
  int GetVolleys() const { return m_volleys; }

 private:
  void StartBurst();
  void Fire(bool seen);

  int m_state = State_Idle;
  const gmTurretTraits* m_traits;
  gmActorTurretBase* m_actor = nullptr;
  float m_timer = 0.0f;
  int m_shotsLeft = 0;
  int m_volleys = 0;
};
