// The jet bike's move along a path: a steering path over the bike type's shared record (not owned) drives the
// bike in the ground plane, its heading turns the body, and the body's height is left to the bike itself. Two
// layered engine loops (sound 45) play exactly while it is active, their pitch rising with the speed: 0.8 and
// 1.4 at rest, 1.5 more each at the record's top speed. Once the rest of the path is shorter than the
// distance it needs to stop, it says it is stopping, so that its goal may give it a new destination; it ends
// at the path's end, or at once when stopped (it does not brake).
#pragma once
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"

class gmJetBikeMove : public gmMoveCommand {
 public:
  static constexpr int c_engineSound = 45;
  static constexpr float c_engine1Pitch = 0.8f;
  static constexpr float c_engine2Pitch = 1.4f;
  static constexpr float c_pitchPerSpeed = 1.5f;
  static constexpr int c_enginePriority = 5;

  gmJetBikeMove(gmActorSimple* actor, const utSteeringPath_StaticData* steering);
  ~gmJetBikeMove() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override {}
  float GetMaxSpeed() override;
  void Stop() override { SnapStop(); }
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override { return mlVector3DZero; }
  void RenderSmoothPath() override { m_steeringPath.Render(); }
  utSteeringPath* GetSteeringPath() override { return &m_steeringPath; }
  void SetNewPath(utPathResult* path) override;
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override;

  const utSteeringPath_StaticData* GetSteering() const { return m_steeringPath.staticData; }
  unsigned GetEngineVoice(int i) const { return i == 0 ? m_voice1 : i == 1 ? m_voice2 : 0; }
  // The engines' pitches at `speed` (of a top speed `maxSpeed`; 0 or less counts as at rest).
  static float EnginePitch(int engine, float speed, float maxSpeed);

 private:
  mlVector3D BodyPosition() const;
  void StopVoices();

  utSteeringPath m_steeringPath;
  bool m_stopping = false;
  unsigned m_voice1 = 0;
  unsigned m_voice2 = 0;
};
