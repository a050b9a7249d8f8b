/*
 * Gives an actor a model, a mixer and an idle command at startup, or only a bare node when the
 * prototype is missing. Each initialisation then places the model, hangs it in the scene tree and
 * starts idle; uninitialising stops the commands and takes the model out of the tree. The model
 * and commands outlive that cycle, so one actor can serve one creature after another.
 */
#include "game/actors/GM_ActorGruntForm.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceSet.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_ActorIdleCommand.h"
#include "game/actors/GM_ActorTypeStaticData.h"
#include "game/actors/GM_AnimationMixer.h"
#include "game/flow/GM_ManagedNodeType.h"
#include "game/flow/GM_SceneTreeManager.h"

// Rows follow enum Anim, so a row's number is the index given to the mixer: gmActorIdleCommand
// starts row 0, "IDLE".
const gmAnimData gmActorGruntForm::c_animTable[Anim_Count] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},
    {"WALK", anAnimationPlaybackType_Loop, 2},
    {"DIE", anAnimationPlaybackType_Hold, 2},
};

gmActorGruntForm::gmActorGruntForm(const gmActorTypeStaticData* staticData) : m_staticData(staticData) {}

gmActorTypeStaticData* gmActorGruntForm::MakeStaticData(const char* typeName) {
  return new gmActorTypeStaticData(typeName, c_prototypeName, c_sourceSetName);
}

void gmActorGruntForm::Startup() {
  gmActorSimple::Startup();
  // Must come before the idle command is made, since that command takes the value m_mixer has at
  // that moment.
  BuildBody();
  m_idle = new gmActorIdleCommand(m_mixer);
  AddCommand(m_idle);
}

void gmActorGruntForm::BuildBody() {
  if (m_staticData == nullptr || m_staticData->GetPrototypeActor() == nullptr) {
    // Without the model a bare node still keeps the body's place.
    const int saved = g_quillon_animationControllerArraySize;
    // The array size is a global read by others too, so it is lowered to 1 only around this
    // construction and then put back.
    g_quillon_animationControllerArraySize = 1;
    SetAnimationActor(new anAnimationActor());
    g_quillon_animationControllerArraySize = saved;
    return;
  }
  const gmAnimationMixer_Template* t = m_staticData->GetMixerTemplate();
  anAnimationActor* actor = anAnimationManager::CreateActorInstance(qorString(c_prototypeName), qorEmptyString);
  // Leaves m_mixer null; Startup still makes the idle command, which then plays nothing.
  if (actor == nullptr) return;
  SetAnimationActor(actor);
  // Built from the template, the mixer finds the source set's controllers already on the actor, in the
  // prototype's order.
  if (anAnimationSourceSet* set =
          anAnimationManager::FindSourceSet(qorString((std::string("AnimSourceSet_") + c_sourceSetName).c_str())))
    actor->RegisterAnimation(set);
  m_mixer = new gmAnimationMixer;
  m_mixer->Startup(actor, c_sourceSetName, t);
  m_mixer->SetupAnimations(c_animTable, Anim_Count, t);
}

gmCommandBase* gmActorGruntForm::GetIdleCommand() {
  return m_idle;
}

void gmActorGruntForm::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  if (anAnimationActor* actor = GetAnimationActor()) {
    actor->SetLocalToParentTransform(mlTransform(orientation, position, 1.0f));
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
      tree->AttachNode(actor, gmManagedNodeType_Creature);
  }
  // The base's DoInitialise ends by stopping every command, so idle has to start after it.
  if (m_idle != nullptr) {
    m_idle->StartCommand();
    SetActiveCommand(m_idle);
  }
}

void gmActorGruntForm::DoUninitialise() {
  gmActorSimple::DoUninitialise();
  // Stopping the commands does not clear the active one; without this, Update would go on running
  // it.
  SetActiveCommand(nullptr);
  if (anAnimationActor* actor = GetAnimationActor()) actor->SetParent(nullptr, 0);
}
