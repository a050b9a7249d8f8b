// The linked-creature trigger's tuning, filled by the actor that makes the command.
#pragma once

struct gmTriggerLinkedCreaturesData {
  // Played while the command runs; -1: none.
  int animation = -1;
  // Seconds the command stays active from its start; 0 or less: until another command replaces it.
  float duration = 0.0f;
};
