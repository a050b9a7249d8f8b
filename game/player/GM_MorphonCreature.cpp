/*
 * Runs the player's robot: turns stick and button input into movement, aim, camera work, damage
 * and context prompts, and hands movement to a pooled robot actor when there is one. Both
 * constructors end in Begin, which sets up input, player record, car, actor and camera in that
 * order; SetActor takes a robot on and gives the old one back. Update reads input first, then lets
 * the robot move itself or falls back to WalkWithoutModel, then collects pickups. Position,
 * heading and aim are kept in the creature and copied back from the robot, so they outlast an
 * actor. Heading is in degrees, aim in radians.
 */
#include "game/player/GM_MorphonCreature.h"

#include "game/player/abilities/GM_GizmiteAbility.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundSystem3.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/player/GM_MorphonContextMessageBase.h"
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"
#include "game/player/GM_MorphonInputController.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/world/GM_PickupManager.h"
#include "graphics/scene/GX_Camera.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysicsManager.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarPhysicsWorkshopManager.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonCreatureImpl {
// Degrees in one radian: multiply to get degrees, divide to get radians, so a heading of 90
// divided by this gives about 1.5708.
constexpr float kDegrees = 180.0f / 3.14159265f;

// The meta game's present character; none (0xFFFF) without an episode.
unsigned short EpisodeCharacter() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData()->GetHeliant() : gmActorPoolManager::c_noCharacter;
}

}  // namespace gmMorphonCreatureImpl

// A camera looks along its +X: view 0's, flattened; +X without one.
mlVector3D gmMorphonCreature::CameraForward() {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  if (transform == nullptr) return mlVector3D(1.0f, 0.0f, 0.0f);
  const mlVector3D look = transform->GetMatrix().row0;
  const float flat = std::sqrt(look.x * look.x + look.y * look.y);
  // Looking straight up or down leaves no flat part to divide by. Written as a negated comparison,
  // the test also catches a NaN length, which a plain "flat <= 1e-6f" would let through.
  if (!(flat > 1e-6f)) return mlVector3D(1.0f, 0.0f, 0.0f);
  return mlVector3D(look.x / flat, look.y / flat, 0.0f);
}

// Makes the robot at a given place, with no database object behind it. The scene, scale, position
// and heading must be set before Begin, because Begin creates the actor and SetActor uses them to
// attach, scale and place the model.
gmMorphonCreature::gmMorphonCreature(int player, gxSceneNode& scene, unsigned int, const mlVector3D& position,
                                     float headingDegrees, float scale)
    : gmCreatureBase(nullptr, c_creatureType),
      m_player(player),
      m_position(position),
      m_headingDegrees(headingDegrees),
      m_scale(scale),
      m_scene(&scene),
      m_characterId(gmMorphonCreatureImpl::EpisodeCharacter()) {
  // Without a collision scene the level is the plane z = 0.
  if (!StandOnGround()) m_position.z = 0.0f;
  Begin();
}

