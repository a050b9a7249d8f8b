// The soldiers' jump: flies the body along a cubic curve while three animations play in turn (take-off, in
// the air, landing), the place along the curve following the in-air animation's play. At a set time in the
// landing it plays the landing sound, chosen by the ground under the body when asked to. The AI's jump plan
// step works out the curve and starts it. An in-air animation of no length (or none at all) lands the body
// at the curve's end in its first frame in the air.
#pragma once
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_JumpCommand.h"

class gmAnimationTimeTrigger;

class gmShadelingJump : public gmJumpCommand {
 public:
  enum State : int { State_Idle = 0, State_TakeOff = 1, State_InAir = 2, State_Landing = 3 };
  // The in-air and landing animations fade in this fast instead of the usual 0.3 s.
  static constexpr float c_fastFadeIn = 0.05f;

  struct JumpData {
    int takeOffAnim = 22;
    int inAirAnim = 23;
    int landingAnim = 24;
    // Seconds into the landing animation.
    float soundTime = 0.0f;
    // 0: no landing sound.
    int sound = 0;
    // Choose the sound by the ground under the body.
    bool surfaceSound = false;
  };

  explicit gmShadelingJump(gmActorSimple* actor);
  ~gmShadelingJump() override;

  void Update(float dt) override;
  // Ends the jump where the body is, ground following back on.
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  // After the owner filled the settings: the landing-sound trigger, when a sound is set.
  void Initialise() override;
  bool Start(const utCubicBezierData& path) override;
  void Stop() override { SnapStop(); }

  JumpData* GetData() { return m_data; }
  const utCubicBezierData& GetCurve() const { return m_path; }
  int GetState() const { return m_state; }
  float GetProgress() const { return m_progress; }
  const gmAnimationTimeTrigger* GetTrigger() const { return m_trigger; }
  // The landing sounds played since construction, and the last one (0 for none).
  int GetLandingSoundCount() const { return m_landingSounds; }
  int GetLastLandingSound() const { return m_lastLandingSound; }

 private:
  bool Finished(int anim, float dt) const;
  void StartAnim(int anim, float fadeIn);
  // The in-air animation's play as a fraction; 1 for one of no length.
  float InAirFraction() const;
  void PlaceOnPath();

  bool m_active = false;
  utCubicBezierData m_path;
  JumpData* m_data;
  float m_progress = 0.0f;
  int m_state = State_Idle;
  gmAnimationTimeTrigger* m_trigger = nullptr;
  int m_landingSounds = 0;
  int m_lastLandingSound = 0;
};
