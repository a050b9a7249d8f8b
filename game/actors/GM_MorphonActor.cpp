#include "game/actors/GM_MorphonActor.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_State.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/flow/GM_AnimationManager.h"
#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameEpisodeData.h"
#include "game/flow/GM_MetaGameHeliantStaticData.h"
#include "game/flow/GM_MetaGameStaticData.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/flow/GM_Options.h"
#include "game/flow/UT_GameConfig.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/GM_MorphonSceneGroundTest.h"
#include "game/player/GM_Player.h"
#include "game/render/GM_Camera.h"
#include "game/render/GM_ShadowManager.h"
#include "game/render/GM_View.h"
#include "game/render/GM_ViewManager.h"
#include "game/render/GM_VisualEnvironmentState.h"
#include "game/weapons/GM_HitLocationCollisionHelper.h"
#include "game/weapons/GM_HitLocationManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gmMorphonActorImpl {
constexpr const char* kNames[] = {"Valcor", "Brisko", "Medrix"};

// The character's tuning, or the defaults without the meta game's static data.
const gmMetaGameHeliantStaticData& Tuning(unsigned short characterId) {
  static const gmMetaGameHeliantStaticData s_defaults;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      tuning != nullptr ? tuning->GetHeliantStaticData(characterId) : nullptr;
  return character != nullptr ? *character : s_defaults;
}

bool ConfigSwitch(const char* label) {
  if (!utGameConfig::IsStarted()) return false;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index >= 0 && utGameConfig::GetBoolean(index);
}

// Every node of the tree below `node` (and the node) has both spheres grown by `growth`.
void GrowBoundingSpheres(gxSceneNode* node, float growth) {
  for (gxSceneNode* at = node; at != nullptr; at = node->GetNextChild(at)) {
    gxBoundingVolume tree = at->GetBoundingVolumeTree();
    if (tree.GetSphereRadius() > 0.0f && tree.GetSphereRadius() != gxBoundingVolumeInfiniteRadius) {
      tree.SetSphereRadius(tree.GetSphereRadius() + growth);
      at->SetBoundingVolumeTree(tree);
    }
    gxBoundingVolume own = at->GetBoundingVolume();
    if (own.GetSphereRadius() > 0.0f && own.GetSphereRadius() != gxBoundingVolumeInfiniteRadius) {
      own.SetSphereRadius(own.GetSphereRadius() + growth);
      at->SetBoundingVolume(own);
    }
    for (gxSceneNode* child = at->GetFirstChild(); child != nullptr; child = at->GetNextChild(child))
      GrowBoundingSpheres(child, growth);
    if (at == node) break;
  }
}
}  // namespace gmMorphonActorImpl

const char* gmMorphonActor::CharacterName(unsigned short characterId) {
  return gmMorphonActorImpl::kNames[characterId < 3 ? characterId : 0];
}

gmMorphonActor::gmMorphonActor(unsigned short characterId) : m_characterId(characterId) {
  gmCallRecord::Note("gmMorphonActor(" + std::to_string(characterId) + ")");
  m_firstUpdate = true;
  m_data.characterIndex = characterId;
  m_data.actor = this;
  m_data.host = &m_stateHost;
  m_data.groundTest = &gmMorphonSceneGroundTest::Test;
  if (utGameConfig::IsStarted()) m_debugRagdollModeIndex = utGameConfig::GetIndexForLabel(c_debugRagdollMode);
  InitAnimation();
  InitNodes();
  m_stateMachine = std::make_unique<gmMorphonStateMachine>(m_data);
  InitCollision();
}

gmMorphonActor::~gmMorphonActor() {
  if (gmHitLocationCollisionHelper*& collision = HitLocationCollisionSlot(); collision != nullptr)
    gmHitLocationManager::ReleaseHitLocation(collision);
  if (m_projectedShadow != nullptr) {
    // The shadow keeps no actor that goes with this one.
    m_projectedShadow->SetActor(nullptr);
    if (gmShadowManager* shadows = gmShadowManager::s_instance) shadows->FreeProjectedShadow(m_projectedShadow);
    m_projectedShadow = nullptr;
  }
  m_data.neutralState = nullptr;
  m_data.instrumentActor = nullptr;
  // The instrument actor goes before its model, and the model before the states: the shaders' procedural
  // sources, which its controllers count themselves out of, are the shaders' own.
  m_instrumentActor.reset();
  if (m_ownsModel) {
    DestroyOwnModel();
  } else {
    gmActorBase::SetAnimationActor(nullptr);
  }
  m_stateMachine.reset();
}