// Makes the robot from a database record, for player 0. From the stored orientation just the turn
// about z is kept, as twice the angle of (w, z): with w and z both 0.7071, atan2 gives 45 degrees
// and the heading is 90. The stored height is replaced by 0.
gmMorphonCreature::gmMorphonCreature(dbObject* object)
    : gmCreatureBase(object, c_creatureType),
      m_player(0),
      m_position(mlVector3DZero),
      m_headingDegrees(0.0f),
      m_characterId(gmMorphonCreatureImpl::EpisodeCharacter()) {
  // Without an object the robot starts at the origin with heading 0.
  if (object != nullptr) {
    const mlVector3D& at = gmGetBrindleData(*object, gmCreatureDB::c_positionName.c_str(), mlVector3DZero);
    const mlQuaternion& facing =
        gmGetBrindleData(*object, gmCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
    m_position = mlVector3D(at.x, at.y, 0.0f);
    m_headingDegrees = 2.0f * std::atan2(facing.z, facing.w) * gmMorphonCreatureImpl::kDegrees;
  }
  // With no scene tree m_scene is null, and CreateActor then does nothing: the creature runs on
  // without a robot.
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  m_scene = tree != nullptr ? tree->GetPartition(gmSceneTreeManager::c_staticScene) : nullptr;
  Begin();
}

// Shared end of both constructors; position, heading, scene and character must already be set. The
// camera comes after the actor because SetCameraScript hands the view m_walker, which SetActor
// fills in.
void gmMorphonCreature::Begin() {
  if (utGameConfig::IsStarted()) {
    const int index = utGameConfig::GetIndexForLabel(c_godModeSwitch);
    // A negative index means there is no such switch to read.
    if (index >= 0 && utGameConfig::GetBoolean(index)) SetCreatureState(State_Invulnerable);
  }
  m_inputs[0] = std::make_unique<gmMorphonInputController>(this);
  m_input = m_inputs[0].get();
  m_playerRecord = std::make_unique<gmPlayer>(this);
  CreateCar();
  // The aim starts out along the heading, converted from degrees to radians.
  m_aimYaw = m_headingDegrees / gmMorphonCreatureImpl::kDegrees;
  CreateActor();
  SetCameraScript(c_cameraOnStart, 0.0f);
  // The player's HUD shows this robot.
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(m_player) : nullptr;
  if (gmPlayerHUD* hud = view != nullptr ? view->GetHUD() : nullptr) hud->RegisterPlayer(this);
}

// Takes the robot apart in an order that leaves no pointer to it behind: the view's targets and
// the HUD first, then the actor, then the inputs and the player record.
gmMorphonCreature::~gmMorphonCreature() {
  SetCameraScript(c_cameraOnStop, 0.0f);
  // No camera may follow a robot that is gone.
  const gmViewManager* views = gmViewManager::GetInstance();
  if (gmView* view = views != nullptr ? views->GetView(m_player) : nullptr) {
    view->SetScriptTarget(nullptr, nullptr, gmView::NumCameraScriptTypes);
    // The HUD is cleared just when it still shows this robot, so that one registered by another
    // creature since then is left alone.
    if (gmPlayerHUD* hud = view->GetHUD(); hud != nullptr && hud->GetPlayer() == this) hud->RegisterPlayer(nullptr);
  }
  DestroyActor();
  // m_input is a plain pointer into m_inputs, which owns the controllers, so it is cleared before
  // they are deleted.
  m_input = nullptr;
  m_car = nullptr;
  for (std::unique_ptr<gmMorphonInput>& input : m_inputs) input.reset();
  m_playerRecord.reset();
}

// Switches this player's view to a camera script and aims it at this creature and its model; does
// nothing while the player has no view. Controller shakes are turned off for the ragdoll camera
// and on for the others. m_walker may be null here when the robot has no model, so call this again
// after the actor changes.
void gmMorphonCreature::SetCameraScript(int type, float tweenTime) {
  const gmViewManager* views = gmViewManager::GetInstance();
  gmView* view = views != nullptr ? views->GetView(m_player) : nullptr;
  if (view == nullptr) return;
  const auto cameraType = static_cast<gmView::CameraScriptType>(type);
  view->EnableSceneCollisions(c_playerViewSlot, true, 0.0f);
  view->SetViewControllerShakes(c_playerViewSlot, type != c_ragdollCamera);
  view->SetCameraScriptType(c_playerViewSlot, cameraType, tweenTime, false);
  view->SetScriptTarget(this, m_walker, cameraType);
  gmCamera::CollisionSceneClippingOn(true);
}

// A point c_targetDistance away along the aim, before any tilt of the ground is applied. A
// negative pitch points up: at -30 degrees and yaw 0 the direction is (0.866, 0, 0.5).
mlVector3D gmMorphonCreature::GetPlayersLocalTargetPosition() const {
  const float level = std::cos(m_aimPitch);
  const mlVector3D aim(level * std::cos(m_aimYaw), level * std::sin(m_aimYaw), -std::sin(m_aimPitch));
  return m_position + aim * c_targetDistance;
}

// With a robot this is the height its ground probe last found. Without one the collision scene is
// asked: where it finds no ground the answer is 0, and with no scene at all the ground counts as z
// = 0, so the answer is the robot's own z.
float gmMorphonCreature::HeightAboveGround() const {
  if (m_robot != nullptr) return m_robot->GetMorphonData().groundResult.height;
  float ground = 0.0f;
  if (const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance()) {
    if (!collision->GetGroundHeightAtPoint(ground, m_position)) ground = m_position.z;
  }
  return m_position.z - ground;
}

// Takes the offset from the robot to the local target and turns it by the up orientation, so the
// aim tilts with the surface the robot stands on. The position itself is not turned, which is why
// it is subtracted first and added back.
mlVector3D gmMorphonCreature::GetPlayersTargetPosition() const {
  const mlVector3D local = GetPlayersLocalTargetPosition() - m_position;
  return m_position + GetMorphonData().upOrientation.TransformVector(local);
}

gmActorBase* gmMorphonCreature::ObtainActor() {
  gmActorPoolManager* pools = gmActorPoolManager::GetInstance();
  return pools != nullptr ? pools->GetPlayerActor(m_characterId) : nullptr;
}

// Swaps the robot for another, or just gives it back when the actor is null. Passing the present
// robot changes nothing. The old one goes back to the pool without a parent in the scene, without
// a link to this creature and in no state, so that its next user starts from a bare actor.
void gmMorphonCreature::SetActor(gmActorBase* actor) {
  if (actor != nullptr && actor == m_robot) return;
  if (m_robot != nullptr) {
    if (m_walker != nullptr) m_walker->SetParent(nullptr, 0);
    m_robot->GetMorphonData().creature = nullptr;
    // The creature link is cleared before this, so whatever the state change runs finds no
    // creature in the data.
    m_robot->SetState(gmMorphonStateMachine::c_noState);
    if (gmActorPoolManager* pools = gmActorPoolManager::GetInstance()) pools->ReleasePlayerActor(m_robot);
    m_robot = nullptr;
    m_walker = nullptr;
  }
  // An actor of another type casts to null and leaves the creature without a robot, as a null
  // actor does.
  m_robot = dynamic_cast<gmMorphonActor*>(actor);
  gmCreatureBase::SetActor(m_robot);
  if (m_robot == nullptr) return;
  // Set before SetState below, so that the state started there can reach this creature through the
  // data.
  m_robot->GetMorphonData().creature = this;
  m_robot->SetState(m_stateIndex);
  // A robot may come without a model; m_walker then stays null, and Update moves the creature by
  // WalkWithoutModel.
  m_walker = m_robot->GetAnimationActor();
  if (m_walker != nullptr && m_scene != nullptr) {
    m_walker->SetParent(m_scene, gxSceneNode::kLastChild);
    m_walker->SetScale(m_scale);
  }
  Place();
}

// Takes a robot from the pool, unless one is already held or there is no scene to put it in. It
// may still end without a robot when the pool has none to give.
void gmMorphonCreature::CreateActor() {
  if (m_robot != nullptr || m_scene == nullptr) return;
  SetActor(ObtainActor());
}

void gmMorphonCreature::DestroyActor() {
  ReleaseActor();
}

void gmMorphonCreature::SuspendActor() {
  SetCameraScript(c_cameraOnStop, 0.0f);
  DestroyActor();
}

// The actor is made first so that the camera set at the end follows the new model rather than a
// null one.
void gmMorphonCreature::ResumeActor() {
  CreateActor();
  // An active creature's robot serves it at once, as its own resume would have it.
  if (m_robot != nullptr && IsStatus(Status_Active)) m_robot->Initialise(GetPosition(), GetOrientation(), this);
  SetCameraScript(c_cameraOnStart, 0.0f);
}

// The heading as a turn about z, in w, x, y, z order; the inverse of the atan2 step used when a
// heading is read from a quaternion. A heading of 90 gives a half angle of 0.7854 and so w = z =
// 0.7071. Aim pitch and ground tilt are not in it.
mlQuaternion gmMorphonCreature::GetOrientation() const {
  const float half = 0.5f * m_headingDegrees / gmMorphonCreatureImpl::kDegrees;
  return mlQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half));
}

