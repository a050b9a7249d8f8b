// One melee strike: the punch animation plays while the actor turns toward its target; inside the hit window
// a damage sphere of the hit record's radius rides on a point of the striking node with a melee handler of
// its own, and may throw a player robot that already lies as a ragdoll. In the first frame after the window,
// when the sphere was on, the strike shakes the world, plays its impact sound (the heavy stomp four times
// over, any other twice) and spawns its surface impact. A swing sound plays once per strike at its set point,
// a motion trail may follow the strike, and the follow-on animation starts when the strike ends. A strike
// without a striking node places no sphere and has no impact effects.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_MotionTrailParameters.h"
#include "game/enemies/commands/GM_MeleeHitData.h"
#include "game/enemies/commands/GM_MeleeStrikeSphere.h"

#include <cstdint>
#include <memory>

class gmPunchCommand : public gmCommandBase {
 public:
  using TrailPool = gmEffectInstancePool<gmMotionTrailParameters>;
  using TrailNode = gmEffectInstanceNode<gmMotionTrailParameters>;

  // The impact sound that plays four times over; any other plays twice.
  static constexpr int c_heavyImpactSound = 91;
  static constexpr int c_noImpact = 12;
  static constexpr float c_shakeNear = 5.0f;
  static constexpr float c_throwStrength = 5000.0f;
  static constexpr int c_robotRagdollState = 10;
  static constexpr float c_throwValues[3] = {0.0f, 30.0f, 0.5f};
  static constexpr std::uint64_t c_playerType = 0x2;
  static constexpr const char* c_ragdollController = "ragdoll";

  struct PunchData {
    PunchData();
    int punchAnim = -1;
    int followOnAnim = -1;
    int swingSound = 0;
    int impactSound = 0;
    int swingPriority = 5;
    gmMeleeHitData hit;
    int meleeType = 3;
    int impactKind = c_noImpact;
    bool turnToTarget = true;
    float swingTime = 0.0f;
    bool motionTrail = false;
    TrailPool* trailPool = nullptr;
    bool throwPlayer = false;
  };

  explicit gmPunchCommand(gmActorSimple* actor);
  ~gmPunchCommand() override;

  void Update(float dt) override;
  // Starts the punch.
  bool StartCommand() override;
  // Only while active: the punch stops and the follow-on starts, the sphere goes off without impact effects.
  void SnapStop() override;
  // With a mixer the active flag; without one whether the punch animation's controller plays.
  bool IsActive() override;
  bool IsMoving() override { return false; }
  // False only while the mixer's fraction of the punch lies inside the hit window.
  bool Interruptable() override;
  // Once: the elapsed time and swing voice cleared, the striking node looked up and the sphere given the hit
  // record's radius. A body without a mixer and without a controller for the punch animation is fatal.
  void Initialise() override;
  // False while active.
  virtual bool Start();
  virtual void Stop() { SnapStop(); }

  // Feeds the held trail node as the combo does, on the punch's one hit record.
  void UpdateMotionBlurFX(float fraction);

  PunchData* GetData() { return m_data.get(); }
  float GetElapsedTime() const { return m_elapsed; }
  // The fraction of the punch animation the elapsed time is (1 for an animation of no length).
  float GetFraction() const;
  // The swing sound's voice in this strike; -1 until it has played (0 when no voice was free).
  long GetSwingVoice() const { return m_swingPlayed ? static_cast<long>(m_swingVoice) : -1; }
  bool HasThrown() const { return m_thrown; }
  const gmMeleeStrikeSphere& GetSphere() const { return m_sphere; }
  TrailNode* GetTrailNode() const { return m_trailNode; }

 private:
  void ImpactEffects(const mlVector3D& at);
  void ThrowPlayer(const mlVector3D& strikePoint, const mlVector3D& target);
  void ReturnTrail();

  bool m_active = false;
  std::unique_ptr<PunchData> m_data;
  gmMeleeStrikeSphere m_sphere;
  float m_elapsed = 0.0f;
  unsigned int m_swingVoice = 0;
  bool m_swingPlayed = false;
  bool m_thrown = false;
  TrailNode* m_trailNode = nullptr;
};
