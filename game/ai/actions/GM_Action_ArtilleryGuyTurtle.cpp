/*
 * Plays the shell pose and switches the shield to match. The actor's start description decides the
 * direction: reverse means opening. Update starts the pose and the shield together, then waits for
 * the pose to run out; m_playedOut tells Release whether the pose ended by itself or was cut
 * short. The actor is looked up once, in GetAction, and kept.
 */
#include "game/ai/actions/GM_Action_ArtilleryGuyTurtle.h"

#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"

gmActorArtilleryGuy* gmAction_ArtilleryGuyTurtle::ActorOf(gmCreatureAI* creature) {
  return creature != nullptr ? dynamic_cast<gmActorArtilleryGuy*>(creature->GetActor()) : nullptr;
}

gmAction_ArtilleryGuyTurtle* gmAction_ArtilleryGuyTurtle::GetAction(gmCreatureAI* creature, int anim) {
  gmAction_ArtilleryGuyTurtle* action = s_pool.GetObject();
  action->m_state = State_Start;
  action->m_anim = anim;
  action->m_actor = ActorOf(creature);
  action->m_playedOut = false;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_ArtilleryGuyTurtle::Clone(gmCreatureAI* creature) {
  gmAction_ArtilleryGuyTurtle* copy = GetAction(creature, m_anim);
  copy->m_flags = c_flagClone;
  return copy;
}

void gmAction_ArtilleryGuyTurtle::Update(float dt) {
  // Asks for both the actor kept since GetAction and the owner's present one, so a creature that
  // has lost its body starts nothing.
  const bool hasActor = m_actor != nullptr && GetActor() != nullptr;
  // A body without its figure has no mixer: its shield still follows the shell.
  gmAnimationMixer* mixer = hasActor ? m_actor->GetMixer() : nullptr;
  switch (m_state) {
    case State_Start:
      if (hasActor) {
        const gmStartAnimDesc& desc = m_actor->GetTortoiseStartDesc();
        if (mixer != nullptr) {
          mixer->StartAnim(m_anim, desc);
          mixer->SetPercent(m_anim, desc.reverse ? 1.0f : 0.0f);
          mixer->SetPlaybackType(m_anim, desc.reverse ? anAnimationPlaybackType_Once : anAnimationPlaybackType_Hold);
        }
        if (desc.reverse)
          m_actor->EndShield();
        else
          m_actor->StartShield();
        const gmInitialCreatureData* data = m_owner != nullptr ? m_owner->GetInitialData() : nullptr;
        // The mixer is asked for direction, fraction and playback type only while it plays the
        // pose; otherwise the line shows forwards, 0.00 and -1.
        const bool playing = mixer != nullptr && mixer->IsPlaying(m_anim);
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmAction_ArtilleryGuyTurtle: %d shell %s, pose %d %s %s from %.2f, playback %d, shield %s\n",
            data != nullptr ? data->GetObjectID() : -1, desc.reverse ? "opening" : "closing", m_anim,
            playing ? "playing" : "not playing", playing && mixer->GetPlayReverse(m_anim) ? "backwards" : "forwards",
            static_cast<double>(playing ? mixer->GetPercent(m_anim) : 0.0f), playing ? mixer->GetPlaybackType(m_anim) : -1,
            m_actor->IsShieldOn() ? "on" : "off"));
      }
      m_state = State_Playing;
      break;
    case State_Playing:
      // Looks one step ahead: with 0.02 seconds of the pose left and a dt of 0.03 the action ends
      // now, not an update later. Without a mixer there is nothing to wait for and it ends here
      // too.
      if (mixer != nullptr && !mixer->FinishesWithinTime(m_anim, dt)) return;
      // Played out: a closed shell holds its last frame after the action.
      m_playedOut = true;
      // Must come after m_playedOut is set: finishing gives the action back through Release, which
      // would otherwise stop the pose and lose the closed shell's held frame.
      Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_ArtilleryGuyTurtle::Release() {
  // Taken from the plan before its pose has played out: the pose stops with it.
  if (m_actor != nullptr && !m_playedOut)
    if (gmAnimationMixer* mixer = m_actor->GetMixer(); mixer != nullptr && mixer->IsPlaying(m_anim)) mixer->StopAnim(m_anim);
  s_pool.ReturnObject(this);
}
