/*
 * Drives the robot while it is a car: the player's pedals and steering go into the car physics,
 * and the resulting body placement is copied back to the robot, its wheels, effects and tread
 * marks. Entry is spread over a frame: DoStart prepares the robot and sets m_entering, DoUpdate
 * leaves the car alone while that is set, and DoPostUpdate clears it and calls EnterCar to place
 * and launch the car. From then on DoUpdate feeds the input, follows the body and lets
 * HandleWheels fill the effect parameters. DoStop hands the car's velocity and heading back to the
 * robot.
 */
#include "game/player/states/GM_MorphonStateCar.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModelPath.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/decals/GM_FootstepAttachment.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/decals/GM_SnowTreads2Attachment.h"
#include "game/effects/decals/GM_SnowTreadsAttachment.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarBody.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsInput.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_CarWheel.h"
#include "vehicle/RE_CarWheelState.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonStateCarImpl {
const mlVector3D kExhaustOffsetL(0.0f, 2.5f, 4.2f);
const mlVector3D kExhaustOffsetR(0.0f, -2.5f, 4.2f);
constexpr float kReciprocalMax = 1.0f / 65535.0f;

// A zero vector comes back as zero instead of being divided by its length.
mlVector3D Normalised(const mlVector3D& v) {
  const float m = v.Magnitude();
  return m > 0.0f ? v * (1.0f / m) : mlVector3DZero;
}

mlVector3D Cross(const mlVector3D& a, const mlVector3D& b) {
  return mlVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The exact comparison is meant: a tread point of exact zero marks a wheel that has no earlier
// mark to continue from.
bool IsZero(const mlVector3D& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The physics wheel a model wheel copies: the middle pair copies the rear.
int PhysicsWheel(int modelWheel) {
  // Model wheels 4 and 5 map to physics wheels 2 and 3, so odd and even stay odd and even and each
  // wheel keeps its side.
  return modelWheel < 4 ? modelWheel : modelWheel - 2;
}
}  // namespace gmMorphonStateCarImpl

gmMorphonStateCar::gmMorphonStateCar(gmMorphonData* data) : gmMorphonState("Car", data) {
  // This narrow mask makes PulseGizmite turn down an id without a dash bit before DoPulseGizmite
  // is reached.
  m_allowedGizmites = c_gizmiteDash | c_gizmiteEnhancedDash;
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_vehiclePose, true, true, 1.0f, 1, 1.5f);
  anAnimationActor* model = data != nullptr ? data->model : nullptr;
  // Kept to compare with data.model later: the wheel controllers and the car body node belong to
  // this model and are not used with another.
  m_model = model;
  // The clamp keeps the count within the fixed wheel arrays.
  const int wheels = data != nullptr ? std::clamp(data->vehicleWheelCount, 0, c_modelWheels) : 4;
  for (int i = 0; i < wheels; ++i) {
    anAnimationProcedural& source = m_wheelSources[i];
    source.SetName(qorString(c_wheelNames[i]));
    source.translationMode = anAnimationProcedural::kModeAddLocal;
    source.rotationMode = anAnimationProcedural::kModeAddLocal;
    if (model == nullptr || model->GetNodeData(qorString(c_wheelNames[i])) == nullptr) continue;
    // The source handed over is a member, so its address stays good for as long as this state
    // lives.
    auto* controller = dynamic_cast<anAnimationControllerProcedural*>(model->RegisterAnimation(&source));
    if (controller == nullptr) continue;
    controller->SetRotation(mlQuaternionIdentity);
    controller->SetTranslation(mlVector3DZero);
    controller->SetPriority(0.99f);
    controller->SetPlaying(true);
    m_wheelControllers[i] = controller;
  }
  if (model != nullptr) m_carBody = model->GetNodeData(qorString(c_carBodyNode));
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  // A global switch that must cover the creation of all the effects below and be cleared at the
  // end; an early return in between would leave it on for other effects.
  g_DDE_allocPermanentBuffers = true;
  const auto* chunk = archive != nullptr
                          ? archive->GetEffect("Car Kickup Chunk Effect", s_KickupChunkEffectParametersDescription)
                          : nullptr;
  const auto* cloud = archive != nullptr
                          ? archive->GetEffect("Car Kickup Cloud Effect", s_KickupCloudEffectParametersDescription)
                          : nullptr;
  // Slots 0 and 1 hold the chunks, 2 and 3 the clouds, and 4 and 5 the exhausts, which exist for
  // character 0 only. DoStart relies on this layout. Without an archive the instances are still
  // made, with a null effect.
  for (int i = 0; i < 2; ++i) {
    m_effects[i] =
        std::make_unique<gmDataDrivenEffectInstance>(chunk, m_chunks[i], s_KickupChunkEffectParametersDescription);
    m_effects[2 + i] =
        std::make_unique<gmDataDrivenEffectInstance>(cloud, m_clouds[i], s_KickupCloudEffectParametersDescription);
  }
  if (data != nullptr && data->characterIndex == 0) {
    const auto* exhaust = archive != nullptr
                              ? archive->GetEffect("Valcor Exhaust Effect", s_PositionPowerEffectParametersDescription)
                              : nullptr;
    for (int i = 0; i < 2; ++i) {
      m_exhausts[i].power = 0.0f;
      m_effects[4 + i] = std::make_unique<gmDataDrivenEffectInstance>(exhaust, m_exhausts[i],
                                                                      s_PositionPowerEffectParametersDescription);
    }
  }
  g_DDE_allocPermanentBuffers = false;
}

