#include "game/ai/commands/GM_MeleeGrabAndSlamCommand.h"

void gmMeleeGrabAndSlamCommand::Start(gmActorBase* victim) {
  m_victim = victim;
  Started(victim != nullptr ? "Start" : "Start without victim");
}