void gmMorphonActor::InitAnimation() {
  const std::string name = CharacterName(m_characterId);
  const std::string prototype = c_prototypePrefix + name;
  if (anAnimationManager::FindPrototype(qorString(prototype.c_str())) == nullptr) {
    const std::string message = "gmMorphonActor: no animation prototype \"" + prototype + "\" loaded";
    qorPlatformOutputDebugString((message + "\n").c_str());
    qorFatalError(message.c_str());
    qorFatalErrorMinimal();
  }
  anAnimationActor* model = gmAnimationManager::CreateActor(prototype, c_actorKind, false);
  std::vector<anAnimationSourceSet*> sets;
  const std::string setName = c_sourceSetPrefix + name;
  if (anAnimationSourceSet* set = anAnimationManager::FindSourceSet(qorString(setName.c_str()))) sets.push_back(set);
  m_instrumentActor = std::make_unique<hiActor>(model, sets);
  hiInstrument* root = m_instrumentActor->GetRootInstrument();
  const bool leftHanded = m_characterId == 2;
  root->AddHierarchyToSplit(qorString(leftHanded ? "LShldr" : "RShldr"));
  root->AddHierarchyToSplit(qorString(leftHanded ? "LARM_MASTER" : "RARM_MASTER"));
  root->SplitInstrument(qorString(c_gunArmInstrument));
  root->FinaliseSplits();
  gmAnimationManager::ApplySourceSet(model, c_rulesSourceSet);
  gmActorBase::SetAnimationActor(model);
  m_ownsModel = true;
  // Until the walking states play their own, the model walks by its set's walk.
  if (anAnimationController* walk = model->GetController(qorString(c_walkAnimation))) {
    walk->SetPlaying(true);
    walk->SetTime(0.0f);
  }
  if (gmShadowManager* shadows = gmShadowManager::s_instance) {
    m_projectedShadow = shadows->AllocateProjectedShadow();
    if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(model);
  }

  m_data.model = model;
  m_data.instrumentActor = m_instrumentActor.get();
  // The still the robot's other animations blend from.
  hiState* neutral = m_instrumentActor->AddState(qorString(gmMorphonData::c_neutralState));
  neutral->AddComponent(qorString(c_rootInstrument), qorString(gmMorphonData::c_neutralState));
  neutral->SetPlaybackSpeed(0.0f);
  neutral->SetMixType(static_cast<hiStateMixType>(0));
  neutral->SetPlaybackType(anAnimationPlaybackType_Loop);
  neutral->SetPercentType(hiState::kPercentThereAndBack);
  neutral->SetPriority(0.0f);
  m_data.neutralState = neutral;
  m_data.vehicleWheelCount = m_characterId == 0 ? 6 : 4;

  const gmMetaGameHeliantStaticData& tuning = gmMorphonActorImpl::Tuning(m_characterId);
  InitSlopes();
  const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance;
  m_data.planetaryGravity = environment != nullptr && environment->HasPlanetaryGravity();
  if (m_data.planetaryGravity) m_data.maxSpeed = gmMorphonData::c_maxSpeedPlanetary;
  if (gmMorphonActorImpl::ConfigSwitch(c_humanHeightPlayer) && tuning.m_height > 0.0f)
    m_data.modelScale = c_humanHeight / tuning.m_height;
  m_data.sensorHeight = tuning.m_height;
  m_data.lookSpringAmount =
      gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring) ? c_lookSpringAmount : 0.0f;
}

anAnimationActorNodeData* gmMorphonActor::RequireNode(const char* name) const {
  anAnimationActorNodeData* node = GetAnimationActor()->GetNodeData(qorString(name));
  if (node != nullptr) return node;
  const std::string message = std::string("gmMorphonActor: the model \"") + c_prototypePrefix +
                              CharacterName(m_characterId) + "\" has no node \"" + name + "\"";
  qorPlatformOutputDebugString((message + "\n").c_str());
  qorFatalError(message.c_str());
  qorFatalErrorMinimal();
}

