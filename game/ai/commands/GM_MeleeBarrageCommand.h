// The sergeant's barrage: four sword strikes in one animation while he keeps turning to face the enemy. The
// blade cuts from each strike's sword-on time to its strike's end; after the third strike a step of 1.6 and
// a lunge of 7.1 along his facing (over the lunge window, whatever the frame rate) carry him into the fourth,
// heavy strike (blow 2 of the melee table; the others blow 0). At each strike's end he gives up when the enemy
// is more than 16.0 away or more than 60 degrees off his facing.
#pragma once
#include "game/ai/commands/GM_MeleeSwordCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

#include <memory>

class gmAnimationTimeTrigger;

class gmMeleeBarrageCommand : public gmMeleeSwordCommand {
 public:
  static constexpr const char* c_name = "gmMeleeBarrageCommand";
  enum MoveMode : int { MoveMode_None = 6, MoveMode_Step = 7, MoveMode_Lunge = 8 };
  static constexpr float c_giveUpDistance = 16.0f;
  static constexpr float c_giveUpCosine = 0.5f;
  static constexpr float c_stepDistance = 1.6f;
  static constexpr float c_lungeDistance = 7.1f;
  static constexpr int c_finalState = 9;

  // The record is the actor type's; it outlives the command.
  gmMeleeBarrageCommand(gmActorSimple* actor, const gmMeleeBarragePublicData* data);
  ~gmMeleeBarrageCommand() override;

  void Update(float dt) override;
  // False, changing nothing, while active.
  bool StartCommand() override;
  void SnapStop() override;
  // Never in states 3 and 4; in states 1 and 2 while the blade is off; always otherwise.
  bool Interruptable() override;
  void Initialise() override;

  const gmMeleeBarragePublicData* Data() const { return m_data; }
  int GetMoveMode() const { return m_moveMode; }
  bool IsSwordOn() const { return m_swordOn; }

 private:
  void CheckEnemyPosition();
  void EnableSwordCollision(bool on);
  void DoSwordCollision();
  void DoTranslation(float dt);
  void UpdateMotionBlurFX(float progress);

  const gmMeleeBarragePublicData* m_data;
  int m_moveMode = MoveMode_None;
  bool m_swordOn = false;
  // Strike ends 1 to 3, the step, the lunge's start and end, and the sword-on trigger re-timed per strike.
  std::unique_ptr<gmAnimationTimeTrigger> m_strikeEnd[3];
  std::unique_ptr<gmAnimationTimeTrigger> m_stepTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_lungeStartTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_lungeEndTrigger;
  std::unique_ptr<gmAnimationTimeTrigger> m_swordOnTrigger;
  // What the triggers advanced this frame said.
  bool m_stepFired = false;
  bool m_lungeStartFired = false;
  bool m_lungeEndFired = false;
  bool m_swordOnFired = false;
};
