#include "game/actors/creatures/GM_CreatureWarpGate.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelMesh.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/scene/GX_CellManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


gmCreatureWarpGate* gmCreatureWarpGate::s_activeWarpGate = nullptr;
bool gmCreatureWarpGate::s_renderWarpGateEffect = false;
const plCollisionModelMesh* gmCreatureWarpGate::s_collisionModel = nullptr;
int gmCreatureWarpGate::s_gateCount = 0;
bool g_gmCloseWarpGateHack = false;
float g_gmBeamAnimationTime = 2.0f;
float g_gmMaxBeamScale = 5.0f;
float g_gmMinBeamScale = 0.0f;

namespace gmCreatureWarpGateImpl {

// The scene tree's node kind of the gate's actor.
constexpr int kActorNodeKind = 6;
// The actor's flag bits set, and the one cleared, as it is attached.
constexpr unsigned int kActorFlagsSet = 0x2u | 0x1u;
constexpr unsigned int kActorFlagCleared = 0x4u;
// The sphere the cell manager is asked about.
constexpr float kCellSphereRadius = 1.0f;

void Say(const char* format, int gate, int a = 0, int b = 0) {
  char line[160];
  std::snprintf(line, sizeof(line), format, gate, a, b);
  qorPlatformOutputDebugString(line);
}

// The gate's mesh file, or null (with a debug line) when it is missing or is no collision mesh: a gate
// without collision is still a gate.
plCollisionModelMesh* LoadMesh(const char* path) {
  pkBinaryFileInputStream stream(path);
  if (!stream.Good()) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmCreatureWarpGate: no collision mesh \"%s\": the gates do not collide\n", path));
    return nullptr;
  }
  auto* mesh = new plCollisionModelMesh;
  {
    pkSerialiser serialiser(stream);
    mesh->Serialise(serialiser);
  }
  if (!stream.Good() || mesh->GetStripCount() <= 0) {
    delete mesh;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureWarpGate: \"%s\" is not a collision mesh: the gates do not collide\n", path));
    return nullptr;
  }
  mesh->TransformCoordinates(mlTransform(mlQuaternionIdentity, mlVector3DZero, gmCreatureWarpGate::c_scale));
  return mesh;
}

std::string Text(const char* key) {
  return parlix::stringtable::StringTable_String(qorString(key), parlix::stringtable::GetDefaultStringTable()).c_str();
}

// The quarter turn about z that takes the creature's frame to the gate model's.
mlQuaternion QuarterTurn() {
  const float half = 1.5707964f * 0.5f;
  return mlQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half));
}

gmDataDrivenEffectInstance* MakeEffect(const char* name, gmCreatureWarpGate::PowerBlock& block) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* handle =
      archive != nullptr ? archive->GetEffect(name, s_PositionalWithPowerEffectParametersDescription) : nullptr;
  return new gmDataDrivenEffectInstance(handle, block, s_PositionalWithPowerEffectParametersDescription);
}

gmDataDrivenEffectInstance* MakeEffect(const char* name, gmCreatureWarpGate::PortalBlock& block) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* handle =
      archive != nullptr ? archive->GetEffect(name, s_PositionalEffectParametersDescription) : nullptr;
  return new gmDataDrivenEffectInstance(handle, block, s_PositionalEffectParametersDescription);
}

}  // namespace gmCreatureWarpGateImpl

gmCreatureWarpGate::gmCreatureWarpGate(const dbObject* object) : gmCreatureBase(object, c_creatureType) {
  m_portalBlock.scale = mlVector3D(0.0f, 0.0f, 0.0f);
  if (object != nullptr) ReadFields(*object);
  if (utGameConfig::IsStarted()) m_canEndLevelSetting = utGameConfig::GetIndexForLabel(c_canEndLevelLabel);
  TakeCollisionModel();
  gmCollisionSceneManager* scenes = gmCollisionSceneManager::GetInstance();
  plCollisionSceneDynamic* dynamic = scenes != nullptr ? scenes->GetCollisionSceneDynamic() : nullptr;
  if (dynamic != nullptr && s_collisionModel != nullptr)
    m_collisionObject = dynamic->CreateObject(*s_collisionModel, plCollisionManager::GetMaterial(c_collisionMaterial), false);
  MakeEffects();
}

