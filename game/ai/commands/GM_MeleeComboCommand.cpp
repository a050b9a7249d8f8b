/*
 * Reports a combo's start to the base with its number.
 */
#include "game/ai/commands/GM_MeleeComboCommand.h"

#include <string>
void gmMeleeComboCommand::Start(int combo) {
  Started("Start " + std::to_string(combo));
}
