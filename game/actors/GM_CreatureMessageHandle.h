// What a creature's message handler is given: the message is read through it.
#pragma once
#include "game/actors/GM_CreatureMessage.h"

class gmCreatureMessageHandle {
 public:
  explicit gmCreatureMessageHandle(const gmCreatureMessage& message) : m_message(message) {}
  void GetMessage(gmCreatureMessage& out) const { out = m_message; }

 private:
  gmCreatureMessage m_message;
};