// Without an input source a command reads as not pressed, and GetCommandAxis below reads 0.
bool gmMorphonCreature::IsCommandDown(int command) const {
  return m_input != nullptr && m_input->IsDown(command);
}

float gmMorphonCreature::GetCommandAxis(int command) const {
  return m_input != nullptr ? m_input->GetAxis(command) : 0.0f;
}

// Without a robot the joint is estimated from a standing pose at the creature's position, along
// its up vector. The height comes from the character's static data, or from a default-made record
// when there is none, times the creature's scale.
mlVector3D gmMorphonCreature::GetRagdollJointPosition(int joint) const {
  if (m_robot != nullptr) return m_robot->GetRagdollJointPosition(joint);
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      tuning != nullptr ? tuning->GetHeliantStaticData(GetMorphonData().characterIndex) : nullptr;
  const float height = character != nullptr ? character->m_height : gmMetaGameHeliantStaticData().m_height;
  return gmMorphonActor::StandingJointPosition(joint, m_position, GetMorphonData().upVector, height * m_scale);
}

void gmMorphonCreature::Update(float dt) {
  // Arriving through a gate: it opens and becomes the cut scenes' reference; the robot stays where it is.
  if (g_hackStartWarpGateOpen) {
    // Cleared before the search, so that no earlier gate stays the reference if none is found. The
    // position and orientation returned are not used here; DoResume is what moves the robot to the
    // gate.
    g_cutsceneReferencePos = nullptr;
    mlVector3D position;
    mlQuaternion orientation;
    if (gmCreatureWarpGate* gate = gmMorphonCreature_ComputeWarpgateStartInfo(position, orientation, true))
      g_cutsceneReferencePos = gate;
    g_hackStartWarpGateOpen = false;
  }
  // Not once the mission is lost, completed or left (a level with no mission status set plays on).
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // A missing episode counts as no status, so the robot still updates without one.
  const int mission = episode != nullptr ? episode->GetMissionStatus() : gmMetaGameEpisodeData::c_statusNone;
  if (mission != gmMetaGameEpisodeData::c_statusNone && mission != gmMetaGameEpisodeData::c_statusPlaying &&
      mission != gmMetaGameEpisodeData::c_statusOutOfEnergy)
    return;
  // The player runs on the game's player clock (time scale 0), which the Fusebond link keeps at full speed
  // while the world's slows.
  if (const gmGame* game = gmGame::GetInstance(); game != nullptr && game->GetTimeStep() > 0.0f)
    dt = game->GetTimeStep() * game->GetViewTimeScale();
  // A zero step stops the update, except when the robot is out of energy: then the rest runs with
  // a step of 0. That is why the aim and walking code below test dt again before they use it.
  if (dt <= 0.0f && mission != gmMetaGameEpisodeData::c_statusOutOfEnergy) return;
  // Must come before the axis reads below, which would otherwise see the last frame's stick.
  if (m_input != nullptr) m_input->Update(dt);
  const gmMorphonInput* input = m_input;
  gmMorphonData& data = GetMorphonData();
  // A robot with a model aims in its movement states (the creature keeps their aim); else the creature aims.
  const bool robotAims = m_robot != nullptr && m_walker != nullptr;
  if (input != nullptr) {
    data.lookHorizontal = -input->GetAxis(c_commandLookHorizontal);
    data.lookVertical = -input->GetAxis(c_commandLookVertical);
    // The camera stick pushed up looks up (a negative pitch), pushed right turns the aim right.
    const float lookUp = robotAims ? 0.0f : input->GetAxis(c_commandLookVertical);
    const float lookRight = robotAims ? 0.0f : input->GetAxis(c_commandLookHorizontal);
    // Pushed up, the stick reads negative, so adding it lowers the pitch and looks up. The pitch
    // is clamped to the limit on both sides; the yaw below is not wrapped and may grow past a full
    // turn.
    if (std::fabs(lookUp) >= c_deadZone && dt > 0.0f)
      m_aimPitch = std::clamp(m_aimPitch + lookUp * c_aimPitchRate * dt, -c_aimPitchLimit, c_aimPitchLimit);
    // Yaw grows counterclockwise seen from above, so a push to the right is subtracted.
    if (std::fabs(lookRight) >= c_deadZone && dt > 0.0f) m_aimYaw -= lookRight * c_aimTurnRate * dt;
  }
  if (m_robot != nullptr && m_walker != nullptr) {
    // The robot moves itself: its states walk it over what the ground probe finds, and aim it at the targets
    // its companions' weapons reach.
    UpdateTargets(GetWeaponRange());
    // The robot's states read their input and player from the shared data, so both are set before
    // MorphonUpdate. What the states worked out is copied back afterwards, which keeps the
    // creature's position, aim and speed current for code that asks the creature.
    data.input = m_input;
    data.player = GetPlayer();
    m_robot->MorphonUpdate(dt);
    m_aimPitch = data.aimAngles.y;
    m_aimYaw = data.aimAngles.z;
    m_position = m_robot->GetPosition();
    m_velocity = data.worldVelocity;
    m_moving = data.horizontalSpeed > 0.0f;
    // The heading follows the feet just while the robot moves, so it keeps its last facing when it
    // stops.
    if (m_moving) m_headingDegrees = data.feetAngle * gmMorphonCreatureImpl::kDegrees;
  } else {
    // A robot without a model still gets its state update, but the walking is done here in the
    // creature.
    if (m_robot != nullptr) {
      data.input = m_input;
      data.player = GetPlayer();
      m_robot->MorphonUpdate(dt);
    }
    WalkWithoutModel(dt);
  }
  // Held at 0 during a ragdoll and counted up after it; TakeDamage uses it to ignore hits for a
  // short while once the robot is back up.
  m_timeSinceRagdoll = IsRagdoll() ? 0.0f : m_timeSinceRagdoll + dt;
  // Walking, standing, skidding or in a melee the robot may use panels; in any other state (off its feet) it
  // takes only what it touches.
  const int state = GetCurrentStateIndex();
  const bool flag = !(state == 0 || state == 1 || state == 2 || state == 6 || state == 7);
  if (gmPickupManager* pickups = gmPickupManager::GetInstance()) pickups->CollectPickupsAt(GetPlayer(), GetPosition(), flag);
  m_collectPickupsFlag = flag;
  m_collectPickupsCalled = true;
}