gmMorphonStateCar::~gmMorphonStateCar() = default;

int gmMorphonStateCar::Episode() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without episode data the answer is 0, which matches none of the episode tests, so the general
  // colours and chunks apply.
  return episode != nullptr ? episode->GetEpisode() : 0;
}

gmMorphonStateCar::TreadLook gmMorphonStateCar::TreadLookFor(unsigned surface, int episode) {
  TreadLook look;
  auto set = [&look](float r, float g, float b, float opacity, bool skidOnly) {
    look = TreadLook{true, r, g, b, opacity, skidOnly};
  };
  // The first matching surface wins, so a surface with both snow and road bits marks as snow. Only
  // the hard surfaces at the end ask for skidding before they mark.
  if ((surface & c_snow) != 0)
    episode == 1 ? set(1.0f, 1.0f, 1.0f, 1.0f, false) : set(0.51f, 0.51f, 0.71f, 0.4f, false);
  else if ((surface & c_sand) != 0)
    episode == 6 ? set(0.39f, 0.64f, 0.71f, 0.6f, false) : set(0.41f, 0.41f, 0.41f, 0.6f, false);
  else if ((surface & (c_dirt | c_grass)) != 0)
    set(0.12f, 0.21f, 0.31f, episode == 2 ? 0.3f : 1.0f, false);
  else if ((surface & c_oceanFloor) != 0)
    set(0.176f, 0.176f, 0.176f, 1.0f, false);
  else if ((surface & c_riverBed) != 0)
    set(0.12f, 0.21f, 0.31f, 1.0f, false);
  else if ((surface & (c_metal | c_road | c_rock)) != 0)
    set(0.1f, 0.1f, 0.1f, 1.0f, true);
  return look;
}

