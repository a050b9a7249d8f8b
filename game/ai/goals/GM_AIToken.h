// One token of the general AI token pool: its state, the creature holding it, the next token of its free
// list and the time it has left.
#pragma once

class gmCreatureBase;

struct gmAIToken {
  int state = 0;
  gmCreatureBase* holder = nullptr;
  gmAIToken* next = nullptr;
  float time = 0.0f;
};
