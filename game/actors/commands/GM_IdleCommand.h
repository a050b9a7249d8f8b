// The command of a body standing and waiting: it plays the idle animation of one of three idle types, chosen
// by the current type (the AI's wait step writes it before Start). It stops at once (SnapStop, or Stop on a
// body with a mixer), or, on a body without a mixer, lets the looping idle play out its current cycle (Stop),
// staying active until that time has passed.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmIdleCommand : public gmCommandBase {
 public:
  // The idle types; the owner gives each type its animation.
  using AnimType = int;
  static constexpr int c_typeCount = 3;
  static constexpr int c_noAnim = -1;

  // Every type without an animation, type 0, stopped.
  explicit gmIdleCommand(gmActorSimple* actor);

  // Only while stopped: the time left of the last cycle runs down.
  void Update(float dt) override;
  // Stops the current type's animation at once; inactive.
  void SnapStop() override;
  // Not stopped, or the last cycle has time left.
  bool IsActive() override { return !m_stopped || m_remaining > 0.0f; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  // Plays the current type's animation (when it has one) and makes the command the actor's active one; the
  // command is active even with nothing playing, until it is stopped. Always true.
  virtual bool Start();
  // Soft stop: with a mixer the animation stops at once; without one the looping idle plays once more to the
  // end of its cycle. A command already stopped only loses what is left of its cycle.
  virtual void Stop();

  void SetAnimID(AnimType type, int animation);
  int GetAnimID(AnimType type) const { return ValidType(type) ? m_anims[type] : c_noAnim; }
  // The current type, written before Start.
  void SetIdleType(AnimType type) { m_type = type; }
  AnimType GetIdleType() const { return m_type; }
  float GetRemainingTime() const { return m_remaining; }

 private:
  static bool ValidType(AnimType type) { return type >= 0 && type < c_typeCount; }
  // The current type's animation; -1 for none or a type out of range.
  int CurrentAnim() const { return GetAnimID(m_type); }

  int m_anims[c_typeCount] = {c_noAnim, c_noAnim, c_noAnim};
  AnimType m_type = 0;
  bool m_stopped = true;
  float m_remaining = 0.0f;
};
