// The base of the sidekick's states: started and stopped by its actor, updated before and after the
// animation while started. The helpers are what several states share: an animation state by name (added on
// the "GOD" instrument when the figure has none), the player's robot and creature, turning about +z, the
// ground check after moving and the player's target.
#pragma once
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Vector3D.h"

struct gmSidekickData;
class gmCreatureBase;
class gmMorphonActor;
class gmMorphonCreature;
class hiState;

class gmSidekickState {
 public:
  // The player's target for the sidekick's gun: range, angle off the aim and elevation (70 and 50 degrees).
  static constexpr float c_targetRange = 100.0f;
  static constexpr float c_targetAngle = 1.2217305f;
  static constexpr float c_targetElevation = 0.87266463f;

  gmSidekickState() = default;
  virtual ~gmSidekickState() = default;
  gmSidekickState(const gmSidekickState&) = delete;
  gmSidekickState& operator=(const gmSidekickState&) = delete;

  void Start(gmSidekickData& data);
  void Stop(gmSidekickData& data);
  void Update(gmSidekickData& data, float dt);
  void PostUpdate(gmSidekickData& data, float dt);
  bool IsStarted() const { return m_started; }

  // The state of that name, added with one component ("GOD" -> name), the speed and playback type when the
  // instrument actor has none; an existing one is used as it is. Null without an instrument actor.
  static hiState* FindOrAddAnimation(gmSidekickData& data, const char* name, float speed,
                                     anAnimationPlaybackType type);
  static gmMorphonActor* Player(const gmSidekickData& data);
  static gmMorphonCreature* PlayerCreature(const gmSidekickData& data);
  // Turns the actor about +z to the heading of `direction`.
  static void FaceDirection(gmSidekickData& data, const mlVector3D& direction);
  // After moving: stood on ground within 1.5, or into Fall.
  static void GroundCheck(gmSidekickData& data);
  static gmCreatureBase* PickTarget(const gmSidekickData& data);
  // The shooting states' common start: the player's target (Idle and false without one), the actor turned to
  // face its first target position `target`.
  static bool AimAtTarget(gmSidekickData& data, mlVector3D& target);
  // The fire node pointed at `target` (+z up); with a gun and the timer past `interval`, one shot.
  static void FireAt(gmSidekickData& data, const mlVector3D& target, float interval, float& timer, int& shots);
  // The link's clock and the game's pending time scales 0 (the player) and 1 (the world): the game's time step
  // times its time scale 2 (`dt` without a game or before its first step).
  static float LinkTimeStep(float dt);
  static void RequestTimeScales(float player, float world);
  // The player's view (null without one) and the player's robot hooks.
  static class gmView* PlayerView(const gmSidekickData& data);
  // A 16-bit draw of the shell's random generator, and the same over 0..1.
  static unsigned int RandomDraw();
  static float RandomReal();

 protected:
  virtual void DoUpdate(gmSidekickData& data, float dt) = 0;
  virtual void DoPostUpdate(gmSidekickData&, float) {}
  virtual void DoStart(gmSidekickData&) {}
  virtual void DoStop(gmSidekickData&) {}

 private:
  bool m_started = false;
};