gmCreatureWarpGate::~gmCreatureWarpGate() {
  UninitialiseMessages();
  ReleaseAnimationActor();
  for (gmDataDrivenEffectInstance*& effect : m_effects) {
    delete effect;
    effect = nullptr;
  }
  if (m_collisionObject != nullptr) {
    // The scene owns its objects; a gate that goes leaves its object switched off.
    m_collisionObject->SetActive(false);
    m_collisionObject = nullptr;
  }
  ReleaseCollisionModel();
  if (s_activeWarpGate == this) {
    s_activeWarpGate = nullptr;
    s_renderWarpGateEffect = false;
  }
}

void gmCreatureWarpGate::ReadFields(const dbObject& object) {
  // Each field only when present; absent, the constructed value stays.
  const int number = gmGetBrindleData(object, c_gateNumberField, m_gateNumber);
  if (number < -1 || number > c_maxGateNumber)
    gmCreatureDataField::Fail(object, qorString(c_gateNumberField),
                              ("gate number " + std::to_string(number) + " is outside -1 to 15").c_str());
  m_gateNumber = number;
  m_alternativeGate = gmGetBrindleData(object, c_alternativeGateField, m_alternativeGate);
  m_destructible = gmGetBrindleData(object, c_destructibleField, m_destructible);
}

void gmCreatureWarpGate::TakeCollisionModel() {
  ++s_gateCount;
  if (s_collisionModel == nullptr) s_collisionModel = gmCreatureWarpGateImpl::LoadMesh(c_collisionFile);
}

void gmCreatureWarpGate::ReleaseCollisionModel() {
  // The mesh lives while any gate does: the last gate takes it with it, and the next gate loads it again.
  if (--s_gateCount > 0) return;
  s_gateCount = 0;
  delete s_collisionModel;
  s_collisionModel = nullptr;
}

void gmCreatureWarpGate::MakeEffects() {
  using gmCreatureWarpGateImpl::MakeEffect;
  m_effects[Effect_Cone1] = MakeEffect(c_lightCone1Effect, m_coneBlocks[0]);
  m_effects[Effect_Cone2] = MakeEffect(c_lightCone2Effect, m_coneBlocks[1]);
  m_effects[Effect_Cone3] = MakeEffect(c_lightCone3Effect, m_coneBlocks[2]);
  m_effects[Effect_Portal] = MakeEffect(c_portalEffect, m_portalBlock);
  m_effects[Effect_PortalEdge] = MakeEffect(c_portalEdgeEffect, m_edgeBlock);
}

bool gmCreatureWarpGate::HasProgressRecord(int& episode) const {
  const gmMetaGameEpisodeData* data = gmMetaGame::GetEpisodeData();
  episode = data != nullptr ? data->GetEpisode() : -1;
  return gmMetaGame::GetProgressData() != nullptr && episode >= 0 && episode < gmMetaGameProgressData::c_episodeCount &&
         m_gateNumber >= 0 && m_gateNumber < gmMetaGameProgressData::c_warpGateCount;
}

bool gmCreatureWarpGate::IsUnlocked() const {
  int episode = -1;
  return HasProgressRecord(episode) && gmMetaGame::GetProgressData()->IsWarpGateUnlocked(episode, m_gateNumber);
}

std::string gmCreatureWarpGate::GateNameKey() const {
  const gmMetaGameEpisodeData* data = gmMetaGame::GetEpisodeData();
  const gmMetaGameStaticData* statics = gmMetaGame::GetStaticData();
  const gmMetaGameEpisodeStaticData* record =
      data != nullptr && statics != nullptr ? statics->GetEpisodeStaticData(data->GetEpisode()) : nullptr;
  const std::string episode = record != nullptr ? record->GetNameKey().c_str() : "";
  const std::string suffix = m_gateNumber <= 0 ? "_WARP_START" : "_WARP_" + std::to_string(m_gateNumber);
  return "KEY_" + episode + suffix;
}

