// The interface of every command that moves its actor along a path result. A derived command keeps its
// per-frame handler in `m_mode`: NullMode while idle, ActiveMode while moving; it is active exactly while the
// handler is ActiveMode.
// Derived commands in other folders override by position: keep the order of the virtual operations.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

class gmAnimationMixer;
class gmPositionable;
class utPathResult;
class utSteeringPath;

class gmMoveCommand : public gmCommandBase {
 public:
  using Mode = void (gmMoveCommand::*)(float dt);

  explicit gmMoveCommand(gmActorSimple* actor) : gmCommandBase(actor) {}

  virtual float GetMaxSpeed() = 0;
  virtual float GetAverageSpeed() { return GetMaxSpeed(); }
  virtual float GetSpeedMultiplier() const { return 1.0f; }
  virtual void SetSpeedMultiplier(float) {}
  // Stops gently: decelerates and blends the animation out.
  virtual void Stop() = 0;
  virtual void Start(utPathResult* path) = 0;
  // The target is for derived commands; the base follows the path only.
  virtual void Start(utPathResult* path, gmPositionable* target);
  virtual mlVector3D CurrentVelocity() = 0;
  virtual void RenderSmoothPath() {}
  virtual utSteeringPath* GetSteeringPath() { return nullptr; }
  virtual void SetNewPath(utPathResult*) {}
  virtual void StartMultiPath(utPathResult*, utPathResult*) {}
  virtual bool Stopping() { return false; }
  virtual bool IsWithinRangeOfEnd(float) { return false; }
  virtual void NullMode(float dt) = 0;
  virtual void ActiveMode(float dt) = 0;

  void SetFormationOffset(const mlVector3D& offset) { m_formationOffset = offset; }
  const mlVector3D& GetFormationOffset() const { return m_formationOffset; }
  unsigned GetLoopSoundVoice() const { return m_loopSoundVoice; }

 protected:
  // The actor's animation mixer (null without an actor or a mixer).
  gmAnimationMixer* Mixer() const;
  // The facing of the animation actor: its transform's X axis without the scale (X without a transform).
  mlVector3D Facing() const;

  // The offset from the path's destination a squad member keeps (zero unless set).
  mlVector3D m_formationOffset = mlVector3DZero;
  // Set by the derived command's constructor before IsActive or Update can be asked.
  Mode m_mode = nullptr;
  // The voice of a looping movement sound, 0 while none plays.
  unsigned m_loopSoundVoice = 0;
};