void gmMorphonActor::InitNodes() {
  anAnimationActor* model = GetAnimationActor();
  model->SetScale(m_data.modelScale);
  m_chestNode = RequireNode("Chest");
  m_pelvisNode = RequireNode("Pelvis");
  m_backNode = RequireNode("Back_geo");
  m_fireNode = model->GetNodeData(qorString("FIRE"));
  if (m_fireNode == nullptr) m_fireNode = model->GetNodeData(qorString("Gun_Null"));
  if (m_fireNode == nullptr) m_fireNode = RequireNode(m_characterId == 2 ? "LHand" : "RHand");
}

void gmMorphonActor::InitCollision() {
  anAnimationActor* model = GetAnimationActor();
  gmHitLocationCollisionHelper* collision =
      gmHitLocationManager::CreateHitLocation(this, gmHitLocationManager::FindDatabaseInfo(model, ""));
  SetHitLocationCollision(collision);
  // Hidden until placed in a level.
  model->SetFlags(model->GetFlags() & ~c_traversalLive);
  gmMorphonActorImpl::GrowBoundingSpheres(model, c_boundingGrowth);
}

void gmMorphonActor::DestroyOwnModel() {
  anAnimationActor* model = GetAnimationActor();
  gmActorBase::SetAnimationActor(nullptr);
  m_ownsModel = false;
  m_data.model = nullptr;
  if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(nullptr);
  if (model == nullptr) return;
  model->SetParent(nullptr, 0);
  gmAnimationManager::DestroyActor(model);
}

void gmMorphonActor::SetAnimationActor(anAnimationActor* actor) {
  if (m_ownsModel) {
    m_stateMachine->SetState(gmMorphonStateMachine::c_noState);
    m_data.neutralState = nullptr;
    m_data.instrumentActor = nullptr;
    m_instrumentActor.reset();
    DestroyOwnModel();
  }
  gmActorBase::SetAnimationActor(actor);
  m_data.model = actor;
  if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(actor);
}

void gmMorphonActor::InitSlopes() {
  m_data.slideCosines = {0.0f, 0.0f, 0.0f, 0.0f};
  if (!gmMorphonActorImpl::ConfigSwitch(c_automaticSurfaceSlide)) return;
  const gmMetaGameHeliantStaticData& c = gmMorphonActorImpl::Tuning(m_characterId);
  const float degrees[4] = {c.m_maxSlopeDegrees, c.m_maxWalkableSlopeDegrees, c.m_maxSlopeRecoveryDegrees,
                            c.m_maxDrivableSlopeDegrees};
  constexpr float kPi = 3.14159265358979f;
  for (int i = 0; i < 4; ++i) m_data.slideCosines[i] = std::cos(std::clamp(degrees[i] * kPi / 180.0f, 0.0f, kPi));
}

bool gmMorphonActor::GetTargetPosition(int, mlVector3D& out) const {
  const gmMetaGameHeliantStaticData& tuning = gmMorphonActorImpl::Tuning(m_characterId);
  const float height = GetCurrentStateIndex() == State_Vehicle ? tuning.m_targetHeightVehicle : tuning.m_targetHeight;
  out = GetPosition() + m_data.upVector * height;
  return true;
}

mlVector3D gmMorphonActor::GetSensorPosition() const {
  const gmMetaGameHeliantStaticData& tuning = gmMorphonActorImpl::Tuning(m_characterId);
  const float height = GetCurrentStateIndex() == State_Vehicle ? tuning.m_heightVehicle : tuning.m_height;
  return GetPosition() + m_data.upVector * height;
}

mlVector3D gmMorphonActor::GetGunLocalTargetPosition() const {
  const mlQuaternion aim = mlQuaternionFromEulerAngles(m_data.aimAngles);
  return GetPosition() + aim.TransformVector(mlVector3D(100.0f, 0.0f, 0.0f));
}

mlVector3D gmMorphonActor::GetGunTargetPosition() const {
  const mlQuaternion aim = m_data.frameRotation * mlQuaternionFromEulerAngles(m_data.aimAngles);
  return GetPosition() + aim.TransformVector(mlVector3D(100.0f, 0.0f, 0.0f));
}

