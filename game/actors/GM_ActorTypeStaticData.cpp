/*
 * Builds one prototype actor, sets up a mixer on it with the grunt form's animation table, and
 * takes the template from that mixer.
 */
#include "game/actors/GM_ActorTypeStaticData.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/GM_ActorGruntForm.h"
#include "game/actors/GM_AnimationMixer.h"
#include "game/actors/GM_AnimationMixer_Template.h"
#include "game/flow/GM_CallRecord.h"

#include <string>

// The three name pointers are stored, not copied, so the strings must outlive this object.
gmActorTypeStaticData::gmActorTypeStaticData(const char* typeName, const char* prototypeName,
                                             const char* sourceSetName)
    : m_typeName(typeName), m_prototypeName(prototypeName), m_sourceSetName(sourceSetName) {
  gmCallRecord::Note(std::string(typeName) + "::StaticStartup");
  m_prototypeActor = anAnimationManager::CreateActorInstance(qorString(prototypeName), qorEmptyString);
  // Without a prototype actor the mixer and template stay null, so GetMixerTemplate can return
  // null.
  if (m_prototypeActor == nullptr) return;
  m_prototypeMixer = new gmAnimationMixer;
  m_prototypeMixer->Startup(m_prototypeActor, sourceSetName, nullptr);
  m_prototypeMixer->SetupAnimations(gmActorGruntForm::c_animTable, gmActorGruntForm::Anim_Count, nullptr);
  m_mixerTemplate = m_prototypeMixer->CreateTemplate();
}

gmActorTypeStaticData::~gmActorTypeStaticData() {
  gmCallRecord::Note(std::string(m_typeName) + "::StaticShutdown");
  // Deleted in reverse order of creation, since each was made from the next.
  delete m_mixerTemplate;
  delete m_prototypeMixer;
  delete m_prototypeActor;
}
