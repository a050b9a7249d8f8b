/*
 * Moves the body itself, frame by frame, with the actor's ground mode off. Start measures the
 * height and predicts the fall time, and that prediction sets the stretch of the fall clip and the
 * fading of any speed taken from a ship. Update then integrates the real fall until the ground
 * probe or the distance fallen calls Land. Land restores the ground mode and either starts the
 * landing clip, whose end finishes the command, or finishes it at once. The acceleration and
 * terminal speed are static, so all these commands share them.
 */
#include "game/enemies/commands/GM_DropFromSkyCommand.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/enemies/commands/GM_ShadelingLandingSound.h"

#include <algorithm>
#include <cmath>

float gmDropFromSkyCommand::s_dropAcceleration = gmDropFromSkyCommand::c_defaultAcceleration;
float gmDropFromSkyCommand::s_maxDropSpeed = gmDropFromSkyCommand::c_defaultMaxSpeed;

namespace {

const mlVector3D c_up(0.0f, 0.0f, 1.0f);

}  // namespace

gmDropFromSkyCommand::gmDropFromSkyCommand(gmActorSimple* actor) : gmDropCommand(actor), m_data(new DropData) {}

gmDropFromSkyCommand::~gmDropFromSkyCommand() {
  delete m_trigger;
  delete m_data;
}

void gmDropFromSkyCommand::ResetDropTuning() {
  s_dropAcceleration = c_defaultAcceleration;
  s_maxDropSpeed = c_defaultMaxSpeed;
}

void gmDropFromSkyCommand::RefreshDropTuning() {
  struct Value {
    DataElement element;
    float& value;
  };
  // Each entry holds a reference to the static it feeds, so assigning through it changes the
  // shared value even though the entry is const.
  for (const Value& v : {Value{DataElement_BadBotDropAcceleration, s_dropAcceleration},
                         Value{DataElement_BadBotDropTerminalVelocity, s_maxDropSpeed}}) {
    const float read = gmCreatureDataManager::GlobalData(v.element, v.value);
    if (read > 0.0f) {
      v.value = read;
    } else {
      // Both divide the fall: a value of no size would make it endless or undefined.
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmDropFromSkyCommand: \"%s\" %g is not above 0; keeping %g\n", gmDataElementName(v.element).c_str(),
          static_cast<double>(read), static_cast<double>(v.value)));
    }
  }
}

float gmDropFromSkyCommand::FallTime(float height, float a, float v) {
  if (height <= 0.0f || a <= 0.0f || v <= 0.0f) return 0.0f;
  const float terminalTime = v / a;
  const float terminalDistance = 0.5f * a * terminalTime * terminalTime;
  if (height < terminalDistance) return std::sqrt(2.0f * height / a);
  return terminalTime + (height - terminalDistance) / v;
}

// A repeated call keeps the first trigger, since the destructor deletes just the one held in
// m_trigger.
void gmDropFromSkyCommand::Initialise() {
  if (m_trigger != nullptr || GetActor() == nullptr) return;
  m_trigger = gmShadelingLandingSound::CreateTrigger(*GetActor(), m_data->sound, m_data->landingAnim, m_data->soundTime);
}

// Prefers the animation node's own translation, which is what Update writes, and uses the actor's
// position when there is no node transform.
mlVector3D gmDropFromSkyCommand::BodyPosition() const {
  const anAnimationActor* node = GetAnimActor();
  const mlTransform* place = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  if (place != nullptr) return place->GetTranslation();
  return GetActor() != nullptr ? GetActor()->GetPosition() : mlVector3DZero;
}

// Without a height map helper this is 0, which makes Start land the body at once.
float gmDropFromSkyCommand::HeightAboveGround() const {
  gmSceneNodeHeightMapHelper* helper = GetActor() != nullptr ? GetActor()->GetHeightMapHelper() : nullptr;
  if (helper == nullptr) return 0.0f;
  bool raised = false;
  return helper->GetHeightAboveGround(raised);
}

mlVector3D gmDropFromSkyCommand::GetFinalPosition() {
  return BodyPosition() - c_up * HeightAboveGround();
}

