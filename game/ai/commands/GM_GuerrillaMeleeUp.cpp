#include "game/ai/commands/GM_GuerrillaMeleeUp.h"

void gmGuerrillaMeleeUp::Start() {
  Started("Start");
}