std::string gmCreatureWarpGate::GetNameText() const {
  return gmCreatureWarpGateImpl::Text(GateNameKey().c_str()) + " " + gmCreatureWarpGateImpl::Text(c_nameKey);
}

void gmCreatureWarpGate::InitialiseMessages() {
  using gmCreatureWarpGateImpl::Text;
  UninitialiseMessages();
  m_activationMessage.Initialise(this, &gmCreatureWarpGate::ActiveContextCallback, Text(c_activationKey),
                                 c_contextCommand, -1);
  m_nameMessage.Initialise(this, &gmCreatureWarpGate::FirstDiscoveredContextCallback, GetNameText(), -1, -1);
  m_disabledMessage.Initialise(this, &gmCreatureWarpGate::DisabledContextCallback, Text(c_disabledKey), -1, -1);
}

void gmCreatureWarpGate::UninitialiseMessages() {
  m_activationMessage.Uninitialise();
  m_nameMessage.Uninitialise();
  m_disabledMessage.Uninitialise();
}

void gmCreatureWarpGate::DoInitialise() {
  gmCreatureBase::DoInitialise();
  m_gatePosition = GetPosition();
  m_gateOrientation = GetOrientation() * gmCreatureWarpGateImpl::QuarterTurn();
  if (IsUnlocked()) {
    m_beamTimer = 0.0f;
    m_state = State_Closed;
  }
  InitialiseMessages();
  if (m_collisionObject != nullptr) {
    m_collisionObject->SetPosition(m_gatePosition);
    m_collisionObject->SetOrientation(m_gateOrientation);
    m_collisionObject->Teleport();
    m_collisionObject->SetActive(true);
  }
}

void gmCreatureWarpGate::DoUninitialise() {
  gmCreatureBase::DoUninitialise();
  UninitialiseMessages();
}

void gmCreatureWarpGate::DoSuspend() {
  gmCreatureBase::DoSuspend();
  for (int effect = 0; effect < Effect_Count; ++effect) EndEffect(static_cast<Effect>(effect));
  // The actor is made again on resume.
  ReleaseAnimationActor();
}

void gmCreatureWarpGate::DoResume() {
  gmCreatureBase::DoResume();
  m_state = State_Dormant;
  if (IsUnlocked()) {
    m_beamTimer = 0.0f;
    m_state = State_Closed;
  }
  if (m_spawn) m_state = State_Opening;

  // The actor, when the level has the gate's model (a level without it has gates without bodies).
  ReleaseAnimationActor();
  if (gmAnimationManager::IsStarted() && anAnimationManager::FindPrototype(qorString(c_actorPrototype)) != nullptr) {
    m_actor = gmAnimationManager::CreateActor(c_actorPrototype, 0, false);
    gmAnimationManager::ApplySourceSet(m_actor, c_actorSourceSet);
    m_controller = m_actor->GetControllerCount() > 0 ? m_actor->GetController(0) : nullptr;
    m_actor->SetFlags((m_actor->GetFlags() | gmCreatureWarpGateImpl::kActorFlagsSet) &
                      ~gmCreatureWarpGateImpl::kActorFlagCleared);
    m_actor->SetScale(c_scale);
    m_actor->SetPosition(m_gatePosition);
    m_actor->SetOrientation(m_gateOrientation);
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance(); tree != nullptr)
      tree->AttachNode(m_actor, gmCreatureWarpGateImpl::kActorNodeKind);
  } else if (gmAnimationManager::IsStarted()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureWarpGate: gate %d: no prototype \"%s\": the gate has no body\n", m_gateNumber, c_actorPrototype));
  }

  const mlVector3D position = GetPosition();
  const mlQuaternion orientation = GetOrientation();
  for (PowerBlock& block : m_coneBlocks) block.position = position;
  m_portalBlock.position = position;
  m_portalBlock.orientation = orientation;
  m_edgeBlock.position = position;
  m_edgeBlock.orientation = orientation;
  if (gxCellManager* cells = gxCellManager::GetCurrentInstance())
    m_outdoors = cells->IsOutside(mlxSphere(m_gatePosition, gmCreatureWarpGateImpl::kCellSphereRadius));
}

