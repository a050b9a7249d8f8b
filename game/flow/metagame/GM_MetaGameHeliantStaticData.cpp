/*
 * Fills one character's tuning from a database object. The constructor supplies the default zoom
 * levels, and the other defaults come from the member initialisers, so an object is usable before
 * Gather runs. Gather first reads the single values, then replaces the zoom list, and last
 * rebuilds the melee combo from parallel arrays. The combo is all or nothing: an absent array or a
 * differing count leaves it empty. gmMetaGameHeliantData later takes the gauge maxima and the
 * sidekick's drain from the result.
 */
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "game/flow/UT_Gather.h"

#include <array>

namespace gmMetaGameHeliantStaticDataImpl {

// Shared by the constructor and by Gather when the object has no "ZoomLevels", so both give the
// same four levels.
constexpr float kDefaultZoomLevels[] = {1.0f, 1.75f, 3.0f, 5.0f};

// The six parallel arrays of the melee combo: the node names, then the frames of each hit.
constexpr const char* kMeleeNodeNames = "MeleeComboHitNodeName";
// The order is part of the meaning: Gather reads these by position, 0 for the end, 1 and 2 for the
// collision, 3 and 4 for the window. Moving a name here without changing the loop there would swap
// times silently.
constexpr std::array<const char*, 5> kMeleeFrames = {"MeleeComboHitEndFrame", "MeleeComboHitCollisionStartFrame",
                                                     "MeleeComboHitCollisionStopFrame", "MeleeComboHitWindowStartFrame",
                                                     "MeleeComboHitWindowStopFrame"};

}  // namespace gmMetaGameHeliantStaticDataImpl

// A vector filled from an array needs this constructor; the other members take their defaults from
// the class.
gmMetaGameHeliantStaticData::gmMetaGameHeliantStaticData()
    : m_zoomLevels(std::begin(gmMetaGameHeliantStaticDataImpl::kDefaultZoomLevels),
                   std::end(gmMetaGameHeliantStaticDataImpl::kDefaultZoomLevels)) {}

