/*
 * Plays a single clip for one pass and then ends itself. StartCommand refuses while a pass is
 * running, Update watches for the end, and SnapStop serves both as that end and as an early stop.
 */
#include "game/ai/commands/GM_FirstClipCommand.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"

bool gmFirstClipCommand::StartCommand() {
  if (m_active) return false;
  m_active = true;
  m_elapsed = 0.0f;
  // Counts accepted starts only, as refused ones have already returned.
  ++m_starts;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_anim >= 0)
    mixer->StartAnim(m_anim, c_defaultStartAnimDesc);
  const gmCreatureBase* creature = GetActor()->GetCreature();
  const int id = gmCreatureBase::ObjectIdOf(creature);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: %d plays %d\n", m_name, id, m_anim));
  return gmCommandBase::StartCommand();
}

void gmFirstClipCommand::Update(float dt) {
  if (!m_active) return;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  // Added before the test, so a repeating clip of 1.5 seconds ends on the update that brings the
  // total to 1.5. Without a mixer or clip the command ends on its first update.
  m_elapsed += dt;
  // One pass of the clip, also of one that repeats.
  if (mixer == nullptr || m_anim < 0 || mixer->FinishesWithinTime(m_anim, dt) || m_elapsed >= mixer->GetLength(m_anim))
    SnapStop();
}

void gmFirstClipCommand::SnapStop() {
  if (!m_active) return;
  m_active = false;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_anim >= 0) mixer->StopAnim(m_anim);
}