void gmCreatureWarpGate::ReleaseAnimationActor() {
  m_controller = nullptr;
  if (m_actor == nullptr) return;
  gmAnimationManager::DestroyActor(m_actor);
  m_actor = nullptr;
}

void gmCreatureWarpGate::SpawnAtGate() {
  m_spawn = true;
  m_state = State_Opening;
}

void gmCreatureWarpGate::ActiveContextCallback(gmMorphonCreature*) {
  int episode = -1;
  if (HasProgressRecord(episode)) {
    gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
    if (!progress->IsWarpGateUnlocked(episode, m_gateNumber)) m_discoveryTimer = c_discoveryTime;
    progress->UnlockWarpGate(episode, m_gateNumber);
    progress->SetLastWarpGateUsed(episode, m_gateNumber, progress->GetUseAlternativeEpisodeDirectory(episode));
  }
  gmCreatureWarpGateImpl::Say("gmCreatureWarpGate: gate %d activated\n", m_gateNumber);
  if (gmMetaGameProgressData* progress = gmMetaGame::GetProgressData(); progress != nullptr &&
                                                                        progress->PlayWarpGateHQCommIntro())
    gmCutSceneSystem::TriggerCinema(c_introCinema, c_introCinemaType, 0.0f);
  if (gmGame* game = gmGame::GetInstance()) game->RequestAutosave();
  m_state = State_Opening;
}

float gmCreatureWarpGate::GetOpenFraction() const {
  switch (m_state) {
    case State_PortalOpening:
      return std::min(m_openProgress, 1.0f);
    case State_Open:
      return 1.0f;
    case State_PortalClosing:
      return 1.0f - std::min(m_openProgress, 1.0f);
    default:
      return 0.0f;
  }
}

float gmCreatureWarpGate::GetAnimationTime() const { return m_animationClock; }

float gmCreatureWarpGate::AnimationLength() const {
  const float length = m_controller != nullptr ? m_controller->GetLength() : 0.0f;
  return length > 0.0f ? length : c_animationLength;
}

void gmCreatureWarpGate::PlayAnimation(float dt, bool backward) {
  // The gate keeps the clip's clock itself, so that its states run whether or not its actor is drawn (a culled
  // actor's controllers are not advanced); the controller, paused, shows the clip at that time.
  m_animationBackward = backward;
  m_animationClock = std::clamp(m_animationClock + (backward ? -dt : dt), 0.0f, AnimationLength());
  if (m_controller == nullptr) return;
  m_controller->SetPlaybackType(anAnimationPlaybackType_Hold);
  m_controller->SetBackwards(backward);
  if (!m_controller->IsPlaying()) m_controller->SetPlaying(true);
  m_controller->SetPaused(true);
  m_controller->SetTime(m_animationClock);
}

bool gmCreatureWarpGate::IsAnimationFinished() const { return m_animationBackward && m_animationClock <= 0.0f; }

void gmCreatureWarpGate::StartEffect(Effect effect) {
  gmDataDrivenEffectInstance* instance = m_effects[effect];
  if (instance == nullptr || instance->GetEffect() == nullptr) return;
  if (instance->GetState() == gmDataDrivenEffectInstance::State_Stopped) instance->StartEffect();
}

void gmCreatureWarpGate::EndEffect(Effect effect) {
  gmDataDrivenEffectInstance* instance = m_effects[effect];
  if (instance != nullptr && instance->GetState() == gmDataDrivenEffectInstance::State_Running) instance->EndEffect();
}

void gmCreatureWarpGate::SetConePower(float power) {
  for (PowerBlock& block : m_coneBlocks) block.power = power;
}

