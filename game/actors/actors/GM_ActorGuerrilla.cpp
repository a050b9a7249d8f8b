/*
 * Gives the guerrilla its shared data and adds its melee commands to the grunt's body.
 * StaticStartup should run before a guerrilla is constructed, because the constructor hands
 * s_staticData to the base. Startup then builds the commands, and the getters hand them out.
 */
#include "game/actors/actors/GM_ActorGuerrilla.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_GuerrillaMeleeUp.h"
#include "game/ai/commands/GM_MeleeGrabAndSlamCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/ai/commands/GM_SimpleAnim.h"

gmActorTypeStaticData* gmActorGuerrilla::s_staticData = nullptr;

void gmActorGuerrilla::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorGuerrilla");
}

void gmActorGuerrilla::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorGuerrilla::Startup() {
  gmActorGruntForm::Startup();
  m_meleeUp = new gmGuerrillaMeleeUp(this);
  m_meleeUp->SetRunTime(c_punchTime);
  AddCommand(m_meleeUp);
  // Until its own moves come, each of its strikes is the body's punch on "wave" (with a mixer only).
  if (GetMixer() != nullptr) {
    // Taken by reference, so each new punch lands in its slot of m_punches; without a mixer the
    // slots stay null.
    for (gmPunchCommand*& punch : m_punches) {
      punch = MakePunch(*this);
      AddCommand(punch);
    }
  }
  m_grabAndSlam = new gmMeleeGrabAndSlamCommand(this);
  m_grabAndSlam->SetRunTime(c_punchTime);
  AddCommand(m_grabAndSlam);
  if (GetMixer() != nullptr) {
    // The command gets a pointer to this member, so the animation is chosen before the command is
    // made.
    m_simpleAnimData.anim = Anim_Alert;
    m_simpleAnim = new gmSimpleAnim(this, &m_simpleAnimData);
    AddCommand(m_simpleAnim);
  }
}

gmPunchCommand* gmActorGuerrilla::GetGuerrillaPunchCommand(int index) const {
  return index >= 0 && index < c_punchCount ? m_punches[index] : nullptr;
}