// The melee section can return early, so it has to stay last: a field read after it would be
// skipped for a character without a complete combo.
void gmMetaGameHeliantStaticData::Gather(const dbObject& object) {
  using namespace gmMetaGameHeliantStaticDataImpl;
  // Each single value passes its member's current content as the third argument, so the defaults
  // are written once, in the class. The string is the key looked up in the data and has to match
  // it, whatever the member is called.
  m_health = utGather(object, "Health", m_health);
  // Becomes the juice maximum as it stands, whereas the health above is multiplied by the linked
  // Gizmites' bonus first.
  m_sidekickJuice = utGather(object, "SidekickJuice", m_sidekickJuice);
  m_powerCapacity = utGather(object, "PowerCapacity", m_powerCapacity);
  m_minDamageForHitReact = utGather(object, "MinDamageForHitReact", m_minDamageForHitReact);
  m_height = utGather(object, "Height", m_height);
  m_heightVehicle = utGather(object, "HeightVehicle", m_heightVehicle);
  m_jumpHeight = utGather(object, "JumpHeight", m_jumpHeight);
  m_doubleJumpHeight = utGather(object, "DoubleJumpHeight", m_doubleJumpHeight);
  m_jumpHeightToRobot = utGather(object, "JumpHeightToRobot", m_jumpHeightToRobot);
  m_jumpHeightToVehicle = utGather(object, "JumpHeightToVehicle", m_jumpHeightToVehicle);
  m_cameraPivotLookingUp = utGather(object, "CameraPivotLookingUp", m_cameraPivotLookingUp);
  m_cameraPivotLookingForward = utGather(object, "CameraPivotLookingForward", m_cameraPivotLookingForward);
  m_cameraPivotLookingDown = utGather(object, "CameraPivotLookingDown", m_cameraPivotLookingDown);
  m_cameraDistanceLookingUp = utGather(object, "CameraDistanceLookingUp", m_cameraDistanceLookingUp);
  m_cameraDistanceLookingForward = utGather(object, "CameraDistanceLookingForward", m_cameraDistanceLookingForward);
  m_cameraDistanceLookingDown = utGather(object, "CameraDistanceLookingDown", m_cameraDistanceLookingDown);
  m_cameraFieldOfView = utGather(object, "CameraFieldOfView", m_cameraFieldOfView);
  m_vehicleCameraOffset = utGather(object, "VehicleCameraOffset", m_vehicleCameraOffset);
  m_vehicleCameraFocusOffset = utGather(object, "VehicleCameraFocusOffset", m_vehicleCameraFocusOffset);
  m_jetBikeCameraOffset = utGather(object, "JetBikeCameraOffset", m_jetBikeCameraOffset);
  m_jetBikeCameraFocusOffset = utGather(object, "JetBikeCameraFocusOffset", m_jetBikeCameraFocusOffset);
  m_jetBikeCameraFieldOfView = utGather(object, "JetBikeCameraFieldOfView", m_jetBikeCameraFieldOfView);
  m_vehicleCameraFieldOfView = utGather(object, "VehicleCameraFieldOfView", m_vehicleCameraFieldOfView);
  m_vehicleCameraMinDistance = utGather(object, "VehicleCameraMinDistance", m_vehicleCameraMinDistance);
  m_vehicleCameraMaxDistance = utGather(object, "VehicleCameraMaxDistance", m_vehicleCameraMaxDistance);
  m_glideCameraOffset = utGather(object, "GlideCameraOffset", m_glideCameraOffset);
  m_jetpackCameraOffset = utGather(object, "JetpackCameraOffset", m_jetpackCameraOffset);
  m_controllerDeadZone = utGather(object, "ControllerDeadZone", m_controllerDeadZone);
  m_dashTime = utGather(object, "DashTime", m_dashTime);
  m_dashSpeed = utGather(object, "DashSpeed", m_dashSpeed);
  // This key is written "JetPack", while the camera offset, scale and offset keys use "Jetpack";
  // keep each as it is when renaming members.
  m_jetPackThrust = utGather(object, "JetPackThrust", m_jetPackThrust);
  m_maxWalkSpeed = utGather(object, "MaxWalkSpeed", m_maxWalkSpeed);
  m_minWalkSpeed = utGather(object, "MinWalkSpeed", m_minWalkSpeed);
  m_walkSpeed = utGather(object, "WalkSpeed", m_walkSpeed);
  m_maxRunSpeed = utGather(object, "MaxRunSpeed", m_maxRunSpeed);
  m_minRunSpeed = utGather(object, "MinRunSpeed", m_minRunSpeed);
  // The slope limits are kept in degrees as read; code that needs radians has to convert them.
  m_maxSlopeDegrees = utGather(object, "MaxSlopeDegrees", m_maxSlopeDegrees);
  m_maxWalkableSlopeDegrees = utGather(object, "MaxWalkableSlopeDegrees", m_maxWalkableSlopeDegrees);
  m_maxSlopeRecoveryDegrees = utGather(object, "MaxSlopeRecoveryDegrees", m_maxSlopeRecoveryDegrees);
  m_maxDrivableSlopeDegrees = utGather(object, "MaxDrivableSlopeDegrees", m_maxDrivableSlopeDegrees);
  m_moveBackwardAngle = utGather(object, "MoveBackwardAngle", m_moveBackwardAngle);
  m_zeroToFullAccelerationTime = utGather(object, "ZeroToFullAccelerationTime", m_zeroToFullAccelerationTime);
  m_fullToZeroDecelerationTime = utGather(object, "FullToZeroDecelerationTime", m_fullToZeroDecelerationTime);
  m_fillToZeroSkidTime = utGather(object, "FillToZeroSkidTime", m_fillToZeroSkidTime);
  m_maxWalkTurnRate = utGather(object, "MaxWalkTurnRate", m_maxWalkTurnRate);
  m_maxRunTurnRate = utGather(object, "MaxRunTurnRate", m_maxRunTurnRate);
  m_maxCameraTurnRate = utGather(object, "MaxCameraTurnRate", m_maxCameraTurnRate);
  m_maxCameraPitchRate = utGather(object, "MaxCameraPitchRate", m_maxCameraPitchRate);
  m_maxCameraPitch = utGather(object, "MaxCameraPitch", m_maxCameraPitch);
  m_distanceCoveredWalkAnimation = utGather(object, "DistanceCoveredWalkAnimation", m_distanceCoveredWalkAnimation);
  m_distanceCoveredRunAnimation = utGather(object, "DistanceCoveredRunAnimation", m_distanceCoveredRunAnimation);
  m_flightInitialSpeed = utGather(object, "FlightInitialSpeed", m_flightInitialSpeed);
  m_flightRollFactor = utGather(object, "FlightRollFactor", m_flightRollFactor);
  m_flightPitchFactor = utGather(object, "FlightPitchFactor", m_flightPitchFactor);
  m_flightMaxRollFactor = utGather(object, "FlightMaxRollFactor", m_flightMaxRollFactor);
  m_flightMinPitchFactor = utGather(object, "FlightMinPitchFactor", m_flightMinPitchFactor);
  m_flightMaxPitchFactor = utGather(object, "FlightMaxPitchFactor", m_flightMaxPitchFactor);
  m_flightMass = utGather(object, "FlightMass", m_flightMass);
  m_flightInertia = utGather(object, "FlightInertia", m_flightInertia);
  m_flightGravity = utGather(object, "FlightGravity", m_flightGravity);
  m_flightSinStallAngle = utGather(object, "FlightSinStallAngle", m_flightSinStallAngle);
  m_flightLiftFactor = utGather(object, "FlightLiftFactor", m_flightLiftFactor);
  m_flightDragFactor = utGather(object, "FlightDragFactor", m_flightDragFactor);
  m_flightAngularDamping = utGather(object, "FlightAngularDamping", m_flightAngularDamping);
  m_flightHorizontalStabiliser = utGather(object, "FlightHorizontalStabiliser", m_flightHorizontalStabiliser);
  m_flightTailArea = utGather(object, "FlightTailArea", m_flightTailArea);
  m_flightExtraDrag = utGather(object, "FlightExtraDrag", m_flightExtraDrag);
  m_flightPoweredThrust = utGather(object, "FlightPoweredThrust", m_flightPoweredThrust);
  m_glidePackScale = utGather(object, "GlidePackScale", m_glidePackScale);
  m_jetpackScale = utGather(object, "JetpackScale", m_jetpackScale);
  m_jetpackOffset = utGather(object, "JetpackOffset", m_jetpackOffset);
  m_glidePackOffset = utGather(object, "GlidePackOffset", m_glidePackOffset);
  m_slowCameraSpeedRate = utGather(object, "SlowCameraSpeedRate", m_slowCameraSpeedRate);
  m_waterDamageHeight = utGather(object, "WaterDamageHeight", m_waterDamageHeight);
  m_waterDamageValue = utGather(object, "WaterDamageValue", m_waterDamageValue);
  m_waterIntenseDamageHeight = utGather(object, "WaterIntenseDamageHeight", m_waterIntenseDamageHeight);
  m_waterIntenseDamageValue = utGather(object, "WaterIntenseDamageValue", m_waterIntenseDamageValue);
  m_lavaDamageHeight = utGather(object, "LavaDamageHeight", m_lavaDamageHeight);
  m_lavaDamageValue = utGather(object, "LavaDamageValue", m_lavaDamageValue);
  m_fallDamageHeight = utGather(object, "FallDamageHeight", m_fallDamageHeight);
  m_fallDamageValue = utGather(object, "FallDamageValue", m_fallDamageValue);
  // The same call reads floats, integers, vectors, strings and this flag; the member passed in
  // determines the type, so changing a member's type also changes how its field is read.
  m_fallDamageRagdolls = utGather(object, "FallDamageRagdolls", m_fallDamageRagdolls);
  m_gravity = utGather(object, "Gravity", m_gravity);
  m_toneLibrary = utGather(object, "ToneLibrary", m_toneLibrary);
  m_targetHeight = utGather(object, "TargetHeight", m_targetHeight);
  m_targetHeightVehicle = utGather(object, "TargetHeightVehicle", m_targetHeightVehicle);
  // Vitrion lost per second while the sidekick is connected: at a rate of 4, an update of half a
  // second takes 2.
  m_sidekickDrainRate = utGather(object, "SidekickDrainRate", m_sidekickDrainRate);
  m_sidekickDrainRateHurt = utGather(object, "SidekickDrainRateHurt", m_sidekickDrainRateHurt);
  // Kept without dividing by 100, although the name says percentage: gmMetaGameHeliantData::Update
  // compares it with a fraction from 0 to 1.
  m_sidekickHurtPercentage = utGather(object, "SidekickHurtPercentage", m_sidekickHurtPercentage);

  // The presence of the field decides, not its length: a field with no entries gives an empty
  // list, not the defaults.
  if (dbData* zoom = object.GetData("ZoomLevels")) {
    // The constructor has already put four levels in; without clearing, two levels read here would
    // make six.
    m_zoomLevels.clear();
    const int count = zoom->GetDataCountN();
    for (int level = 0; level < count; ++level) m_zoomLevels.push_back(zoom->GetDataFloatN(level));
  } else {
    // Assigning again, instead of leaving the list alone, drops levels left by an earlier Gather
    // on the same instance.
    m_zoomLevels.assign(std::begin(kDefaultZoomLevels), std::end(kDefaultZoomLevels));
  }

  // Hits only when all six arrays are there with one count.
  m_meleeHits.clear();
  // The names set the count that the five frame arrays have to match.
  dbData* names = object.GetData(kMeleeNodeNames);
  // The braces start every pointer at null; the loop below fills them in the order of
  // kMeleeFrames.
  std::array<dbData*, kMeleeFrames.size()> frames{};
  // The combo was cleared just before, so returning here leaves no hits instead of those of an
  // earlier object.
  if (names == nullptr) return;
  const int count = names->GetDataCountN();
  // All arrays are checked before any hit is built, so no partial combo can result: three names
  // with only two end frames give no hits at all.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i] = object.GetData(kMeleeFrames[i]);
    if (frames[i] == nullptr || frames[i]->GetDataCountN() != count) return;
  }
  // One index runs through all six arrays, so entry 0 of each describes the first hit. A count of
  // 0 adds nothing.
  for (int hit = 0; hit < count; ++hit) {
    MeleeHit melee;
    melee.nodeName = names->GetDataStringN(hit);
    // Frame numbers become seconds here: frame 12 gives 12 / 30 = 0.4. The cast to float comes
    // first, so the fraction is kept.
    melee.endTime = static_cast<float>(frames[0]->GetDataLongN(hit)) * c_secondsPerFrame;
    // Positions 1 to 4 follow kMeleeFrames: start and stop of the collision, then start and stop
    // of the window.
    melee.collisionStartTime = static_cast<float>(frames[1]->GetDataLongN(hit)) * c_secondsPerFrame;
    melee.collisionStopTime = static_cast<float>(frames[2]->GetDataLongN(hit)) * c_secondsPerFrame;
    melee.windowStartTime = static_cast<float>(frames[3]->GetDataLongN(hit)) * c_secondsPerFrame;
    melee.windowStopTime = static_cast<float>(frames[4]->GetDataLongN(hit)) * c_secondsPerFrame;
    m_meleeHits.push_back(melee);
  }
}
