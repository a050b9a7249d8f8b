// The movement command of walking actors: it follows a path result with an embedded steering path and
// animates the body to match. The walk cycle runs at a rate that follows the steering speed and keeps its
// phase when exchanged; while an enemy is known the body sidesteps when the enemy is to its side and walks
// aiming when it is ahead, firing at intervals; hits interrupt with a directional reaction; triggers on the
// walk cycles play footsteps (chosen by the ground surface), camera shake and footstep impacts. It stops
// itself when its stopping distance reaches the destination.
#pragma once
#include "game/ai/commands/GM_MoveBipedStaticData.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"

#include <memory>
#include <vector>

class anAnimationController;
class gmAnimationMixer;
class gmAnimationTimeTrigger;

class gmMoveBiped : public gmMoveCommand {
 public:
  static constexpr float c_cosQuarterPi = 0.70710678f;
  static constexpr float c_degreesToRadians = 3.14159265f / 180.0f;
  static constexpr int c_footstepVoices = 10;
  // A start whose destination lies this close (squared) to the start does nothing.
  static constexpr float c_minimumPathSquared = 1.0f;
  static constexpr float c_initialFireTimer = 0.3f;
  static constexpr float c_cycleChangeFireTimer = 0.4f;
  static constexpr float c_hitWeightWithoutMixer = 0.65f;
  static constexpr float c_footLowering = 8.815f;
  static constexpr float c_footFloor = 5.0f;
  static constexpr unsigned int c_footFloorSurface = 0x40000;
  static constexpr int c_loudFootstep = 417;
  static constexpr int c_loudFootstepEcho = 418;
  static constexpr int c_loudSecondSound = 419;
  static constexpr int c_surfaceSoundBase = 10;

  gmMoveBiped(gmActorSimple* actor, const utSteeringPath_StaticData* steeringData);
  ~gmMoveBiped() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override;
  float GetMaxSpeed() override;
  float GetAverageSpeed() override;
  float GetSpeedMultiplier() const override { return m_speedMultiplier; }
  void SetSpeedMultiplier(float multiplier) override { m_speedMultiplier = multiplier; }
  void Stop() override { m_stopping = true; }
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override;
  void RenderSmoothPath() override { m_steering.Render(); }
  utSteeringPath* GetSteeringPath() override { return &m_steering; }
  void SetNewPath(utPathResult* path) override;
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override;

  float CalculateSpeedScaler();
  bool ShouldDoTranslation(float dt);
  void UpdateAnimation(float dt);
  void UpdateSounds(float dt);
  int ChooseHitAnimID(const mlVector3D& direction);

  gmMoveBipedStaticData& GetStaticData() { return *m_staticData; }
  int GetCurrentAnim() const { return m_currentAnim; }
  float GetFireTimer() const { return m_fireTimer; }
  static unsigned int GetFootstepVoice(int slot) { return s_footStepSoundHandles[slot]; }
  static void ClearFootstepVoices();
  // The sound id a footstep plays on the actor's last ground.
  int FootstepSound() const;
  // Plays a footstep at the actor in a free one of the shared voices; with all ten playing, in place of the
  // oldest.
  void PlayFootstep(int soundID, int priority);
  int GetTriggerCount(int set) const { return static_cast<int>(m_triggers[set].size()); }

 private:
  void SwitchCycle(int anim);
  void SetWalkRate(float rate);
  void CreateTriggers(int anim, anAnimationController* controller, int count, const float* times,
                      std::vector<gmAnimationTimeTrigger*>& into);
  bool UpdateTriggers(std::vector<gmAnimationTimeTrigger*>& a, std::vector<gmAnimationTimeTrigger*>& b, int& lastIndex);

  bool m_stopping = false;
  std::unique_ptr<gmMoveBipedStaticData> m_staticData;
  anAnimationController* m_currentController = nullptr;
  anAnimationController* m_walkController = nullptr;
  anAnimationController* m_sidestepLeftController = nullptr;
  anAnimationController* m_sidestepRightController = nullptr;
  anAnimationController* m_stopController = nullptr;
  anAnimationController* m_aimController = nullptr;
  // Set A on the walk, set B on the walk, set A on the aiming walk, set B on the aiming walk.
  std::vector<gmAnimationTimeTrigger*> m_triggers[4];
  int m_currentAnim = -1;
  utSteeringPath m_steering;
  float m_fireTimer = 0.0f;
  float m_speedMultiplier = 1.0f;

  static unsigned int s_footStepSoundHandles[c_footstepVoices];
};
