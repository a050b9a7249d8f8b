// The soldiers' crouch: squats down, holds the squat for as long as the AI wants and stands up again. It
// only plays the two animations of its table through the body's mixer; it neither moves nor turns the body.
// An animation the mixer has not counts as finished at once.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmCrouchCommand : public gmCommandBase {
 public:
  struct CrouchAnims {
    int squat = -1;  // standing to squatting, once
    int stand = -1;  // squatting to standing, once
  };
  enum Mode : int { Mode_Null = 0, Mode_WaitUntilSquatting = 1, Mode_Squatting = 2, Mode_WaitUntilStanding = 3 };

  explicit gmCrouchCommand(gmActorSimple* actor);
  ~gmCrouchCommand() override;

  void Update(float dt) override;
  // Both animations off, the command over at once.
  void SnapStop() override;
  bool IsActive() override { return m_mode != &gmCrouchCommand::NullMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override;
  // The speed is not used.
  bool Start(float speed);
  // Stands up from the squat, or from wherever the squat got to; active until the stand has played.
  void Stop();

  CrouchAnims* GetAnims() { return m_anims; }
  Mode GetMode() const;

 private:
  using ModeHandler = void (gmCrouchCommand::*)(float);
  void NullMode(float) {}
  void WaitUntilSquattingMode(float dt);
  void SquattingMode(float) {}
  void WaitUntilStandingMode(float dt);

  ModeHandler m_mode = &gmCrouchCommand::NullMode;
  CrouchAnims* m_anims;
};