// Needs the straight-down height and time that Start has just set, and replaces both when ground
// is found at the shifted landing point.
void gmDropFromSkyCommand::TakeShipMomentum(const mlVector3D& position) {
  gmCreatureBase* creature = GetActor()->GetCreature();
  gmCreatureBase* parent = creature != nullptr ? creature->GetParent() : nullptr;
  if (parent == nullptr || !parent->IsOfCreatureType(gmCreatureBase::c_dropShipType)) return;
  const auto* ship = dynamic_cast<const gmCreatureDropShip*>(parent);
  if (ship == nullptr || !ship->InheritsMomentum()) return;
  mlVector3D velocity = parent->GetVelocity();
  velocity.z = 0.0f;
  // A speed that fades linearly to nothing covers half of speed times time: a ship moving at 10
  // with a 2 s fall shifts the landing point by 10 units.
  mlVector3D landing = position - c_up * m_fallHeight + velocity * (0.5f * m_fallTime);
  gmHeightMapResultHelper result;
  gmScriptRoutines::GetHeightAboveGround(landing, &result, c_landingSearchRange, c_up, 0.0f, false, 0);
  // No ground there: the body falls straight down.
  if (!result.found) return;
  landing.z = result.groundHeight;
  m_fallHeight = position.z - landing.z;
  // The ground over there may be higher or lower, so the time is worked out again before the
  // carried velocity is derived from it.
  m_fallTime = FallTime(m_fallHeight, s_dropAcceleration, s_maxDropSpeed);
  mlVector3D d = landing - position;
  d.z = 0.0f;
  // The carried velocity falls off linearly to nothing over the fall, so the body travels exactly d.
  m_carriedVelocity = m_fallTime > 0.0f ? d * (2.0f / m_fallTime) : mlVector3DZero;
}

// The scale is fall time over clip length: a 1.5 s clip for a 3 s fall gets 2. It must run after
// TakeShipMomentum, which can still change the fall time.
void gmDropFromSkyCommand::StartFallAnim() {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  float length = 0.0f;
  if (mixer != nullptr) {
    length = mixer->GetLength(m_data->fallAnim);
  } else if (const anAnimationController* controller = GetAnimController(m_data->fallAnim)) {
    length = controller->GetLength();
  }
  // A clip of no length has nothing to stretch.
  const float scale = length > 0.0f && m_fallTime > 0.0f ? m_fallTime / length : 1.0f;
  if (mixer != nullptr) {
    gmStartAnimDesc desc = c_defaultStartAnimDesc;
    desc.durationScale = scale;
    mixer->StartAnim(m_data->fallAnim, desc);
  } else {
    GetActor()->StartAnim(m_data->fallAnim, scale, false);
  }
}

bool gmDropFromSkyCommand::Start() {
  m_active = true;
  m_landed = false;
  GetActor()->SetGroundMode(0);
  // Refreshed before the first FallTime, so the prediction and the integration in Update use the
  // same figures.
  RefreshDropTuning();
  m_fallen = 0.0f;
  const mlVector3D position = BodyPosition();
  m_fallHeight = HeightAboveGround();
  m_fallTime = FallTime(m_fallHeight, s_dropAcceleration, s_maxDropSpeed);
  m_carriedVelocity = mlVector3DZero;
  if (m_fallHeight > 0.0f) TakeShipMomentum(position);
  m_speed = 0.0f;
  m_elapsed = 0.0f;
  // Upright, keeping the heading: the rotation about Z of the forward axis.
  const anAnimationActor* node = GetAnimActor();
  const mlTransform* place = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  float heading = 0.0f;
  if (place != nullptr) {
    const mlMatrix3x4& m = place->GetMatrix();
    // Only the horizontal part of the forward axis counts, so pitch and roll drop out: a forward
    // axis of (0, 1, 0) gives a quarter turn.
    heading = std::atan2(m.row0.y, m.row0.x);
  }
  m_upright = mlQuaternion(mlAxis::Z, heading);
  StartCommand();
  // Nothing to fall: it lands at once.
  if (m_fallHeight <= 0.0f) {
    Land(position);
    return true;
  }
  StartFallAnim();
  return true;
}