void gmCreatureWarpGate::SetPortalScale(float fraction) {
  m_portalBlock.scale = mlVector3D(0.12f, 1.2f * fraction, 1.2f * fraction);
}

void gmCreatureWarpGate::UpdateEffectVisibility() {
  bool visible = true;
  if (gxCellManager* cells = gxCellManager::GetCurrentInstance())
    visible = cells->IsVisible(mlxSphere(m_gatePosition, gmCreatureWarpGateImpl::kCellSphereRadius), !m_outdoors);
  for (gmDataDrivenEffectInstance* effect : m_effects)
    if (effect != nullptr) effect->SetVisible(visible);
}

void gmCreatureWarpGate::StartClosing() {
  m_state = State_PortalClosing;
  m_openProgress = 0.0f;
  m_phaseTimer = 0.0f;
}

void gmCreatureWarpGate::UpdatePlayers(float) {
  const mlVector3D gate = GetPosition();
  const bool cutScene = gmCutSceneSystem::IsCutSceneActive();
  const bool canEndLevel = m_canEndLevelSetting >= 0 && utGameConfig::IsStarted() &&
                           utGameConfig::GetBoolean(m_canEndLevelSetting);
  for (gmPlayer* player = gmPlayerManager::GetFirstPlayer(); player != nullptr;
       player = gmPlayerManager::GetNextPlayer()) {
    gmMorphonCreature* hero = player->GetCreature();
    if (hero == nullptr) continue;
    const mlVector3D offset = hero->GetPosition() - gate;
    const float d2 = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    gmMorphonActor* robot = hero->GetRobot();
    if (d2 < c_nearSquared) {
      if (m_state == State_Dormant || m_state == State_Closed) {
        if (!cutScene && offset.z > c_belowLimit) {
          const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
          const bool fightingBoss = episode != nullptr && episode->GetHeliantData()->IsFightingBoss();
          hero->SetContextMessage(fightingBoss ? &m_disabledMessage : &m_activationMessage);
        }
      } else if (m_state == State_Open && m_spawn && g_gmCloseWarpGateHack) {
        StartClosing();
        m_spawn = false;
        g_gmCloseWarpGateHack = false;
      } else if (canEndLevel && m_state == State_Open && s_activeWarpGate == this && d2 < c_throughSquared &&
                 !cutScene) {
        const mlVector3D axis = GetOrientation().TransformVector(mlVectorX);
        const float across = std::fabs(offset.x * axis.x + offset.y * axis.y + offset.z * axis.z);
        if (across > c_throughDistance && (robot == nullptr || robot->GetCurrentStateIndex() != c_warpOutState)) {
          gmCreatureWarpGateImpl::Say("gmCreatureWarpGate: gate %d: the robot steps through and warps out\n",
                                      m_gateNumber);
          if (robot != nullptr) robot->SetState(c_warpOutState);
          if (gmInputManager* input = gmInputManager::GetInstance()) input->SetCommandMode(c_warpOutCommandMode);
        }
      }
    } else if (d2 > c_farSquared) {
      const int state = robot != nullptr ? robot->GetCurrentStateIndex() : -1;
      if (state != c_warpInState && state != c_warpOutState && !cutScene && m_state == State_Open) StartClosing();
    }
  }
}

void gmCreatureWarpGate::Update(float dt) {
  const int before = m_state;
  UpdateEffectVisibility();
  m_discoveryTimer -= dt;
  UpdatePlayers(dt);
  if (m_discoveryTimer > 0.0f) {
    gmMorphonCreature* last = nullptr;
    for (gmPlayer* player = gmPlayerManager::GetFirstPlayer(); player != nullptr;
         player = gmPlayerManager::GetNextPlayer())
      if (player->GetCreature() != nullptr) last = player->GetCreature();
    if (last != nullptr && m_nameMessage.IsInitialised()) last->SetContextMessage(&m_nameMessage);
  }
  UpdateState(dt);
  if (m_state != before)
    gmCreatureWarpGateImpl::Say("gmCreatureWarpGate: gate %d goes from state %d to %d\n", m_gateNumber, before, m_state);
  if (m_state >= State_EdgeForming && m_state <= State_EdgeFading) {
    s_activeWarpGate = this;
  } else if (s_activeWarpGate == this) {
    s_activeWarpGate = nullptr;
  }
}