// Moves the creature straight from the stick, relative to the camera, when there is no model whose
// states would do it. Speed and velocity are written to the shared data too, as the robot's states
// would have done.
void gmMorphonCreature::WalkWithoutModel(float dt) {
  const gmMorphonInput* input = m_input;
  gmMorphonData& data = GetMorphonData();
  float across = 0.0f;
  float along = 0.0f;
  if (input != nullptr) {
    across = input->GetAxis(c_commandWalkAcross);
    // The stick's y grows downwards: pushed up walks away from the camera.
    along = -input->GetAxis(c_commandWalkAlong);
  }
  // The dead zone is tested on the length of the whole stick vector, not per axis: (0.3, 0.4) has
  // length 0.5.
  const float length = std::sqrt(across * across + along * along);
  m_moving = length >= c_deadZone && dt > 0.0f;
  // Zeroed before the early return, so that a released stick leaves no old velocity behind.
  m_velocity = mlVector3DZero;
  data.worldVelocity = m_velocity;
  data.speed = 0.0f;
  if (!m_moving) return;
  // The push scales the speed while the direction below is divided to unit length. A stick at
  // (0.3, 0.4) walks at half of c_walkSpeed; one at (1, 1), length 1.41, is capped at full speed,
  // so diagonals are no faster.
  const float push = length > 1.0f ? 1.0f : length;
  // Along the camera's view flattened onto the ground, and across it to the right.
  const mlVector3D forward = CameraForward();
  // Forward turned a quarter clockwise about z: a camera looking along (1, 0) has its right at (0,
  // -1).
  const mlVector3D right(forward.y, -forward.x, 0.0f);
  const float dx = (forward.x * along + right.x * across) / length;
  const float dy = (forward.y * along + right.y * across) / length;
  m_velocity = mlVector3D(dx * push * c_walkSpeed, dy * push * c_walkSpeed, 0.0f);
  data.worldVelocity = m_velocity;
  data.speed = m_velocity.Magnitude();
  m_position.x += m_velocity.x * dt;
  m_position.y += m_velocity.y * dt;
  m_headingDegrees = std::atan2(dy, dx) * gmMorphonCreatureImpl::kDegrees;
  // The height is looked up after x and y have moved, so it belongs to the new spot; Place then
  // copies the result to the model.
  StandOnGround();
  Place();
}

