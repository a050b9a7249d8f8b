#include "game/actors/GM_MorphonActor.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/GM_AnimationManager.h"
#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameEpisodeData.h"
#include "game/flow/GM_MetaGameHeliantStaticData.h"
#include "game/flow/GM_MetaGameStaticData.h"
#include "game/flow/UT_GameConfig.h"
#include "game/player/GM_MorphonSceneGroundTest.h"
#include "game/render/GM_ShadowManager.h"
#include "game/render/GM_VisualEnvironmentState.h"

#include <algorithm>
#include <cmath>
#include <string>

gmMorphonActor::gmMorphonActor(unsigned short characterId) : m_characterId(characterId) {
  m_data.characterIndex = characterId;
  m_data.groundTest = &gmMorphonSceneGroundTest::Test;
  InitSlopes();
  gmCallRecord::Note("gmMorphonActor(" + std::to_string(characterId) + ")");
  // The walker's file comes with the level's animation files: without its prototype the robot has no model
  // (it still walks, unseen).
  if (anAnimationManager::FindPrototype(qorString(c_prototypeName)) == nullptr) {
    qorPlatformOutputDebugString("gmMorphonActor: no \"AnimProto_Walker\" loaded: the robot has no model\n");
    return;
  }
  anAnimationActor* walker = gmAnimationManager::CreateActor(c_prototypeName, c_actorKind, false);
  gmAnimationManager::ApplySourceSet(walker, c_sourceSetName);
  if (anAnimationController* walk = walker->GetController(qorString(c_walkAnimation))) {
    walk->SetPlaying(true);
    walk->SetTime(0.0f);
  }
  gmActorBase::SetAnimationActor(walker);
  m_ownsModel = true;
  if (gmShadowManager* shadows = gmShadowManager::s_instance) {
    m_projectedShadow = shadows->AllocateProjectedShadow();
    if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(walker);
  }
}

gmMorphonActor::~gmMorphonActor() {
  if (m_projectedShadow != nullptr) {
    // The shadow keeps no actor that goes with this one.
    m_projectedShadow->SetActor(nullptr);
    if (gmShadowManager* shadows = gmShadowManager::s_instance) shadows->FreeProjectedShadow(m_projectedShadow);
    m_projectedShadow = nullptr;
  }
  if (m_ownsModel) {
    DestroyOwnModel();
  } else {
    gmActorBase::SetAnimationActor(nullptr);
  }
}

void gmMorphonActor::DestroyOwnModel() {
  anAnimationActor* model = GetAnimationActor();
  gmActorBase::SetAnimationActor(nullptr);
  m_ownsModel = false;
  if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(nullptr);
  if (model == nullptr) return;
  model->SetParent(nullptr, 0);
  gmAnimationManager::DestroyActor(model);
}

void gmMorphonActor::SetAnimationActor(anAnimationActor* actor) {
  if (m_ownsModel) DestroyOwnModel();
  gmActorBase::SetAnimationActor(actor);
  if (m_projectedShadow != nullptr) m_projectedShadow->SetActor(actor);
}

void gmMorphonActor::InitSlopes() {
  m_data.slideCosines = {0.0f, 0.0f, 0.0f, 0.0f};
  const int index = utGameConfig::IsStarted() ? utGameConfig::GetIndexForLabel(c_automaticSurfaceSlide) : -1;
  if (index < 0 || !utGameConfig::GetBoolean(index)) return;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      tuning != nullptr ? tuning->GetHeliantStaticData(m_characterId) : nullptr;
  const gmMetaGameHeliantStaticData defaults;
  const gmMetaGameHeliantStaticData& c = character != nullptr ? *character : defaults;
  const float degrees[4] = {c.m_maxSlopeDegrees, c.m_maxWalkableSlopeDegrees, c.m_maxSlopeRecoveryDegrees,
                            c.m_maxDrivableSlopeDegrees};
  constexpr float kPi = 3.14159265358979f;
  for (int i = 0; i < 4; ++i) m_data.slideCosines[i] = std::cos(std::clamp(degrees[i] * kPi / 180.0f, 0.0f, kPi));
}

void gmMorphonActor::MorphonUpdate(float dt) {
  const int state = GetCurrentStateIndex();
  const bool vehicle =
      state == State_Vehicle || state == State_TransformToVehicle || state == State_TransformToVehicleInAir;
  m_robotBlend = vehicle ? std::max(0.0f, m_robotBlend - 2.0f * dt) : std::min(1.0f, m_robotBlend + 2.0f * dt);
  const bool thrown = state == State_Ragdoll || state == State_FerronisRagdoll || state == State_FerronisRecover ||
                      state == State_TractorBeam;
  if (gmVisualEnvironmentState::s_instance != nullptr && gmVisualEnvironmentState::s_instance->HasPlanetaryGravity() && !thrown &&
      GetPosition().MagnitudeSquared() < c_planetCoreRadiusSquared) {
    SetState(State_Ragdoll);
  }
  m_stateMachine.Run(dt, [] {});
  if (m_startFlightPending) {
    const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
    if (episode != nullptr && episode->GetEpisode() == c_homeWorldEpisode) SetState(State_PoweredGlide);
    m_startFlightPending = false;
  }
}

void gmMorphonActor::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  gmCreatureBase* creature) {
  gmActorBase::DoInitialise(position, orientation, creature);
  m_data.creature = creature;
  m_startFlightPending = true;
  m_data.SetLocalVelocity(mlVector3DZero);
  if (GetCurrentStateIndex() != State_Idle) SetState(State_Idle);
}

void gmMorphonActor::DoUninitialise() {
  if (GetCurrentStateIndex() != gmMorphonStateMachine::c_noState) SetState(gmMorphonStateMachine::c_noState);
  gmActorBase::DoUninitialise();
}
