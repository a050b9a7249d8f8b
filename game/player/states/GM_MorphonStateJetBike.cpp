/*
 * Rides a linked jet bike by stepping a physics body with the shared ride model and carrying bike
 * and robot along with it. Starting the state links the body to the collision manager and starts
 * two engine voices; stopping undoes both and gives the bike back. In each frame the update drives
 * the body, the engine pitch and the guns, then the post-update seats the rider, sets the aim and
 * handles the jump. The body holds the ride's place and velocity, so the other objects are placed
 * from it.
 */
#include "game/player/states/GM_MorphonStateJetBike.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/GM_MorphonRideModel.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundID.h"

#include <cmath>
#include <string>

// Numbers the voices when there is no sound player. It is raised before use, so the first number
// is 1 and 0 keeps meaning no voice.
unsigned int gmMorphonStateJetBike::s_nextVoice = 0;

namespace gmMorphonStateJetBikeImpl {
gmActorJetBike* BikeActor(const gmMorphonData& data) {
  return data.jetBikeLink != nullptr ? data.jetBikeLink->GetJetBikeActor() : nullptr;
}
bool IsDown(const gmMorphonData& data, int command) { return data.input != nullptr && data.input->IsDown(command); }
bool WasPressed(const gmMorphonData& data, int command) {
  return data.input != nullptr && data.input->WasPressed(command);
}
// Does not return, so DoStart can use the link and the collision shape after its checks without
// testing them again.
[[noreturn]] void NoBike(const char* what) {
  const std::string message = std::string("gmMorphonStateJetBike: ") + what;
  qorPlatformOutputDebugString((message + "\n").c_str());
  qorFatalError(message.c_str());
  qorFatalErrorMinimal();
}
}  // namespace gmMorphonStateJetBikeImpl

void gmJetBike_CollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  // The actor is null when the state was built without movement data; the event is then dropped.
  if (actor != nullptr) actor->DoHandleWorldCollision(event);
}

void gmJetBike_CollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (actor != nullptr) actor->DoHandleObjectCollision(event);
}

gmMorphonStateJetBike::gmMorphonStateJetBike(gmMorphonData* data)
    : gmMorphonState(c_name, data), m_body(std::make_unique<plPhysicsDynamicBody>()) {
  m_allowedGizmites = 0x0000FFFFFFFFFFFFull;
  m_material = gmCollisionMaterial::s_cmJetBikePhysicsPlayer;
  m_handler.state = this;
  m_body->Initialise();
  gmMorphonRideModel::InitialiseBody(*m_body);
  if (data == nullptr) return;
  m_handler.actor = data->actor;
  gmMorphonStateHost::Of(*data).AddAnimation(c_pose, true, true, 0.0f, 1, 1.0f);
}

gmMorphonStateJetBike::~gmMorphonStateJetBike() {
  // The entity was created from raw pointers to the body and the path, so it must go before these
  // members are freed.
  if (m_entity != nullptr) plCollisionManager::DestroyCollisionEntity(m_entity);
  m_entity = nullptr;
}