// Sets the height from the collision scene. The result tells whether there is a scene, not whether
// ground was found: it is true even when both lookups fail and z stays as it was.
bool gmMorphonCreature::StandOnGround() {
  const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  if (collision == nullptr) return false;
  // The search starts c_stepHeight above the feet, so that a ledge up to that height is found and
  // stepped onto instead of passed under.
  const mlVector3D start(m_position.x, m_position.y, m_position.z + c_stepHeight);
  gmCollisionSceneHeightResult below;
  if (collision->GetHeightAtPoint(below, start, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f)) {
    // The height found is the distance down from the raised start. With z = 2, a step height of
    // 0.5 and a distance of 0.7, the robot stands at 2.5 - 0.7 = 1.8.
    m_position.z = start.z - below.height;
    return true;
  }
  // With nothing below the raised start, the scene's ground height at the present position is
  // tried instead.
  float ground = 0.0f;
  if (collision->GetGroundHeightAtPoint(ground, m_position)) m_position.z = ground;
  return true;
}

// Puts the robot somewhere at once and stops it. The car is moved along just in the vehicle state.
// A robot takes over its own placing and aim; without one the aim is turned to the new heading
// here and the model, if there is one, is placed.
void gmMorphonCreature::Teleport(const mlVector3D& position, const mlQuaternion& orientation) {
  if (m_car != nullptr && GetCurrentStateIndex() == gmMorphonActor::State_Vehicle)
    m_car->TeleportCar(position, orientation, false);
  m_position = position;
  m_headingDegrees = 2.0f * std::atan2(orientation.z, orientation.w) * gmMorphonCreatureImpl::kDegrees;
  m_velocity = mlVector3DZero;
  if (m_robot != nullptr) {
    m_robot->Teleport(position, orientation);
    return;
  }
  m_aimYaw = m_headingDegrees / gmMorphonCreatureImpl::kDegrees;
  Place();
}

namespace gmMorphonCreatureImpl {
// The microphone of the player's view back at the origin; nothing while the sound system has no device or
// the player no view.
void ResetPlayerMicrophone(const gmPlayer& player) {
  const int view = player.GetViewIndex();
  if (gmSoundSystem3::GetAudioDevice() != nullptr && view >= 0 && view < gmSoundSystem3::kMicrophoneCount)
    gmSoundSystem3::ResetMicrophone(view);
}
}  // namespace gmMorphonCreatureImpl

void gmMorphonCreature::DoInitialise() {
  if (gmPlayer* player = GetPlayer()) {
    player->Initialise();
    gmMorphonCreatureImpl::ResetPlayerMicrophone(*player);
  }
  // Goes back to the robot's own controller, unless a hold on the input is still counted.
  if (m_inputHold == 0 && m_inputs[0] != nullptr) m_input = m_inputs[0].get();
  gmCreatureBase::DoInitialise();
  // A large value, so that the grace time after a ragdoll does not swallow hits on a robot that
  // has just started.
  m_timeSinceRagdoll = 1000.0f;
}

void gmMorphonCreature::DoUninitialise() {
  if (const gmPlayer* player = GetPlayer()) gmMorphonCreatureImpl::ResetPlayerMicrophone(*player);
  gmCreatureBase::DoUninitialise();
}

// The companions are suspended while the creature is still active; DoResume undoes this in the
// opposite order.
void gmMorphonCreature::DoSuspend() {
  if (m_robot != nullptr) m_robot->SuspendAllGizmites();
  gmCreatureBase::DoSuspend();
}

// Copies position and heading to the model. Code that changes either without a robot to do it must
// call this, or the model stays at the old place.
void gmMorphonCreature::Place() {
  if (m_walker == nullptr) return;
  m_walker->SetPosition(m_position);
  m_walker->SetOrientation(GetOrientation());
}

// Makes the car for the robot's vehicle form. Without the car managers, or with a character above
// 2 (which includes "no character"), m_car is not set; the limit also keeps the index into the
// three engine types in range.
void gmMorphonCreature::CreateCar() {
  reCarPhysicsManager* cars = reCarPhysicsManager::GetInstance();
  reCarPhysicsWorkshopManager* workshops = reCarPhysicsWorkshopManager::GetInstance();
  if (cars == nullptr || workshops == nullptr || m_characterId > 2) return;
  reCar* car = cars->CreateCar();
  car->owner = static_cast<gmCreatureBase*>(this);  // as every creature collision entity holds it
  // The workshop is the one belonging to this car's number, so the car must be created first. Its
  // levels are set before car->Initialise, which is handed the workshop.
  reCarPhysicsWorkshop* workshop = workshops->GetPlayerWorkshop(cars->GetCarNumber(car->GetPhysics()));
  workshop->engineTorqueMultiplier.SetLevel(0.65f);
  workshop->brakeDeaccelMultiplier.SetLevel(0.65f);
  workshop->gripMultiplier.SetLevel(0.5f);
  workshop->wingLiftDragRatioMultiplier.SetLevel(0.6f);
  workshop->fuel.SetLevel(1.0f);
  workshop->fuelConsumption = 0;
  workshop->SetToDefaultCarHandling(2);
  // Indexed by character: 0 gets engine type 1, 1 gets type 0 and 2 gets type 2.
  constexpr int kEngineType[3] = {1, 0, 2};
  car->Initialise(cars->GetFileNameForCarHandling(m_characterId), qorString(), qorString(), reCar::DM_DRIVE,
                  reCar::PM_PLAYER, nullptr, true, workshop, kEngineType[m_characterId]);
  // The vehicle form's state drives it.
  car->SetDriveMode(reCar::DM_DISABLED);
  m_car = car;
}