gmView* gmMorphonActor::PlayerView() const {
  const gmViewManager* views = gmViewManager::GetInstance();
  if (views == nullptr || m_data.player == nullptr) return nullptr;
  return views->GetView(m_data.player->GetViewIndex());
}

void gmMorphonActor::SetCameraScript(int type, float time) {
  gmView* view = PlayerView();
  if (view == nullptr) return;
  const auto cameraType = static_cast<gmView::CameraScriptType>(type);
  view->EnableSceneCollisions(c_playerViewSlot, true, 0.0f);
  view->SetViewControllerShakes(c_playerViewSlot, type != c_ragdollCamera);
  view->SetCameraScriptType(c_playerViewSlot, cameraType, time, false);
  view->SetScriptTarget(m_data.creature, GetAnimationActor(), cameraType);
  gmCamera::CollisionSceneClippingOn(true);
}

bool gmMorphonActor::IsGlideLegal() const {
  const mlVector3D forward = GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  const mlVector3D start = GetPosition() - forward * c_glideTestReach;
  const mlVector3D end = GetPosition() + forward * c_glideTestReach;
  const int saved = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = saved | c_glideTestIgnore;
  plCollisionResult hit;
  const bool blocked = plCollisionScene::GetIntersection(hit, start, end, c_glideTestRadius, c_glideTestSceneTypes);
  plCollisionScene::s_geometryIgnoreMask = saved;
  return !blocked;
}

void gmMorphonActor::EnableCollision(bool enable, bool gliding) {
  gmHitLocationCollisionHelper* collision = GetHitLocationCollision();
  if (collision == nullptr) return;
  if (!enable) {
    collision->Disable();
    return;
  }
  const bool wasDisabled = !collision->IsEnabled();
  const bool glidingMaterial = gliding && !m_data.glideSlidesOnInvisibleWalls;
  gmCallRecord::Note(glidingMaterial ? "gmMorphonActor::EnableCollision(GlidingPlayerVSWorld)"
                                     : "gmMorphonActor::EnableCollision(PlayerVSWorld)");
  collision->Enable();
  collision->SetUserData(GetCreature());
  if (wasDisabled) {
    UpdateCollision();
    TeleportCollisionModel();
  }
}

void gmMorphonActor::Teleport(const mlVector3D& position, const mlQuaternion& orientation) {
  m_firstUpdate = true;
  gmActorBase::SetPosition(position);
  gmActorBase::SetOrientation(orientation);
  m_data.SetLocalVelocity(mlVector3DZero);
  if (gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex()))
    state->Teleport(m_data, position, orientation);
  TeleportCollisionModel();
  // The foot slide lets its pinned foot go.
  if (gmMorphonState* footslide = m_stateMachine->GetMotionShader(0))
    footslide->Teleport(m_data, position, orientation);
}

void gmMorphonActor::PrepareToFire() {
  if (gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex())) state->PrepareToFire(m_data);
}

bool gmMorphonActor::AllowGizmite(std::uint64_t id) {
  gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex());
  return state != nullptr && state->AllowGizmite(m_data, id);
}

bool gmMorphonActor::RechargeGizmite(std::uint64_t id) {
  gmMorphonState* state = m_stateMachine->GetState(GetCurrentStateIndex());
  return state != nullptr && state->RechargeGizmite(m_data, id);
}

void gmMorphonActor::DebugRagdoll() {
  if (m_debugRagdollModeIndex < 0 || !utGameConfig::IsStarted()) return;
  const int mode = utGameConfig::GetEnum(m_debugRagdollModeIndex);
  const gmMorphonInput* input = m_data.input;
  if (mode == 0 || input == nullptr) return;
  if (!input->WasPressed(c_commandDebugRagdoll) || !input->IsDown(c_commandDebugRagdollHold)) return;
  if (GetCurrentStateIndex() != State_Ragdoll) SetState(State_Ragdoll);
  // The pushes go to the ragdoll once it is built.
  if (mode == 2 || mode == 3) gmCallRecord::Note("gmMorphonActor::DebugRagdoll(push " + std::to_string(mode) + ")");
}