void gmMorphonStateJetBike::DoStart(gmMorphonData& data) {
  using namespace gmMorphonStateJetBikeImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // 1.
  gmMorphonRideModel::Mount(data, true);
  // 2.
  host.EnableCollision(false, false);
  // The left gun begins and both timers stand at zero, so holding fire shoots in the first update.
  m_leftGunNext = 1;
  m_leftGunTimer = m_rightGunTimer = 0.0f;
  // 3. The bike and its collision shape.
  if (data.jetBikeLink == nullptr) NoBike("no jet bike to ride");
  gmActorJetBike* bike = BikeActor(data);
  const gmHitLocationCollisionHelper* hitLocation = bike != nullptr ? bike->GetHitLocationCollision() : nullptr;
  const gmCollisionHelper* shape = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  if (shape == nullptr || shape->GetCollisionModel() == nullptr) NoBike("the jet bike has no collision shape");
  m_body->SetOrientation(data.jetBikeLink->GetOrientation());
  m_body->SetPosition(data.jetBikeLink->GetPosition());
  m_body->SetVelocity(mlVector3DZero);
  m_body->SetAngularVelocity(mlVector3DZero);
  // The entity below keeps working on this path and on m_body, so both must outlive it.
  m_path = std::make_unique<plCollisionModelPath>(shape->GetCollisionModel());
  m_material = gmCollisionMaterial::s_cmJetBikePhysicsPlayer;
  // Without a running collision manager m_entity stays null and the bike is ridden without
  // collision events; later uses of the entity test for that.
  if (plCollisionManager::IsRunning()) {
    m_entity = plCollisionManager::CreateCollisionEntity(m_body.get(), m_path.get(), m_material);
    m_entity->SetTorqueAttenuation(c_torqueAttenuation);
    m_entity->eventHandler = &m_handler;
    // The body was set down at the bike, not moved there, so the entity is told as it is in
    // Teleport().
    m_entity->Teleport();
  }
  // 4. The throttle closed, the engines started.
  m_throttle.m_value = 0.0f;
  m_throttle.m_velocity = 0.0f;
  // Without the sound system (a game without sound) the voices are still counted, so that starting and
  // stopping keep their pairs.
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  for (int voice = 0; voice < 2; ++voice) {
    // A voice still held from an earlier start is kept, so that no second one is started over it.
    if (m_voices[voice] != 0) continue;
    m_pitch[voice] = gmMorphonRideModel::EnginePitch(voice, 0.0f);
    if (player != nullptr) {
      m_voices[voice] = player->PlayVoiceImmediate(static_cast<gmSoundID>(c_engineSound), voice == 0 ? -1.0f : 1.0f, false);
      player->SetVoiceVolume(m_voices[voice], c_engineVolume, true, true);
      player->SetVoicePitch(m_voices[voice], m_pitch[voice], true);
    } else {
      m_voices[voice] = ++s_nextVoice;
    }
  }
}

// Takes the voice by reference and clears it, so a second call does nothing. Without a player the
// number is simply forgotten.
void gmMorphonStateJetBike::StopVoice(unsigned int& voice) {
  if (voice == 0) return;
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) {
    player->SetVoiceVolume(voice, c_stopVolume, true, true);
    player->StopVoice(voice, true);
  }
  voice = 0;
}

void gmMorphonStateJetBike::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.FadeOutAnimation(c_pose);
  host.EnableCollision(true, false);
  if (data.jetBikeLink != nullptr) {
    // Control is given back while the link still points at the creature; clearing the link first
    // would lose it.
    data.jetBikeLink->SetPlayerControlled(false);
    data.jetBikeLink = nullptr;
  }
  // The entity goes before the path it was created from.
  if (m_entity != nullptr) plCollisionManager::DestroyCollisionEntity(m_entity);
  m_entity = nullptr;
  m_path.reset();
  for (unsigned int& voice : m_voices) StopVoice(voice);
}

void gmMorphonStateJetBike::HandleMoveOnBike(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  gmMorphonRideModel::Input input;
  // The velocity comes from the body itself, so a change made to the movement data's velocity
  // since the last step does not reach the ride. The result is copied out to the data after the
  // step.
  input.velocity = m_body->GetVelocity();
  input.groundNormal = data.groundNormal;
  input.up = data.upVector;
  input.stick = data.moveStick;
  input.height = std::fmin(host.HeightAboveGround(), data.heightCap);
  input.throttle = m_throttle.m_value;
  gmMorphonRideModel::Step(gmMorphonRideModel::c_jetBike, *m_body, input, dt);
  data.SetVelocity(m_body->GetVelocity());
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  for (int voice = 0; voice < 2; ++voice) {
    // The pitch follows the throttle even without a player, so m_pitch stays current in a game
    // without sound.
    m_pitch[voice] = gmMorphonRideModel::EnginePitch(voice, m_throttle.m_value);
    if (player != nullptr && m_voices[voice] != 0) player->SetVoicePitch(m_voices[voice], m_pitch[voice], true);
  }
}