// Sets the robot down on the ground its probe found, by moving it against the up vector by the
// probed height: at height 0.2 with up along z, a robot at z = 1.2 goes to 1.0. The time in the
// air restarts at 0. With followObject it is then carried by what it stands on.
void gmMorphonCreature::SetPlayerHeight(bool asVelocity, bool followObject) {
  gmMorphonData& data = GetMorphonData();
  // The robot has moved in this frame's states: down from where it stands now.
  if (m_robot != nullptr) m_position = m_robot->GetPosition();
  m_position = m_position - data.upVector * data.groundResult.height;
  data.airTime = 0.0f;
  if (m_robot != nullptr) {
    m_robot->SetPosition(m_position);
  } else {
    Place();
  }
  if (followObject) AdjustForStandingOnDynamicObjects(asVelocity);
}

// Lets the robot ride on what it stands on. With asVelocity just its velocity is changed, to be
// relative to the carrier; otherwise it is moved and its aim turned by what the carrier did this
// frame.
void gmMorphonCreature::AdjustForStandingOnDynamicObjects(bool asVelocity) {
  gmMorphonData& data = GetMorphonData();
  if (m_robot != nullptr) m_position = m_robot->GetPosition();
  // What carries the robot: a moving part of the level, a creature's collision by that creature's deltas, or
  // another collision entity by how far it moved since the robot last stood on it (not turning).
  mlVector3D delta = mlVector3DZero;
  mlQuaternion turn = mlQuaternionIdentity;
  const auto* entity = static_cast<const plCollisionEntity*>(data.groundResult.plainEntity);
  const mlVector3D entityAt =
      entity != nullptr && entity->transform != nullptr ? entity->transform->GetTranslation() : mlVector3DZero;
  // A plain entity gives no deltas of its own, so its place is compared with the one noted last
  // time. On first contact there is nothing to compare and the robot is not moved. The note is
  // renewed before the branches, so standing on something else clears it and a later return starts
  // afresh.
  const bool sameEntity = entity != nullptr && entity == m_carrierEntity;
  const mlVector3D entityBefore = m_carrierEntityAt;
  m_carrierEntity = entity;
  m_carrierEntityAt = entityAt;
  if (const auto* object = static_cast<const plCollisionSceneDynamic_Object*>(data.groundResult.dynamicObject)) {
    delta = object->GetPositionDeltaAt(m_position);
    turn = object->rotationDelta;
  } else if (const auto* carrier = static_cast<const gmCreatureBase*>(data.groundResult.creatureEntity)) {
    delta = carrier->GetPositionDeltaAt(m_position);
    turn = carrier->GetOrientationDelta();
  } else if (entity != nullptr) {
    if (sameEntity) delta = entityAt - entityBefore;
  } else {
    data.externalVelocity = mlVector3DZero;
    return;
  }
  // The world's frame time; while it stands still nothing carries the robot at any speed.
  const gmGame* game = gmGame::GetInstance();
  const float worldStep = game != nullptr ? game->GetTimeStep() * game->GetSimulationTimeScale() : 0.0f;
  // Movement per frame turned into speed: 0.1 units in a step of 0.05 seconds is 2 units a second.
  data.externalVelocity = worldStep > 0.0f ? delta * (1.0f / worldStep) : mlVector3DZero;
  if (asVelocity) {
    // Takes the carrier's speed out of the robot's own, so that what remains is movement relative
    // to the carrier.
    data.SetLocalVelocity(data.localVelocity - data.externalVelocity);
    return;
  }
  const float heading = data.aimAngles.z;
  const mlVector3D forward(std::cos(heading), std::sin(heading), 0.0f);
  data.aimAngles.z = heading + mlEulerAnglesFromQuaternion(turn).z;
  // How far the carrier's turn lifts the flat forward direction. The clamp keeps rounding just
  // past 1 from making asin return NaN.
  const float rise = std::clamp(turn.TransformVector(forward).z, -1.0f, 1.0f);
  // A lift turns the aim up, which is a smaller pitch: a rise of 0.1 lowers it by about 0.1002
  // radians.
  data.aimAngles.y -= std::asin(rise);
  m_position = m_position + delta;
  if (m_robot != nullptr) {
    m_robot->SetPosition(m_position);
  } else {
    Place();
  }
}

// Finds the companion ability in a slot, or null for an empty or out-of-range slot. Without a
// robot the ability is made on first request and made anew when a different companion is attached,
// so a pointer got earlier may be gone after a later call. The creature owns these.
gmGizmiteAbility* gmMorphonCreature::GetGizmiteAbility(int slot) {
  if (slot < 0 || slot >= static_cast<int>(m_abilities.size())) return nullptr;
  // The robot carries the abilities in its slots; a creature without one keeps its own.
  if (m_robot != nullptr) return m_robot->GetGizmiteAbility(slot);
  const std::uint64_t id = gmMetaGame::GetEpisodeData()->GetHeliantData()->GetAttachedGizmite(slot);
  std::unique_ptr<gmGizmiteAbility>& ability = m_abilities[static_cast<std::size_t>(slot)];
  if (id == 0) {
    ability.reset();
  } else if (ability == nullptr || ability->GetMetaGameType() != id) {
    ability = std::make_unique<gmGizmiteAbility>(id);
  }
  return ability.get();
}

