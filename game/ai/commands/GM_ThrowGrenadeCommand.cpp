#include "game/ai/commands/GM_ThrowGrenadeCommand.h"

#include <string>
void gmThrowGrenadeCommand::Start(gmPositionable*) {
  Started("Start");
}
