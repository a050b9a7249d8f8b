/*
 * Reports each start to the recording base under the name "Start".
 */
#include "game/ai/commands/GM_DropFromSkyCommand.h"

#include <string>
void gmDropFromSkyCommand::Start() {
  Started("Start");
}