// The command stays active for the landing clip only where the pathfinding map covers the spot;
// elsewhere no clip or sound is started and the command ends here.
void gmDropFromSkyCommand::Land(const mlVector3D& position) {
  m_landed = true;
  GetActor()->SetGroundMode(1);
  if (gmPathfinderManager::OnMap(position, 0) != nullptr) {
    if (gmAnimationMixer* mixer = GetActor()->GetMixer())
      mixer->StartAnim(m_data->landingAnim, c_defaultStartAnimDesc);
    else
      GetActor()->StartAnim(m_data->landingAnim, 1.0f, false);
    if (m_trigger != nullptr) m_trigger->Prepare();
  } else {
    m_active = false;
  }
  // Snaps the rest of the way upright, because the small turns made during the fall seldom
  // complete it.
  if (anAnimationActor* node = GetAnimActor()) node->SetOrientation(m_upright);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmDropFromSkyCommand: lands at (%.2f, %.2f, %.2f) after %.3f s of %.3f s%s\n", position.x, position.y,
      position.z, static_cast<double>(m_elapsed), static_cast<double>(m_fallTime),
      m_active ? "" : ", off the map"));
}

void gmDropFromSkyCommand::Update(float dt) {
  if (!m_active) return;
  if (m_landed) {
    gmAnimationMixer* mixer = GetActor()->GetMixer();
    // Stays true when neither a mixer nor a controller is there to ask, so a missing landing clip
    // can't keep the command active.
    bool finished = true;
    if (mixer != nullptr) {
      finished = mixer->FinishesWithinTime(m_data->landingAnim, dt);
    } else if (const anAnimationController* controller = GetAnimController(m_data->landingAnim)) {
      finished = controller->IsFinished();
    }
    if (finished) m_active = false;
    // Runs even in the frame that has just cleared m_active, so the sound still gets its update in
    // the clip's last frame.
    if (const int played = gmShadelingLandingSound::Update(*GetActor(), m_trigger, m_data->sound, m_data->surfaceSound, "gmDropFromSkyCommand")) {
      ++m_landingSounds;
      m_lastLandingSound = played;
    }
    return;
  }
  m_elapsed += dt;
  // The speed is raised before the step is taken, so the first frame already moves the body: at
  // 0.1 s and an acceleration of 8 the speed is 0.8 and the step 0.08.
  m_speed = std::min(m_speed + s_dropAcceleration * dt, s_maxDropSpeed);
  const float step = m_speed * dt;
  m_fallen += step;
  mlVector3D position = BodyPosition();
  gmHeightMapResultHelper ground;
  const float height =
      gmScriptRoutines::GetHeightAboveGround(position, &ground, c_groundProbeRange, c_up, 0.0f, false, 0);
  // The probe catches ground that rises to meet the body, and the distance fallen ends the drop
  // when the probe finds nothing. This frame's step is counted but not applied, so the body lands
  // where the last frame left it.
  if ((ground.found && height < 0.0f) || m_fallen > m_fallHeight) {
    Land(position);
    return;
  }
  GetActor()->SetGroundMode(0);
  position.z -= step;
  anAnimationActor* node = GetAnimActor();
  if (node != nullptr) {
    const mlTransform* place = node->GetLocalToParentTransform();
    const mlQuaternion current = place != nullptr ? place->GetRotation() : mlQuaternionIdentity;
    // Each frame closes a hundredth of the angle still left, so after 60 frames about 45% of the
    // tilt is gone.
    node->SetOrientation(mlQuaternionInterpolate(c_uprightPerFrame, current, m_upright, 0));
  }
  const float f = m_fallTime > 0.0f ? std::clamp(m_elapsed / m_fallTime, 0.0f, 1.0f) : 1.0f;
  // The share falls from 1 to 0 over the predicted time; past that time f stays at 1 and the
  // sideways motion has stopped.
  position = position + m_carriedVelocity * ((1.0f - f) * dt);
  if (node != nullptr) node->SetPosition(position);
}
