// The least form of a command that plays the first animation of its record and ends with it (the sergeant's
// sword, flank and barrage moves, until their own steps are built): a start plays the animation through the
// actor's mixer and the command ends when one pass of the animation has played (a repeating one too), or at
// the next update on a body without a mixer. Each start is told on the debug output: "<name>: <object id> plays
// <animation>".
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmFirstClipCommand : public gmCommandBase {
 public:
  gmFirstClipCommand(gmActorSimple* actor, const char* name, int anim)
      : gmCommandBase(actor), m_name(name), m_anim(anim) {}

  void Update(float dt) override;
  // False, changing nothing, while already active.
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  int GetAnim() const { return m_anim; }
  int GetStartCount() const { return m_starts; }
  const char* GetName() const { return m_name; }

 private:
  const char* m_name;
  int m_anim;
  bool m_active = false;
  float m_elapsed = 0.0f;
  int m_starts = 0;
};
