// What a recipient of a creature message gets: the message's slot in the manager's ring, the serial the
// message had when it was sent and how many times the slot had been used then. Once the slot has been used
// again the handle reads an empty message, even when the new message drew the same serial.
#pragma once
#include "game/ai/creature/GM_CreatureMessage.h"

#include <cstdint>

class gmCreatureMessageHandle {
 public:
  gmCreatureMessageHandle() = default;
  gmCreatureMessageHandle(const gmCreatureMessage* slot, std::uint32_t serial, std::uint32_t useCount)
      : m_slot(slot), m_serial(serial), m_useCount(useCount) {}

  // The message while the slot still holds it; an empty message (type -1, the rest zero) otherwise.
  void GetMessage(gmCreatureMessage& out) const;

 private:
  const gmCreatureMessage* m_slot = nullptr;
  std::uint32_t m_serial = 0;
  std::uint32_t m_useCount = 0;
};