std::uint32_t gmMorphonStateCar::ColourWord(float r, float g, float b, float alpha) {
  auto byte = [](float v) {
    // Clamped before the cast so that no channel spills into its neighbour; the fraction is cut
    // off, so 0.1 becomes 25.
    return static_cast<std::uint32_t>(static_cast<int>(std::clamp(255.0f * v, 0.0f, 255.0f)));
  };
  // Alpha takes the top byte: an opaque 0.1 grey gives 0xFF191919.
  return byte(alpha) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

gmMorphonStateCar::Chunk gmMorphonStateCar::ChunkFor(unsigned surface, int episode) {
  // Dirt is tested first here but snow first in TreadLookFor, so a surface with both bits throws
  // dirt and marks as snow.
  if ((surface & c_dirt) != 0) return Chunk_Dirt;
  if ((surface & c_grass) != 0) return Chunk_Grass;
  if ((surface & c_sand) != 0) return episode == 6 ? Chunk_EasterIsSand : Chunk_CarrierSand;
  if ((surface & c_snow) != 0) return Chunk_Snow;
  return Chunk_None;
}

void gmMorphonStateCar::LayTreads(gmFootstepAttachment* treads, mlVector3D& tread, const mlVector3D& p,
                                  const mlVector3D& rollingAxis, const mlVector3D& normal, float width,
                                  const TreadLook& look, float strength) {
  using namespace gmMorphonStateCarImpl;
  const float d2 = (p - tread).MagnitudeSquared();
  // 0.5625 is 0.75 squared: a wheel has to move more than 0.75 from its last mark before another
  // is laid.
  if (d2 <= 0.5625f) return;
  auto mark = [&](const mlVector3D& at, const mlVector3D& direction, float factor) {
    // The strength can be as high as 4 when reversing, so the product is capped at full opacity.
    const float alpha = std::min(1.0f, strength * look.opacity * factor);
    if (treads != nullptr)
      treads->AddFootstep(at + normal * 0.05f, direction, normal, width, ColourWord(look.r, look.g, look.b, alpha));
  };
  if (IsZero(tread)) {
    // There is no earlier point to take a direction from, so the first mark lies along the rolling
    // axis.
    mark(p, rollingAxis, 1.0f);
    tread = p;
    return;
  }
  const mlVector3D dir = Normalised(p - tread);
  // Marks fade as the wheel slides across its rolling direction, but not below a quarter.
  const float factor = std::max(0.25f, dir * rollingAxis);
  // The limits are 1.5 and 2.25 squared. A wheel 1.8 away (3.24 squared) lays marks at 0.75 and
  // 1.5 and leaves the last 0.3 for the next call. At 2.25 or more the gap is not filled: one mark
  // goes down at the wheel and the trail goes on from there.
  if (d2 < 2.25f) {
    tread = tread + dir * 0.75f;
    mark(tread, dir, factor);
  } else if (d2 < 5.0625f) {
    mark(tread + dir * 0.75f, dir, factor);
    tread = tread + dir * 1.5f;
    mark(tread, dir, factor);
  } else {
    mark(p, rollingAxis, factor);
    tread = p;
  }
}

mlVector3D gmMorphonStateCar::LaunchVelocity(const mlVector3D& velocity, const mlVector3D& forward,
                                             const mlVector3D& side) {
  mlVector3D v = velocity;
  // The vertical speed is replaced first, so on a slope the two projections below already include
  // the new value.
  v.z = c_enterDownSpeed;
  v = v - side * (v * side);
  const float along = v * forward;
  // Backward motion is removed and forward motion kept: on flat ground facing x, a velocity of
  // (-5, 3, 1) keeps only the entry down speed.
  if (along < 0.0f) v = v - forward * along;
  return v;
}

float gmMorphonStateCar::ExhaustStep(float power, float target) {
  // The change is limited per call, up or down, so the exhaust swells and dies away instead of
  // jumping.
  return power + std::clamp(target - power, -c_maxDiff, c_maxDiff);
}

gmFootstepAttachment* gmMorphonStateCar::GetSnowTreads() {
  return gmScheduledObjectArchive_GetSingletonObject<gmSnowTreadsAttachment>();
}

gmFootstepAttachment* gmMorphonStateCar::GetSnowTreads2() {
  return gmScheduledObjectArchive_GetSingletonObject<gmSnowTreads2Attachment>();
}

void gmMorphonStateCar::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const gmMetaGameHeliantStaticData& c = host.Character(data);
  // Holds DoUpdate off the car until DoPostUpdate has run EnterCar.
  m_entering = true;
  host.StopAllMotionShaders();
  // The car starts where the robot's collision model is centred, not at its feet.
  m_startPosition = host.CollisionModelCentre();
  // DoStop turns the robot's collision on again.
  host.EnableCollision(false, false);
  data.ragdollExitTimer = 0.0f;
  data.readyStance = false;
  data.aimEnabled = false;
  data.orientationBlend = 0.0f;
  data.applyVelocity = false;
  // The vehicle height replaces the robot's until DoStop puts m_height back.
  data.sensorHeight = c.m_heightVehicle;
  // Cleared so that wheels found on the ground in the first driven frame count as just landed.
  m_wheelDown.fill(false);
  host.SetAnimationPercent(c_vehiclePose, 1.0f);
  host.SetAnimationPlayback(c_vehiclePose, 1.0f, false);
  host.FadeInAnimation(c_vehiclePose, 0.0001f);
  // DoUpdate derives speed from the distance to this point; one left from an earlier drive would
  // give a false burst of speed.
  m_lastPosition = host.GetPosition();
  host.SetCameraScript(c_vehicleCamera, 2.0f);
  host.SetCameraClipping(true);
  // Gives the car a slope limit taken from the robot's own slide settings.
  if (reCar* car = host.GetCar(); car != nullptr && car->GetStaticData() != nullptr)
    car->GetStaticData()->cosSteepestGrippingSlope = data.slideCosines[3];
  const mlEulerAngles e = mlEulerAnglesFromQuaternion(host.GetOrientation());
  data.aimAngles = mlEulerAngles(0.0f, e.y, e.z);
  for (int i = 0; i < 4; ++i)
    if (m_effects[i] != nullptr) m_effects[i]->StartEffect();
  if (data.characterIndex == 0)
    for (int i = 4; i < 6; ++i)
      if (m_effects[i] != nullptr) m_effects[i]->StartEffect();
  data.fallDistance = 0.0f;
}

