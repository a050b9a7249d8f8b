#include "game/actors/GM_MorphonActor.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/GM_AnimationManager.h"
#include "game/flow/GM_CallRecord.h"
#include "game/render/GM_ShadowManager.h"

#include <string>

gmMorphonActor::gmMorphonActor(unsigned short characterId) : m_characterId(characterId) {
  m_data.characterIndex = characterId;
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
