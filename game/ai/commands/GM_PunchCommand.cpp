/*
 * Notes every punch start, then plays the animation if one is set; the default of -1 plays
 * nothing.
 */
#include "game/ai/commands/GM_PunchCommand.h"

#include <string>
#include "game/actors/actors/GM_ActorSimple.h"

void gmPunchCommand::Start() {
  Started("Start");
  if (m_anim >= 0 && GetActor() != nullptr) GetActor()->StartAnim(m_anim, 1.0f, false);
}