void gmMorphonStateCar::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.EnableCollision(true, false);
  if (reCar* car = host.GetCar(); car != nullptr && car->GetPhysics() != nullptr) {
    const reCarBody& body = car->GetPhysics()->Body();
    // The robot leaves with the car's velocity, read before the car is disabled.
    data.SetLocalVelocity(body.GetVelocity());
    car->SetDriveMode(reCar::DM_DISABLED);
    const mlVector3D forward = body.GetOrientation().TransformVectorX();
    // The feet take the car's heading on the ground plane: a forward axis along y gives a quarter
    // turn.
    data.feetAngle = std::atan2(forward.y, forward.x);
  }
  data.sensorHeight = host.Character(data).m_height;
  host.FadeOutAnimation(c_vehiclePose);
  m_entering = false;
  for (auto& effect : m_effects)
    if (effect != nullptr && effect->IsStarted()) effect->EndEffect();
  data.fallDistance = 0.0f;
}

bool gmMorphonStateCar::DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) {
  if ((id & (c_gizmiteDash | c_gizmiteEnhancedDash)) == 0) return true;
  // Refuses a dash while no wheel touches the ground; DoUpdate keeps this flag current.
  if (m_airborne) return false;
  // With bit 0 clear the answer is yes, but no dash is carried out and the chain is untouched.
  if ((flags & 0x01u) == 0) return true;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  if (reCar* car = host.GetCar(); car != nullptr && car->GetPhysics() != nullptr) {
    car->InitiateRollingStart(c_dashSpeed);
    reCarBody& body = car->GetPhysics()->Body();
    // The velocity is replaced, not added to, so a dash also cancels sideways and vertical drift
    // relative to the car's heading.
    body.SetVelocity(body.GetOrientation().TransformVectorX() * c_dashSpeed);
    host.HookAt("DashAt", host.GetPosition());
  }
  // A dash while the countdown still runs extends the chain, from 2 to 3 for instance; a later one
  // starts again at 1.
  data.dashCount = data.countdown > 0.0f ? data.dashCount + 1 : 1;
  data.countdown = c_dashChainTime;
  data.dashTimer = c_dashChainTime;
  return true;
}