// Looks through GetGizmiteAbility, which may create or drop abilities on the way; that is why this
// method is not const.
bool gmMorphonCreature::StealthGizmiteActivated() {
  for (int slot = 0; slot < static_cast<int>(m_abilities.size()); ++slot) {
    const gmGizmiteAbility* ability = GetGizmiteAbility(slot);
    if (ability != nullptr && ability->GetMetaGameType() == gmGizmiteAbilityStealth::c_id && ability->GetActivated())
      return true;
  }
  return false;
}

// Offers a prompt. Slot 0 holds the leading one and slot 1 a second: with priority 1 in slot 0, an
// offer of 2 takes slot 0 and pushes the other to slot 1. An offer of equal priority does not
// displace the first. The slots hold plain pointers, so a message must live until
// ClearContextMessage; it must not be null once slot 0 is taken, as its priority is read.
void gmMorphonCreature::SetContextMessage(gmMorphonContextMessageBase* message) {
  if (m_contextMessages[0] == nullptr) {
    m_contextMessages[0] = message;
  } else if (m_contextMessages[0]->GetMessagePriority() < message->GetMessagePriority()) {
    m_contextMessages[1] = m_contextMessages[0];
    m_contextMessages[0] = message;
  } else if (m_contextMessages[1] == nullptr) {
    m_contextMessages[1] = message;
  }
}

void gmMorphonCreature::ClearContextMessage() {
  m_contextMessages[0] = nullptr;
  m_contextMessages[1] = nullptr;
}

// During a ragdoll no prompt is given out, except while a cut scene runs.
gmMorphonContextMessageBase* gmMorphonCreature::GetContextMessage(int slot) const {
  if (slot < 0 || slot >= c_contextSlots) return nullptr;
  if (IsRagdoll() && !gmCutSceneSystem::IsCutSceneActive()) return nullptr;
  return m_contextMessages[slot];
}

// Serves at most one button per message, button 0 before button 1; a command of -1 is no button.
void gmMorphonCreature::ProcessContextMessageInput() {
  for (gmMorphonContextMessageBase* message : m_contextMessages) {
    if (message == nullptr || m_input == nullptr) continue;
    for (int j = 0; j < 2; ++j) {
      const int command = message->GetContextButton(j);
      if (command == -1 || !m_input->WasPressed(command)) continue;
      // Noted before the callback runs, so that the callback can already fetch it with
      // GetContextButtonPressed.
      m_contextCommand = command;
      message->ContextButtonPressed(this);
      break;
    }
  }
}

// Reading also clears: a second call without a new press gives -1.
void gmMorphonCreature::GetContextButtonPressed(int& command) {
  command = m_contextCommand;
  m_contextCommand = -1;
}

// Passes a hit through the companions, then the character's health, then the robot, in that order,
// so that health and robot see the amount the companions left. Hits are dropped during a cut
// scene.
void gmMorphonCreature::TakeDamage(const gmDamageDetails& damage) {
  if (gmCutSceneSystem::IsCutSceneActive()) return;
  const bool ragdoll = IsRagdoll();
  // Hits are ignored for a short while after a ragdoll has ended, but still count during it.
  if (m_timeSinceRagdoll < c_ragdollGrace && !ragdoll) return;
  // The companions may change the hit, and the caller's is const.
  gmDamageDetails copy = damage;
  // The companions: a drain hit takes their charge (the toggled and passive ones excepted); any other hit
  // may be changed by them (armour, shields).
  for (int slot = 0; slot < 4 && m_robot != nullptr; ++slot) {
    gmGizmiteAbility* ability = m_robot->GetGizmiteAbility(slot);
    if (ability == nullptr) continue;
    if (copy.hitType != c_drainHit) {
      ability->ModifyDamage(copy);
      continue;
    }
    if (ability->GetActivationType() == 1 || ability->GetActivationType() == 7) continue;
    const int segments = ability->GetChargeSegments();
    int current = ability->GetCurrentChargeSegment();
    // A full ability stands at its segment count. Counting it as the last segment plus the
    // percentage avoids one segment too many: with 4 segments and a percentage of 1, the charge is
    // 3 + 1 = 4.
    if (current == segments) current -= 1;
    // The amount is a share of the whole charge. With 4 segments, an amount of 0.25 drains 1
    // segment: from segment 2 at 0.5, the 2.5 becomes 1.5, stored as segment 1 at 0.5. At or below
    // 0 both parts are set to 0.
    const float drain = static_cast<float>(segments) * copy.amount;
    if (drain > 0.0f) {
      if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
        player->PlayVoice(static_cast<gmSoundID>(c_drainSound), m_position, true,
                          static_cast<gmSoundList::soundPriority>(5), false, false);
    }
    const float v = static_cast<float>(current) + ability->GetChargePercentage() - drain;
    if (v <= 0.0f) {
      ability->SetChargePercentage(0.0f);
      ability->SetCurrentChargeSegment(0);
    } else {
      const float whole = std::floor(v);
      ability->SetCurrentChargeSegment(static_cast<int>(whole));
      ability->SetChargePercentage(v - whole);
    }
    // The cannon's drain freezes the recharge a second; the other weapons' freeze times come with their data.
    if (copy.weaponType == 17) ability->FreezeCharging(1.0f);
  }
  if (GetPlayer() == nullptr) return;
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (episode != nullptr) {
    gmMetaGameHeliantData* character = episode->GetHeliantData();
    character->DecrementVitrionLevel(copy.amount);
    // An invulnerable robot still loses health; it is filled up again by its maximum when it
    // reaches 0.
    if (IsCreatureState(State_Invulnerable) && character->GetVitrionLevel() <= 0.0f)
      character->IncrementVitrionLevel(character->GetVitrionMaximum());
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMorphonCreature: takes %.2f (hit type 0x%x, weapon type %d); health %.2f of %.2f\n",
        static_cast<double>(copy.amount), static_cast<unsigned int>(copy.hitType), static_cast<int>(copy.weaponType),
        static_cast<double>(character->GetVitrionLevel()), static_cast<double>(character->GetVitrionMaximum())));
  }
  if (m_robot != nullptr) m_robot->TakeDamage(copy);
}

