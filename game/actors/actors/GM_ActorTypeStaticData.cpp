#include "game/actors/actors/GM_ActorTypeStaticData.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_AnimationMixer_Template.h"
#include "game/flow/lod/GM_AnimationManager.h"

#include <string_view>

namespace {

// The node of that name on the prototype, -1 when it has none.
std::int16_t NodeIndex(const anAnimationActor* actor, const char* name) {
  return static_cast<std::int16_t>(actor->GetNodeIndex(qorString(name)));
}

}  // namespace

gmActorTypeStaticData::gmActorTypeStaticData(const char* typeName, const char* prototypeName, const char* sourceSetName,
                                             const char* mixerSourceSet, const gmAnimData* animTable, int animCount)
    : m_typeName(typeName), m_mixerSourceSet(mixerSourceSet) {
  m_prototypeName = prototypeName;
  m_sourceSetName = sourceSetName;
  // "gmActorLightGrunt" carries the name "LightGrunt".
  constexpr std::string_view c_typePrefix = "gmActor";
  if (typeName != nullptr && std::string_view(typeName).starts_with(c_typePrefix)) m_actorName = typeName + c_typePrefix.size();
  if (anAnimationManager::FindPrototype(qorString(prototypeName)) == nullptr) return;
  m_prototypeActor = gmActorEvenSimpler::CreateAnimActor(this, false);
  // The grunt's joints: its spine is the centre and what others aim at, its head sees, its right forearm fires.
  m_centreNode = NodeIndex(m_prototypeActor, "Spine");
  m_targetNode = m_centreNode;
  m_sensorNode = NodeIndex(m_prototypeActor, "Head");
  m_fireNode = NodeIndex(m_prototypeActor, "RightForearm");
  m_prototypeMixer = new gmAnimationMixer;
  m_prototypeMixer->Startup(m_prototypeActor, mixerSourceSet, nullptr);
  m_prototypeMixer->SetupAnimations(animTable, animCount, nullptr);
  m_mixerTemplate = m_prototypeMixer->CreateTemplate();
}

void gmActorTypeStaticData::SetNodes(const char* centre, const char* fire, const char* sensor) {
  if (m_prototypeActor == nullptr) return;
  m_centreNode = NodeIndex(m_prototypeActor, centre);
  m_targetNode = m_centreNode;
  m_fireNode = NodeIndex(m_prototypeActor, fire);
  m_sensorNode = NodeIndex(m_prototypeActor, sensor);
}

gmActorTypeStaticData::~gmActorTypeStaticData() {
  // The template first, while the prototype mixer it was taken from still lives.
  delete m_mixerTemplate;
  m_mixerTemplate = nullptr;
  delete m_prototypeMixer;
  if (m_prototypeActor != nullptr) gmAnimationManager::DestroyActor(m_prototypeActor);
}
