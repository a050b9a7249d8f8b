#include "game/ai/commands/GM_GuerrillaLeapingMove.h"

void gmGuerrillaLeapingMove::Start(const mlVector3D&, bool left) {
  Started(left ? "Start left" : "Start right");
}