void gmCreatureWarpGate::UpdateState(float dt) {
  switch (m_state) {
    case State_Dormant:
      StartEffect(Effect_Cone1);
      SetConePower(1.0f);
      break;
    case State_Opening: {
      PlayAnimation(dt, false);
      const float time = GetAnimationTime();
      SetConePower(1.0f - time / c_animationLength);
      if (time >= c_edgeStartTime) {
        m_openProgress = 0.0f;
        m_phaseTimer = 0.0f;
        m_state = State_EdgeForming;
      }
      break;
    }
    case State_EdgeForming:
      StartEffect(Effect_PortalEdge);
      PlayAnimation(dt, false);
      m_phaseTimer += dt;
      if (m_phaseTimer >= c_edgeTime) {
        m_phaseTimer = c_edgeTime;
        m_state = State_PortalOpening;
      }
      m_edgeBlock.power = m_phaseTimer / c_edgeTime;
      m_portalBlock.scale = mlVector3D(0.0f, 0.0f, 0.0f);
      SetConePower(1.0f - (c_edgeStartTime + m_phaseTimer) / c_animationLength);
      break;
    case State_PortalOpening:
      s_renderWarpGateEffect = true;
      StartEffect(Effect_Portal);
      SetPortalScale(GetOpenFraction());
      m_openProgress += dt;
      if (m_openProgress >= 1.0f) {
        m_phaseTimer = 1.0f;
        m_state = State_Open;
      }
      EndEffect(Effect_Cone1);
      EndEffect(Effect_Cone2);
      EndEffect(Effect_Cone3);
      SetConePower(0.0f);
      break;
    case State_Open:
      SetPortalScale(1.0f);
      break;
    case State_PortalClosing:
      m_openProgress += dt;
      SetPortalScale(GetOpenFraction());
      if (m_openProgress >= 1.0f) m_state = State_EdgeFading;
      break;
    case State_EdgeFading:
      s_renderWarpGateEffect = false;
      EndEffect(Effect_Portal);
      m_portalBlock.scale = mlVector3D(0.0f, 0.0f, 0.0f);
      m_phaseTimer += dt;
      if (m_phaseTimer >= c_edgeTime) {
        m_phaseTimer = c_edgeTime;
        m_state = State_ClosingAnimation;
      }
      m_edgeBlock.power = 1.0f - m_phaseTimer / c_edgeTime;
      PlayAnimation(dt, true);
      StartEffect(Effect_Cone2);
      StartEffect(Effect_Cone3);
      SetConePower(1.0f - GetAnimationTime() / AnimationLength());
      break;
    case State_ClosingAnimation:
      m_spawn = false;
      PlayAnimation(dt, true);
      EndEffect(Effect_PortalEdge);
      SetConePower(1.0f - GetAnimationTime() / AnimationLength());
      if (IsAnimationFinished()) {
        m_state = State_Closed;
        m_beamTimer = 0.0f;
      }
      break;
    case State_Closed: {
      m_spawn = false;
      EndEffect(Effect_Cone1);
      StartEffect(Effect_Cone2);
      StartEffect(Effect_Cone3);
      m_beamTimer += dt;
      const float t = g_gmBeamAnimationTime > 0.0f ? std::min(m_beamTimer / g_gmBeamAnimationTime, 1.0f) : 1.0f;
      m_coneBlocks[2].scale = mlVector3D(2.0f, 2.0f, g_gmMinBeamScale + (g_gmMaxBeamScale - g_gmMinBeamScale) * t);
      SetConePower(1.0f);
      break;
    }
    default:
      break;
  }
}