// Wakes the creature, then its companions, and moves the robot to its starting gate if there is
// one. The cut scenes' reference is cleared first, so that without a gate no old one remains.
void gmMorphonCreature::DoResume() {
  gmCreatureBase::DoResume();
  if (m_robot != nullptr) m_robot->ResumeAllGizmites();
  g_cutsceneReferencePos = nullptr;
  if (GetPlayer() == nullptr) return;
  mlVector3D position = mlVector3DZero;
  mlQuaternion orientation = mlQuaternionIdentity;
  gmCreatureWarpGate* gate = gmMorphonCreature_ComputeWarpgateStartInfo(position, orientation, true);
  if (gate == nullptr) {
    qorPlatformOutputDebugString("gmMorphonCreature: no warp gate to start at: the robot stays where it is\n");
    return;
  }
  Teleport(position, orientation);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMorphonCreature: arrives through warp gate %d at (%.2f, %.2f, %.2f) heading %.1f\n", gate->GetGateNumber(),
      static_cast<double>(m_position.x), static_cast<double>(m_position.y), static_cast<double>(m_position.z),
      static_cast<double>(m_headingDegrees)));
  g_cutsceneReferencePos = gate;
}

// The longest range among the weapons in slots 0 and 1; with 20 and 35 it is 35. Empty slots and
// other abilities fail the cast and are passed over, and without a robot or weapon the range is 0.
float gmMorphonCreature::GetWeaponRange() const {
  float range = 0.0f;
  for (int slot = 0; slot < 2 && m_robot != nullptr; ++slot) {
    const auto* weapon = dynamic_cast<const gmGizmiteAbilityWeapon*>(m_robot->GetGizmiteAbility(slot));
    if (weapon != nullptr && weapon->IsGizmiteWeapon()) range = std::max(range, weapon->GetRange());
  }
  return range;
}

// Gathers where the robot stands, aims and looks from, and lets the target list sort the active
// creatures by it. Update calls this before the robot moves, so its states aim at this frame's
// targets.
void gmMorphonCreature::UpdateTargets(float range) {
  const gmMorphonData& data = GetMorphonData();
  gmMorphonTargetList::Viewer viewer;
  viewer.player = this;
  // Without a target point of its own, the robot's position stands in.
  if (!GetTargetPosition(0, viewer.targetPoint)) viewer.targetPoint = GetPosition();
  viewer.position = GetPosition();
  viewer.eyeHeight = gmMorphonTargetList::EyeHeight(data.sensorHeight);
  viewer.aim = mlQuaternionFromEulerAngles(data.aimAngles);
  viewer.frameRotation = data.frameRotation;
  // The player's camera; the aim itself without a player, the identity without a camera transform.
  viewer.camera = viewer.aim;
  if (GetPlayer() != nullptr) {
    const gmViewManager* views = gmViewManager::GetInstance();
    const gxCamera* camera = views != nullptr ? views->GetCamera(m_player) : nullptr;
    const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
    viewer.camera = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
  }
  // The list is filled afresh at each call; clear keeps the vector's memory, so refilling it
  // seldom allocates.
  m_activeCreatures.clear();
  for (gmCreatureBase* c = gmCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive())
    m_activeCreatures.push_back(c);
  m_targets.UpdateTargets(range, viewer, m_activeCreatures);
}

// Picks from the targets gathered by the last UpdateTargets, not from a new search. The direction
// is +X turned by the aim angles and then by the frame rotation, an order that must be kept
// because the aim is relative to that frame. The last argument is not used.
gmCreatureBase* gmMorphonCreature::PickTargetByAimDirection(float range, float minCosine, const mlVector3D& origin,
                                                            bool) const {
  const gmMorphonData& data = GetMorphonData();
  const mlVector3D aimForward = mlQuaternionFromEulerAngles(data.aimAngles).TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  const mlVector3D forward = data.frameRotation.TransformVector(aimForward);
  return m_targets.PickTargetByAimDirection(range, minCosine, origin, forward);
}
