// Flies its actor straight to a point at its record's speed (doubled below the record's wounded health),
// turning to face the way it flies when the record lets it turn, on the record's animation, with the
// actor's thrusters firing on the way; it ends at the point. Given a path it flies to the path's end at the
// height it flies at. Its record's sounds go with it (gmFlightSounds): the start sound and the engine's loop
// as it sets off, the arrive sound as it arrives; the loop stops when the flight ends. Debug lines, with the creature's object id:
//   "gmFlyToPosition: <id> flies to (x, y, z) at <speed>, sound <start>, engine <loop>[ looping]"
//   "gmFlyToPosition: <id> arrives at (x, y, z), sound <arrive>"
#pragma once
#include "game/ai/commands/GM_FlightSounds.h"
#include "game/ai/commands/GM_FlyingCommandStaticData.h"
#include "game/ai/commands/GM_MoveCommand.h"

class gmFlyToPosition : public gmMoveCommand {
 public:
  // Within this of its point it has arrived.
  static constexpr float c_arrived = 0.05f;

  gmFlyToPosition(gmActorSimple* actor, const gmFlyingCommandStaticData* data);

  // Flies to `point`; false without a record.
  virtual bool Start(const mlVector3D& point);
  void Start(utPathResult* path) override;
  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override {}
  float GetMaxSpeed() override;
  void Stop() override { SnapStop(); }
  mlVector3D CurrentVelocity() override { return m_velocity; }
  bool IsWithinRangeOfEnd(float range) override;
  void NullMode(float) override {}
  void ActiveMode(float dt) override;

  const gmFlyingCommandStaticData* GetData() const { return m_data; }
  const mlVector3D& GetTarget() const { return m_target; }
  int GetStarts() const { return m_starts; }
  // The engine loop's voice while it plays, else 0.
  unsigned int GetEngineVoice() const { return m_sounds.GetEngineVoice(); }

 private:
  const gmFlyingCommandStaticData* m_data;
  mlVector3D m_target = mlVector3DZero;
  mlVector3D m_velocity = mlVector3DZero;
  int m_starts = 0;
  gmFlightSounds m_sounds;
};