void gmMorphonActor::MorphonUpdate(float dt) {
  anAnimationActor* model = GetAnimationActor();
  // 1. The model's scale.
  if (model != nullptr) model->SetScale(m_data.modelScale);
  // 2. The form's blend.
  const int state = GetCurrentStateIndex();
  const bool vehicle =
      state == State_Vehicle || state == State_TransformToVehicle || state == State_TransformToVehicleInAir;
  m_robotBlend = vehicle ? std::max(0.0f, m_robotBlend - 2.0f * dt) : std::min(1.0f, m_robotBlend + 2.0f * dt);
  // 3. A planet's core.
  const bool thrown = state == State_Ragdoll || state == State_FerronisRagdoll || state == State_FerronisRecover ||
                      state == State_TractorBeam;
  if (m_data.planetaryGravity && !thrown && GetPosition().MagnitudeSquared() < c_planetCoreRadiusSquared)
    SetState(State_Ragdoll);
  // 4. The debug ragdoll.
  DebugRagdoll();
  // 5, 6. The companions' props and slots come with the companions.
  // 7. The sticks.
  m_data.UpdateInput(gmMorphonActorImpl::Tuning(m_characterId).m_controllerDeadZone);
  // 8. The first frame after construction or a teleport reads the aim from the orientation.
  if (m_firstUpdate) {
    const mlQuaternion orientation = GetOrientation();
    m_data.aimPoint = GetPosition() + orientation.TransformVector(mlVector3D(500.0f, 0.0f, 0.0f));
    m_data.previousAimAngles = mlEulerAnglesFromQuaternion(orientation);
    m_data.aimAngles = mlEulerAngles(0.0f, m_data.previousAimAngles.y, m_data.previousAimAngles.z);
    m_data.feetAngle = m_data.moveAngle = m_data.baseAngle = m_data.aimAngles.z;
  }
  // 9. Melee: the stride as it was before the frame's states; the button's target picking comes with the
  // target list.
  const float stride = m_data.stride;
  if (m_data.input != nullptr && m_data.input->WasPressed(c_commandMelee))
    gmCallRecord::Note("gmMorphonCreature::PickTarget");
  // 10. The companions' buttons come with the companions.
  // 11. States and shaders, the animation advanced between their passes.
  m_stateMachine->Run(dt, [this, dt] {
    if (m_instrumentActor != nullptr) m_instrumentActor->UpdateAnimation(dt);
  });
  // 12-14. Props, companions' post-updates and the animation hooks come with their owners.
  (void)stride;
  // 15.
  m_firstUpdate = false;
  // 16. No pathfinder map answers yet.
  // 17.
  gmActorBase::Update(dt);
  // 18. Water and lava; the link and the effects come with their owners.
  m_liquids.UpdateWater(m_data, GetPosition(), m_stateHost.HeightAboveGround(), dt);
  m_liquids.UpdateLava(m_data, GetPosition(), dt);
  // 19. The home world starts in flight.
  if (m_startFlightPending) {
    const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
    if (episode != nullptr && episode->GetEpisode() == c_homeWorldEpisode &&
        GetCurrentStateIndex() != State_PoweredGlide)
      SetState(State_PoweredGlide);
    m_startFlightPending = false;
  }
}

void gmMorphonActor::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  gmCreatureBase* creature) {
  gmActorBase::DoInitialise(position, orientation, creature);
  EnableCollision(true, false);
  if (anAnimationActor* model = GetAnimationActor()) model->SetFlags(model->GetFlags() | c_traversalLive);
  m_data.creature = GetCreature();
  if (const auto* robotCreature = dynamic_cast<const gmMorphonCreature*>(creature))
    m_data.player = robotCreature->GetPlayer();
  m_startFlightPending = true;
  SetCameraScript(c_cameraOnStart, 0.0f);
  m_data.SetLocalVelocity(mlVector3DZero);
  if (GetCurrentStateIndex() != State_Idle) SetState(State_Idle);
}

void gmMorphonActor::DoUninitialise() {
  if (anAnimationActor* model = GetAnimationActor()) model->SetFlags(model->GetFlags() & ~c_traversalLive);
  EnableCollision(false, false);
  SetCameraScript(c_cameraOnStop, 0.0f);
  if (GetCurrentStateIndex() != gmMorphonStateMachine::c_noState) SetState(gmMorphonStateMachine::c_noState);
  gmActorBase::DoUninitialise();
}