void gmMorphonStateJetBike::DoUpdate(gmMorphonData& data, float dt) {
  using namespace gmMorphonStateJetBikeImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // The movement data is brought up to date first, because HandleMoveOnBike reads the stick, the
  // ground normal and the up vector from it.
  data.Update(dt, host.GetPosition(), false);
  m_throttle.m_target = IsDown(data, c_commandAccelerate) || IsDown(data, c_commandAccelerateToo) ? 1.0f : 0.0f;
  m_throttle.Update(dt);
  HandleMoveOnBike(data, dt);
  // The guns in turn.
  m_leftGunTimer -= dt;
  // Both timers run on while fire is released and may go below zero, so after a pause the next gun
  // shoots at once.
  m_rightGunTimer -= dt;
  if (!IsDown(data, c_commandFire)) return;
  gmActorJetBike* bike = BikeActor(data);
  if (m_leftGunNext != 0) {
    if (m_leftGunTimer <= 0.0f) {
      if (bike != nullptr) bike->FireWeapon(0);
      m_leftGunTimer = c_gunInterval;
      // Each shot sets the other gun's timer to the short delay, replacing what was left of its
      // interval. Under held fire the delay therefore sets the pace: with 0.1 s, say, left shoots
      // at 0, right at about 0.1 and left again at about 0.2. The turn passes even when there is
      // no bike actor to shoot.
      m_rightGunTimer = c_otherGunDelay;
      m_leftGunNext = 0;
    }
  } else if (m_rightGunTimer <= 0.0f) {
    if (bike != nullptr) bike->FireWeapon(1);
    m_rightGunTimer = c_gunInterval;
    m_leftGunTimer = c_otherGunDelay;
    m_leftGunNext = 1;
  }
}

// The bike is moved before its seat is read, or the rider would sit where the bike was a frame
// ago. Without a bike actor the robot takes the body's place directly.
void gmMorphonStateJetBike::PlaceRider(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  gmActorJetBike* bike = gmMorphonStateJetBikeImpl::BikeActor(data);
  if (bike == nullptr) {
    host.SetPlacement(m_body->GetPosition(), m_body->GetOrientation());
    return;
  }
  bike->SetPosition(m_body->GetPosition());
  bike->SetOrientation(m_body->GetOrientation());
  mlQuaternion seatOrientation;
  mlVector3D seat;
  bike->GetSeatOrientation(0, seatOrientation);
  bike->GetSeatPosition(0, seat);
  host.SetPlacement(seat, seatOrientation);
}

void gmMorphonStateJetBike::DoPostUpdate(gmMorphonData& data, float dt) {
  using namespace gmMorphonStateJetBikeImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // 1. - 2.
  PlaceRider(data);
  const mlEulerAngles angles = mlEulerAnglesFromQuaternion(m_body->GetOrientation());
  // The aim takes y and z from the bike's turn; its x is left as it was.
  data.aimAngles.y = angles.y;
  data.aimAngles.z = angles.z;
  // 3. The movement data must not move the robot again.
  data.SetVelocity(m_body->GetVelocity());
  data.pendingVelocity = mlVector3DZero;
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
  // 4. Jumping off, higher with the boost jump in slot 2.
  if (WasPressed(data, c_commandJump)) {
    const gmMetaGameHeliantStaticData& character = host.Character(data);
    // The height to reach is summed first and scaled with the model, so a larger robot jumps in
    // proportion.
    float height = character.m_jumpHeight;
    if (host.HasBoostJump()) height += character.m_doubleJumpHeight;
    height *= data.modelScale;
    // A launch speed of sqrt(-2 * gravity * height) just reaches the height, so gravity must be
    // negative: with -10 and a height of 5 it is sqrt(100) = 10. It is added to the ride's
    // velocity, so the robot keeps its momentum, and it is stored before the state changes.
    data.SetVelocity(data.worldVelocity + data.upVector * std::sqrt(-2.0f * character.m_gravity * height));
    host.SetState(c_stateJump);
  }
}

// Sets the ride down elsewhere in one step: body first, then the entity if there is one, then bike
// and rider from the body. The body's velocity is not cleared here, unlike in DoStart.
void gmMorphonStateJetBike::Teleport(gmMorphonData& data, const mlVector3D& position,
                                     const mlQuaternion& orientation) {
  m_body->SetOrientation(orientation);
  m_body->SetPosition(position);
  if (m_entity != nullptr) m_entity->Teleport();
  PlaceRider(data);
}
