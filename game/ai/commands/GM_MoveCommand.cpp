#include "game/ai/commands/GM_MoveCommand.h"

void gmMoveCommand::Start(utPathResult* path, gmPositionable*) {
  Start(path);
}
