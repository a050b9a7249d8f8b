// The fixed tuning of one playable character: its gauges, zoom levels and melee combo, its movement,
// cameras, flight, jet pack and glide pack, the damage the world does to it and its sound bank. Read from a
// "Heliant" object of "MetaGame.tdb".
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <vector>

// A declaration is enough, since Gather takes the object by reference.
class dbObject;

// Plain public values that other classes read directly. The initialisers are the defaults a field
// starts from before Gather; nothing here checks that related values agree.
class gmMetaGameHeliantStaticData {
 public:
  // One hit of the melee combo; times in seconds.
  struct MeleeHit {
    // Comes from the same array position as the hit's five times.
    qorString nodeName;
    // Converted from a frame number by Gather, like the four times below.
    float endTime = 0.0f;
    float collisionStartTime = 0.0f;
    float collisionStopTime = 0.0f;
    float windowStartTime = 0.0f;
    float windowStopTime = 0.0f;
  };

  // The melee arrays count animation frames at 30 a second.
  static constexpr float c_secondsPerFrame = 1.0f / 30.0f;

  // Puts the four default levels into m_zoomLevels; the combo starts empty.
  gmMetaGameHeliantStaticData();

  // May be called again: the zoom levels and the combo are replaced, not extended.
  void Gather(const dbObject& object);
  qorString GetToneLibrary() const { return m_toneLibrary; }

  // Multiplied by the health bonus to give the Vitrion maximum when the gauges are filled.
  float m_health = 100.0f;
  float m_sidekickJuice = 100.0f;
  int m_powerCapacity = 60;
  // 1, 1.75, 3 and 5 unless the data has its own list, which may be of another length.
  std::vector<float> m_zoomLevels;
  // Empty when the character has no complete set of melee arrays, so check before taking the first
  // hit.
  std::vector<MeleeHit> m_meleeHits;
  float m_minDamageForHitReact = 15.0f;
  float m_height = 5.0f;
  float m_heightVehicle = 1.5f;
  float m_jumpHeight = 6.0f;
  float m_doubleJumpHeight = 5.0f;
  float m_jumpHeightToRobot = 7.0f;
  float m_jumpHeightToVehicle = 7.0f;
  mlVector3D m_cameraPivotLookingUp = mlVector3D(-3.0f, 1.1f, 5.0f);
  mlVector3D m_cameraPivotLookingForward = mlVector3D(0.0f, 1.1f, 5.0f);
  mlVector3D m_cameraPivotLookingDown = mlVector3D(1.2f, 1.1f, 6.0f);
  float m_cameraDistanceLookingUp = 5.0f;
  float m_cameraDistanceLookingForward = 30.0f;
  float m_cameraDistanceLookingDown = 4.0f;
  float m_cameraFieldOfView = 55.0f;
  mlVector3D m_vehicleCameraOffset = mlVector3D(0.0f, 0.0f, 5.0f);
  mlVector3D m_vehicleCameraFocusOffset = mlVector3D(0.0f, 0.0f, 3.5f);
  mlVector3D m_jetBikeCameraOffset = mlVector3D(0.0f, 0.0f, 5.0f);
  mlVector3D m_jetBikeCameraFocusOffset = mlVector3D(0.0f, 0.0f, 3.5f);
  float m_jetBikeCameraFieldOfView = 55.0f;
  float m_vehicleCameraFieldOfView = 55.0f;
  // The default range is narrow: 5.4 to 5.5 leaves only 0.1 between the limits.
  float m_vehicleCameraMinDistance = 5.4f;
  float m_vehicleCameraMaxDistance = 5.5f;
  mlVector3D m_glideCameraOffset = mlVector3D(-11.0f, 0.0f, 2.0f);
  mlVector3D m_jetpackCameraOffset = mlVector3D(-11.0f, 0.0f, 2.0f);
  float m_controllerDeadZone = 0.3f;
  float m_dashTime = 0.333f;
  float m_dashSpeed = 50.0f;
  float m_jetPackThrust = 3.0f;
  // The defaults keep minimum, normal and maximum in order, 2.4, 4.8 and 6, but Gather does not
  // enforce this on values from the data.
  float m_maxWalkSpeed = 6.0f;
  float m_minWalkSpeed = 2.4f;
  float m_walkSpeed = 4.8f;
  float m_maxRunSpeed = 18.4f;
  float m_minRunSpeed = 12.0f;
  float m_maxSlopeDegrees = 70.0f;
  float m_maxWalkableSlopeDegrees = 45.0f;
  float m_maxSlopeRecoveryDegrees = 40.0f;
  float m_maxDrivableSlopeDegrees = 45.0f;
  float m_moveBackwardAngle = 110.0f;
  float m_zeroToFullAccelerationTime = 1.4f;
  float m_fullToZeroDecelerationTime = 0.75f;
  float m_fillToZeroSkidTime = 0.325f;
  float m_maxWalkTurnRate = 720.0f;
  float m_maxRunTurnRate = 360.0f;
  float m_maxCameraTurnRate = 135.0f;
  float m_maxCameraPitchRate = 20.0f;
  float m_maxCameraPitch = 0.0f;
  float m_distanceCoveredWalkAnimation = 5.7f;
  float m_distanceCoveredRunAnimation = 15.333f;
  float m_flightInitialSpeed = 15.0f;
  // The sixteen flight values from here to m_flightPoweredThrust all start at the same 3.0.
  float m_flightRollFactor = 3.0f;
  float m_flightPitchFactor = 3.0f;
  float m_flightMaxRollFactor = 3.0f;
  float m_flightMinPitchFactor = 3.0f;
  float m_flightMaxPitchFactor = 3.0f;
  float m_flightMass = 3.0f;
  float m_flightInertia = 3.0f;
  float m_flightGravity = 3.0f;
  float m_flightSinStallAngle = 3.0f;
  float m_flightLiftFactor = 3.0f;
  float m_flightDragFactor = 3.0f;
  float m_flightAngularDamping = 3.0f;
  float m_flightHorizontalStabiliser = 3.0f;
  float m_flightTailArea = 3.0f;
  float m_flightExtraDrag = 3.0f;
  float m_flightPoweredThrust = 3.0f;
  float m_glidePackScale = 5.6f;
  float m_jetpackScale = 1.0f;
  mlVector3D m_jetpackOffset = mlVector3D(3.0f, 3.0f, 3.0f);
  mlVector3D m_glidePackOffset = mlVector3D(3.0f, 3.0f, 3.0f);
  float m_slowCameraSpeedRate = 0.5f;
  float m_waterDamageHeight = 2.0f;
  float m_waterDamageValue = 20.0f;
  float m_waterIntenseDamageHeight = 10.0f;
  float m_waterIntenseDamageValue = 40.0f;
  float m_lavaDamageHeight = 0.0f;
  float m_lavaDamageValue = 30.0f;
  float m_fallDamageHeight = 10.0f;
  float m_fallDamageValue = 5.0f;
  bool m_fallDamageRagdolls = true;
  // Negative by default, unlike m_flightGravity, so keep the sign in mind when combining it with
  // heights.
  float m_gravity = -50.0f;
  qorString m_toneLibrary;
  float m_targetHeight = 3.8f;
  float m_targetHeightVehicle = 2.0f;
  // With 0, a connected sidekick costs no Vitrion.
  float m_sidekickDrainRate = 0.0f;
  float m_sidekickDrainRateHurt = 0.0f;
  // A fraction of the gauge. At 0 the hurt rate applies only once the gauge is empty.
  float m_sidekickHurtPercentage = 0.0f;
};