void gmMorphonStateCar::DoUpdate(gmMorphonData& data, float dt) {
  using namespace gmMorphonStateCarImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  reCar* car = host.GetCar();
  reCarPhysics* physics = car != nullptr ? car->GetPhysics() : nullptr;
  if (physics != nullptr && !m_entering) {
    const gmMorphonInput* input = data.input;
    auto down = [input](int command) { return input != nullptr && input->IsDown(command); };
    const bool accelerate = down(c_commandAccelerate) || down(c_commandAccelerate2);
    const bool brake = down(c_commandBrake) || down(c_commandBrake2);
    const bool handbrake = down(c_commandHandbrake);
    const float steering = input != nullptr ? input->GetAxis(c_commandSteer) : 0.0f;
    const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
    const bool sidekick = episode != nullptr && episode->GetHeliantData()->IsSidekickConnected();
    if (reCarPhysicsInput* pedals = car->GetInput()) {
      // A centred stick goes through the digital call with neither side pressed, not through the
      // analogue path.
      if (steering == 0.0f)
        pedals->SteerDigital(false, false, dt);
      else
        pedals->SteerAnalogMixed(steering, dt);
      pedals->BrakeDigital(brake, dt);
      pedals->AccelerateDigital(accelerate, dt);
      pedals->boost = accelerate && sidekick;
      pedals->HandbrakeAnalog(handbrake ? 1.0f : 0.0f);
    }
    // The robot follows the car; with no time passed it has no speed.
    const mlVector3D carPosition = physics->Body().GetPosition();
    // Speed is measured from the distance covered, not read from the body: 0.5 in a sixtieth of a
    // second gives 30.
    data.SetLocalVelocity(dt > 0.0f ? (carPosition - m_lastPosition) * (1.0f / dt) : mlVector3DZero);
    data.moveAngle = data.localVelocityHeading;
    host.SetPlacement(carPosition, physics->Body().GetOrientation());
    for (int i = 0; i < c_modelWheels; ++i) {
      anAnimationControllerProcedural* controller = data.model == m_model ? m_wheelControllers[i] : nullptr;
      if (controller == nullptr) continue;
      const int k = PhysicsWheel(i);
      const reCarWheelState& wheel = physics->Wheel(k);
      // Only physics wheels 0 and 1 steer; the others get a zero angle.
      const float steer = k <= 1 ? physics->smoothedSteeringAngle : 0.0f;
      // Even and odd wheels get opposite roll signs, as the two sides are mirrored.
      const float roll = (i % 2 == 0) ? -wheel.rollAngle : wheel.rollAngle;
      // The order of the product matters, because steering and rolling turn about different axes
      // and do not commute.
      controller->SetRotation(mlQuaternion(mlAxis::Z, steer) * mlQuaternion(mlAxis::X, roll));
      // Compression is capped at 0.125 before scaling, which bounds how far a wheel is moved on
      // the model.
      controller->SetTranslation(
          mlVector3D(0.0f, 0.0f, std::min(wheel.suspensionCompression, 0.125f) * s_suspensionMultiplier));
    }
    m_airborne = physics->wheelsOnGround == 0;
    m_lastPosition = host.GetPosition();
  }
  const mlEulerAngles e = mlEulerAnglesFromQuaternion(host.GetOrientation());
  // The aim trails the car rather than locking to it, with a smaller weight for pitch than for
  // yaw.
  data.aimAngles.y = mlAngleInterpolate(0.03f, data.aimAngles.y, e.y);
  data.aimAngles.z = mlAngleInterpolate(0.07f, data.aimAngles.z, e.z);
  if (physics != nullptr && !m_entering) {
    HandleWheels(data, *car);
    if (data.characterIndex == 0) {
      const mlQuaternion orientation = host.GetOrientation();
      m_exhausts[0].position = host.GetPosition() + orientation.TransformVector(kExhaustOffsetL);
      m_exhausts[1].position = host.GetPosition() + orientation.TransformVector(kExhaustOffsetR);
      const float n = physics->engine.normalisedSpeed;
      // Engine speed from 0.18 to 1 is stretched to 0 to 1, then road speed is taken off: 0.59 at
      // a speed of 14 gives 0.5 - 0.2 = 0.3. The exhaust is therefore strongest when the engine
      // races and the car is slow.
      const float target =
          std::clamp((n - 0.18f) / 0.82f - physics->Body().GetVelocity().Magnitude() / 70.0f, 0.0f, 1.0f);
      m_exhaustPower = ExhaustStep(m_exhaustPower, target);
      m_exhausts[0].power = m_exhausts[1].power = m_exhaustPower;
    }
  }
  // Runs even during entry or without a car, so the movement data does not miss a frame.
  data.Update(dt, host.GetPosition(), false);
}

