// The base of the robot's flights on its companion's wings and jets (Glide and PoweredGlide): the robot is a
// rigid glider on a physics body of its own, pushed by lift, drag, gravity and thrust and turned by the stick
// and by its stabilising surfaces, simulated in several sub-steps a frame. The robot's place, orientation and
// aim follow the body. Two swept probes a frame along its path turn a head-on hit into a flip (on a surface that
// repels gliders) or a crash; a stall close to the ground drops it into GlideFall.
#pragma once
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonState.h"

#include <memory>

class gmMetaGameHeliantStaticData;
class gmMorphonStateHost;

class gmMorphonStateFlight : public gmMorphonState {
 public:
  static constexpr const char* c_startAnimation = "StartGlide";
  static constexpr const char* c_glideAnimation = "GlideIdle";
  static constexpr std::uint64_t c_allAbilities = 0x0000FFFFFFFFFFFFull;
  static constexpr std::uint64_t c_gizmiteGlide = 1ull << 24;
  static constexpr std::uint64_t c_gizmiteJetPack = 1ull << 25;
  static constexpr std::uint64_t c_gizmiteDash = 1ull << 30;
  static constexpr std::uint64_t c_gizmiteEnhancedDash = 1ull << 36;
  static constexpr std::uint32_t c_pulseActivated = 0x01;
  // The pad: the air brake, full thrust.
  static constexpr int c_commandAirBrake = 60;
  static constexpr int c_commandThrust = 57;
  static constexpr int c_stateRagdoll = 10;
  static constexpr int c_stateGlide = 17;
  static constexpr int c_stateGlideFall = 18;
  static constexpr int c_stateFlightFlip = 20;
  // The stick reads this until the player moves it.
  static constexpr float c_lockedStickY = -0.4f;
  // A stall this close above the ground drops into GlideFall.
  static constexpr float c_stallFallHeight = 40.0f;
  // The enhanced dash works below this speed and leaves the flight at exactly it.
  static constexpr float c_dashSpeed = 50.0f;
  static constexpr float c_dashCountdown = 0.4f;
  // The probes: a sphere swept from behind the robot's head to where it will be next frame.
  static constexpr float c_probeRadius = 1.5f;
  static constexpr float c_probeUp = 5.0f;
  static constexpr float c_probeBack = 3.0f;
  static constexpr float c_probeAhead = 2.0f;
  // The flip probe ignores every surface but those that repel gliders; the crash probe ignores water, lava
  // and the surfaces that are no obstacle to a glider.
  static constexpr int c_flipIgnoreMask = static_cast<int>(0xffdffcc7u);
  static constexpr int c_crashIgnoreMask = 0x000C0440;
  static constexpr unsigned int c_surfaceRepelGlide = 0x00200000u;
  static constexpr float c_maxAimPitch = 1.134464f;
  static constexpr float c_fadeIn = 0.1f;
  static constexpr float c_glideFadeIn = 0.3f;

  gmMorphonStateFlight(const char* name, gmMorphonData* data);
  ~gmMorphonStateFlight() override;

  void Teleport(gmMorphonData& data, const mlVector3D& position, const mlQuaternion& orientation) override;
  // The jet pack and the enhanced dash do not recharge in flight.
  bool RechargeGizmite(gmMorphonData& data, std::uint64_t id) override;
  void PrepareToFire(gmMorphonData& data) override;

  // Launches the body along its forward axis at the larger of "FlightInitialSpeed" and the robot's speed
  // along it; the wings go out.
  void StartFlight(gmMorphonData& data);
  // One simulation sub-step of length h.
  void HandleMoveInAir(gmMorphonData& data, float h);

  const plPhysicsDynamicBody& GetBody() const { return *m_body; }
  plPhysicsDynamicBody& GetBody() { return *m_body; }
  float GetStartRamp() const { return m_startRamp; }
  float GetThrustLevel() const { return m_thrustLevel; }
  bool IsStallLatched() const { return m_stallLatch; }
  int GetSubStepCount() const { return m_subSteps; }
  float GetVelocityScale() const { return m_velocityScale; }
  float GetSpeedLimit() const { return m_speedLimit; }
  float GetGravity() const { return m_gravity; }
  float GetPoweredThrust() const { return m_poweredThrust; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  bool DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) override;

  static gmMorphonStateHost& Host(const gmMorphonData& data);
  static const gmMetaGameHeliantStaticData& Character(const gmMorphonData& data);
  static bool IsHeld(const gmMorphonData& data, int command);
  // The body's direction of travel; its forward axis while it stands still.
  mlVector3D AirDirection() const;

  // Tuning: the character's, which the powered glide partly replaces.
  float m_velocityScale = 1.0f;
  float m_pitchTrim = -0.4f;
  float m_minPitchFactor = 0.0f;
  float m_maxPitchFactor = 0.0f;
  float m_pitchFactor = 0.0f;
  float m_maxRollFactor = 0.0f;
  float m_rollFactor = 0.0f;
  float m_mass = 1.0f;
  mlVector3D m_inertia = mlVector3D(1.0f, 1.0f, 1.0f);
  float m_gravity = 0.0f;
  float m_stallSine = 0.0f;
  float m_liftFactor = 0.0f;
  float m_dragFactor = 0.0f;
  float m_airBrakeDrag = 0.1f;
  float m_angularDamping = 0.0f;
  float m_horizontalStabiliser = 0.0f;
  float m_tailArea = 0.0f;
  float m_extraDrag = 0.0f;
  float m_poweredThrust = 0.0f;
  float m_stallSpeed = 25.0f;
  float m_speedLimit = 95.0f;
  int m_subSteps = 6;
  bool m_cameraFollowAim = false;
  float m_aimSmoothing = 0.9f;
  float m_thrustLevel = 0.0f;

  // The flight.
  float m_startRamp = 0.0f;
  mlVector3D m_previousTorque = mlVector3DZero;
  mlVector3D m_previousForce = mlVector3DZero;
  bool m_stallLatch = false;
  mlQuaternion m_cameraRelative = mlQuaternionIdentity;
  std::unique_ptr<plPhysicsDynamicBody> m_body;
};
