// The flying attack that strafes sideways past the opponent: for a duration drawn from its record it flies
// straight to its left or right (as the record says) at the speed of the record's flight, facing the
// opponent, and fires its weapon once each shot cycle on the record's shooting animation; then it ends. Its
// flight's sounds go with it (gmFlightSounds: the start sound and the engine's loop, which stops as it ends).
// Debug line, with the creature's object id, as it starts:
//   "gmFlyCircleStrafeAttack: <id> strafes at <speed> for <seconds> s, sound <start>, engine <loop>[ looping]"
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_FlightSounds.h"
#include "game/ai/commands/GM_FlyingCommandStaticData.h"

class gmActorWeapon;

class gmFlyCircleStrafeAttack : public gmAttackCommand {
 public:
  gmFlyCircleStrafeAttack(gmActorSimple* actor, gmActorWeapon* weapon, const gmFlyCircleStrafeAttackStaticData* data);

  bool Start() override;
  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}

  const gmFlyCircleStrafeAttackStaticData* GetData() const { return m_data; }
  gmActorWeapon* GetWeapon() const { return m_weapon; }
  float GetDuration() const { return m_duration; }
  int GetShots() const { return m_shots; }
  int GetStarts() const { return m_starts; }
  // The way it strafes, in the world: the actor's left (direction 1) or right at the start.
  const mlVector3D& GetStrafeDirection() const { return m_direction; }
  // The engine loop's voice while it strafes, else 0.
  unsigned int GetEngineVoice() const { return m_sounds.GetEngineVoice(); }

 private:
  gmActorWeapon* m_weapon;
  const gmFlyCircleStrafeAttackStaticData* m_data;
  bool m_active = false;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
  float m_cycle = 0.0f;
  bool m_firedThisCycle = false;
  mlVector3D m_direction = mlVector3DZero;
  int m_shots = 0;
  int m_starts = 0;
  gmFlightSounds m_sounds;

  float Speed() const;
};