void gmMorphonStateCar::HandleWheels(gmMorphonData& data, reCar& car) {
  using namespace gmMorphonStateCarImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // The caller must have checked that the car has physics.
  reCarPhysics& physics = *car.GetPhysics();
  const int wheels = std::clamp(data.vehicleWheelCount, 0, c_modelWheels);
  for (int i = 0; i < wheels; ++i) {
    const reCarWheelState& wheel = physics.Wheel(PhysicsWheel(i));
    // Fires on the change from air to ground only, once per landing of each model wheel.
    if (wheel.onGround && !m_wheelDown[i]) host.HookWheelDownAt(i, wheel.contactPosition);
    m_wheelDown[i] = wheel.onGround;
  }
  const int episode = Episode();
  const float s = physics.Body().GetVelocity().Magnitude();
  for (int side = 0; side < 2; ++side) {
    // The effects follow physics wheels 2 and 3, the rear pair.
    const reCarWheelState& wheel = physics.Wheel(2 + side);
    KickupChunkParameters& chunk = m_chunks[side];
    PositionPowerParameters& cloud = m_clouds[side];
    // Power is cleared first, so a wheel that is in the air or on another surface stops emitting
    // without further code.
    chunk.power = cloud.power = 0.0f;
    if (!wheel.onGround) continue;
    const Chunk kind = ChunkFor(wheel.surfaceType, episode);
    if (kind != Chunk_None) {
      chunk.position = wheel.contactPosition;
      chunk.surfaceType = kind;
      if (wheel.angularVelocity > c_minWheelV) {
        // Chunks fly against the rolling direction, and less hard as the car's speed approaches
        // c_maxEjectV.
        chunk.velocity = wheel.rollingAxis * -(c_maxEjectV - s) + mlVector3D(0.0f, 0.0f, c_ejectV_Z);
        // At a speed of 10 and a skidding rate of 0.5 this gives 48 + 25 = 73.
        chunk.power = 1.3333334f * (s * 3.6f) + 50.0f * wheel.SkiddingRate();
      } else {
        chunk.velocity = mlVector3DZero;
      }
    } else if ((wheel.surfaceType & (c_metal | c_road | c_rock)) != 0) {
      cloud.position = wheel.contactPosition;
      cloud.power = wheel.SkiddingRate();
    }
  }
  const float draw = static_cast<float>(StepRandomSeed() >> 16) * kReciprocalMax;
  // One draw a frame picks the attachment for all wheels, which spreads the marks over the two
  // sets.
  gmFootstepAttachment* treads = draw < 0.5f ? GetSnowTreads() : GetSnowTreads2();
  if (treads == nullptr) return;
  const bool reversing = physics.GetGear() < 0;
  for (int i = 0; i < wheels; ++i) {
    const reCarWheelState& wheel = physics.Wheel(PhysicsWheel(i));
    if (!wheel.onGround) {
      // Forgets the last mark, so that after a jump the trail starts afresh instead of being
      // joined across the gap.
      m_treads[i] = mlVector3DZero;
      continue;
    }
    TreadLook look = TreadLookFor(wheel.surfaceType, episode);
    if (!look.marks) continue;
    float strength = 1.0f;
    if (look.skidOnly) {
      const float skid = wheel.SkiddingRate();
      if (skid < c_skidThreashold) continue;
      // Light skids mark faintly: a rate at half the threshold halves the opacity.
      if (skid < c_maxOpacityThreashold) look.opacity *= skid / c_maxOpacityThreashold;
    } else {
      // Full strength comes at a contact speed of 30. Reversing at 15 gives 0.5 * 4 = 2, which an
      // opacity of 0.3 turns into 0.6.
      strength = std::clamp(wheel.contactVelocity.Magnitude() / 30.0f, 0.0f, 1.0f) * (reversing ? 4.0f : 1.0f);
    }
    mlVector3D p = wheel.contactPosition;
    // Puts the mark at ground height rather than at the height of the contact point.
    p.z = wheel.groundHeight;
    const float width = wheel.wheel != nullptr ? wheel.wheel->width : 0.0f;
    LayTreads(treads, m_treads[i], p, wheel.rollingAxis, wheel.groundNormal, width, look, strength);
  }
}

