// What the sergeant's sword moves (the leap, the lunge, the charge, the barrage and the flanks) share as
// commands: their sword (gmMeleeSwordHelper), their phase, the seconds since their start, the point they
// travel to or circle, and their active and moving flags; the set-up of their triggers once, the start (the
// voice, the trail, the aim of the moves that travel to the enemy), the frame's opening and its trail, the
// walk of a run-up and the end. Each move keeps its own record, triggers and phases.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_MeleeSwordHelper.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

#include <initializer_list>

class gmAnimationMixer;
class gmAnimationTimeTrigger;

class gmMeleeSwordCommand : public gmCommandBase {
 public:
  ~gmMeleeSwordCommand() override;

  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_moving; }

  int GetState() const { return m_state; }
  float GetElapsed() const { return m_elapsed; }
  const mlVector3D& GetTargetPosition() const { return m_targetPosition; }
  const gmMeleeSwordHelper& GetSword() const { return m_sword; }

 protected:
  // `name` is the move's, on its debug lines and fatal reports.
  gmMeleeSwordCommand(gmActorSimple* actor, const gmMeleeSwordCommonData* data, const char* name);

  // Initialise's part that every move shares: phase 0, no time, not moving, the sword node looked up; a body
  // without a mixer is fatal. `makeTriggers` (called with the mixer) makes the move's triggers, the first
  // time only.
  template <typename MakeTriggers>
  void InitialiseSword(MakeTriggers&& makeTriggers) {
    gmAnimationMixer& mixer = ResetForInitialise();
    if (!m_initialised) {
      m_initialised = true;
      makeTriggers(mixer);
    }
    m_sword.LookUpSwordNode();
  }

  // The start every move shares: false while active; else active, phase 0, no time, the start voice and the
  // trail taken (a body without a mixer is fatal), true.
  bool BeginStart();
  // The start of a move that travels to the enemy: BeginStart, then the target point chosen (one debug line
  // "<verb> for (x, y, z)"); a point that is not valid snaps the move to a stop, which is still made the
  // actor's active command. False, changing nothing, while active.
  bool StartAimed(const char* verb, float speed, float standOff);
  // Makes the move the actor's active command; true.
  bool FinishStart();

  // The frame's opening: null while inactive; else the time counted on and the body's mixer (fatal without).
  gmAnimationMixer* BeginUpdate(float dt);
  // The trail fed after the frame's step, while the move is still active, with progress through `anim`.
  void FeedTrail(const gmAnimationMixer& mixer, int anim);

  // Phase 0 of a move: turned towards `face`, `anim` started, `trigger` armed, phase 1.
  void Open(gmAnimationMixer& mixer, int anim, gmAnimationTimeTrigger* trigger, const mlVector3D& face, float dt);
  // Turned towards the target point while more than 1.0 from it.
  void FaceTargetWhileAway(float dt) const;
  // The last two phases of a move, and its phases out of the table: in phase `recoverState`, when `anim` ends
  // within `dt`, it stops, `recoverAnim` starts and the move goes to phase `endState`; in phase `endState` the
  // move snaps to a stop; any other phase is fatal.
  void RecoverOrEnd(gmAnimationMixer& mixer, int anim, int recoverAnim, int recoverState, int endState, float dt);
  // A run-up: the body walks towards the target point at `speed`, onto it when within a frame's walk.
  void WalkTowardsTarget(float speed, float dt) const;
  // Interruptable before the move has begun (phase 0), from phase `from` on and after the end.
  bool InterruptableOutside(int from) const { return !m_active || m_state == 0 || m_state >= from; }

  // SnapStop's part that every move shares (the move has checked that it is active): the sword off, every
  // animation of `anims` stopped (when the body has its mixer), phase `finalState`, inactive, not moving and
  // the trail given back.
  void StopSword(std::initializer_list<int> anims, int finalState);

  gmMeleeSwordHelper m_sword;
  const char* m_name;
  int m_state = 0;
  mlVector3D m_targetPosition = mlVector3DZero;
  float m_elapsed = 0.0f;
  bool m_moving = false;
  bool m_active = false;

 private:
  gmAnimationMixer& ResetForInitialise();
};
