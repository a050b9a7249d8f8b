// The fall of a soldier from where it was placed (or let go by a drop ship) to the ground: it speeds up to a
// terminal speed, the fall animation stretched to last exactly as long as the fall; a body leaving a moving
// ship carries the ship's way along the ground into the fall and lands where it takes it. On landing it plays
// its landing animation and, at a set time in it, its landing sound. Only landing ends it. The acceleration
// and terminal speed are the game's ("GlobalCreatureData"), refreshed at each start.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_DropCommand.h"

class gmAnimationTimeTrigger;

class gmDropFromSkyCommand : public gmDropCommand {
 public:
  // How far above the guessed landing point the ground is searched for, and below the body each frame.
  static constexpr float c_landingSearchRange = 5.0f;
  static constexpr float c_groundProbeRange = 3.0f;
  // The share of the way to upright the body turns each frame (not scaled by the frame time).
  static constexpr float c_uprightPerFrame = 0.01f;

  struct DropData {
    // 0: no landing sound.
    int sound = 0;
    float soundTime = 0.0f;
    int fallAnim = 23;
    int landingAnim = 24;
    bool surfaceSound = false;
  };

  explicit gmDropFromSkyCommand(gmActorSimple* actor);
  ~gmDropFromSkyCommand() override;

  void Update(float dt) override;
  // A drop always runs to its landing.
  void SnapStop() override {}
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override;
  bool Start() override;
  void Stop() override {}
  // The point straight below the body.
  mlVector3D GetFinalPosition() override;

  // The fall time of a drop of `height` at acceleration `a` up to terminal speed `v`; 0 for no height.
  static float FallTime(float height, float a, float v);
  static float GetDropAcceleration() { return s_dropAcceleration; }
  static float GetMaxDropSpeed() { return s_maxDropSpeed; }
  // Puts the class-wide values back as the game starts them (for a new level's data, and tests).
  static void ResetDropTuning();

  DropData* GetData() { return m_data; }
  bool IsLanded() const { return m_landed; }
  float GetFallHeight() const { return m_fallHeight; }
  float GetFallTime() const { return m_fallTime; }
  float GetElapsed() const { return m_elapsed; }
  const mlVector3D& GetCarriedVelocity() const { return m_carriedVelocity; }
  const gmAnimationTimeTrigger* GetTrigger() const { return m_trigger; }
  // The landing sounds played since construction, and the last one (0 for none).
  int GetLandingSoundCount() const { return m_landingSounds; }
  int GetLastLandingSound() const { return m_lastLandingSound; }

 private:
  static constexpr float c_defaultAcceleration = 8.0f;
  static constexpr float c_defaultMaxSpeed = 17.5f;
  // Takes the global values; one of 0 or less keeps the current value, with a debug line.
  static void RefreshDropTuning();
  mlVector3D BodyPosition() const;
  float HeightAboveGround() const;
  void TakeShipMomentum(const mlVector3D& position);
  void StartFallAnim();
  void Land(const mlVector3D& position);

  bool m_active = false;
  bool m_landed = false;
  float m_fallHeight = 0.0f;
  float m_fallen = 0.0f;
  float m_speed = 0.0f;
  gmAnimationTimeTrigger* m_trigger = nullptr;
  int m_landingSounds = 0;
  int m_lastLandingSound = 0;
  float m_elapsed = 0.0f;
  float m_fallTime = 0.0f;
  mlQuaternion m_upright = mlQuaternionIdentity;
  mlVector3D m_carriedVelocity = mlVector3DZero;
  DropData* m_data;

  static float s_dropAcceleration;
  static float s_maxDropSpeed;
};
