/*
 * Copies the ring slot's message out if serial and use count still match, and otherwise an empty
 * one.
 */
#include "game/ai/creature/GM_CreatureMessageHandle.h"

#include "game/ai/creature/GM_CreatureMessageManager.h"

void gmCreatureMessageHandle::GetMessage(gmCreatureMessage& out) const {
  if (m_slot != nullptr && m_slot->serial == m_serial &&
      gmCreatureMessageManager::GetSlotUseCount(m_slot) == m_useCount) {
    out = *m_slot;
    return;
  }
  out = gmCreatureMessage();
}