void gmMorphonStateCar::EnterCar(gmMorphonData& data, reCar& car) {
  using namespace gmMorphonStateCarImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  reCarPhysics& physics = *car.GetPhysics();
  mlTransform body(host.GetOrientation(), host.GetPosition(), 1.0f);
  // The node is used only with the model it came from; otherwise the robot's own orientation
  // serves.
  if (m_carBody != nullptr && data.model != nullptr && data.model == m_model)
    data.model->BuildLocalToWorldTransform(body, m_carBody);
  mlVector3D forward = body.GetRotation().TransformVectorX();
  const mlVector3D n = Normalised(data.groundNormal);
  // Builds three perpendicular axes with the ground normal as up. Forward is recomputed from side
  // and normal, so it loses its tilt and the car stands flat on the slope while keeping its
  // heading.
  const mlVector3D side = Normalised(Cross(n, forward));
  forward = Normalised(Cross(side, n));
  mlQuaternion orientation = mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, side, n));
  orientation.Normalise();
  host.SetPlacement(host.GetPosition(), orientation);
  car.SetDriveMode(reCar::DM_DRIVE);
  car.TeleportCar(m_startPosition, orientation, false);
  // Comes after the teleport so that the body finally stands at the robot's position, the point
  // from which DoUpdate measures movement.
  physics.Body().SetPosition(host.GetPosition());
  if (reCarPhysicsInput* pedals = car.GetInput()) {
    pedals->SetZero();
    const gmMorphonInput* input = data.input;
    auto down = [input](int command) { return input != nullptr && input->IsDown(command); };
    pedals->steering = 0.0f;
    // Buttons already held count as fully pressed at once, so holding the accelerator through the
    // change drives off without a build-up.
    pedals->accelerator = down(c_commandAccelerate) || down(c_commandAccelerate2) ? 1.0f : 0.0f;
    pedals->brake = down(c_commandBrake) || down(c_commandBrake2) ? 1.0f : 0.0f;
    pedals->Update();
  }
  const mlVector3D launch = LaunchVelocity(data.localVelocity, forward, side);
  // The rolling start gets the forward part of the launch velocity, never a negative speed; the
  // body's full velocity is then set after it, as in a dash.
  car.InitiateRollingStart(std::max(0.0f, launch * forward));
  physics.Body().SetVelocity(launch);
  physics.Body().SetAngularVelocity(mlVector3DZero);
  if (plCollisionEntity* entity = physics.GetCollisionEntity(); entity != nullptr && entity->modelPath != nullptr) {
    const reCarStaticData* handling = car.GetStaticData();
    const float half = handling != nullptr ? (handling->collisionBoxMax.x - handling->collisionBoxMin.x) * 0.5f : 0.0f;
    // The collision model is raised along the ground normal by half the box's x extent: bounds of
    // -1 and 1 lift it by 1.
    const mlMatrix3x4 placement(forward, side, n, host.GetPosition() + n * half);
    entity->modelPath->SetCurrentTransform(placement, 1.0f);
    entity->modelPath->SetCurrentTransform(placement, 1.0f);
  }
}

void gmMorphonStateCar::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  if (m_entering) {
    // Cleared even when there is no car, so entry is tried only once per start.
    m_entering = false;
    reCar* car = host.GetCar();
    // Entry happens before the placement is read below, so the movement data works with the
    // orientation EnterCar has just set.
    if (car != nullptr && car->GetPhysics() != nullptr) EnterCar(data, *car);
  }
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
  // Asked last, once this frame's placement has been written back.
  if (data.input != nullptr && data.input->WasPressed(c_commandTransform)) host.SetState(c_stateTransformToRobot);
}
