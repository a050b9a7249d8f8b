/*
 * Hands a message straight to its receiver inside the SendMessage call, so the receiver's handler
 * has finished when the sender goes on; the started flag is only recorded and does not hold
 * messages back.
 */
#include "game/actors/GM_CreatureMessageManager.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureMessageHandle.h"

bool gmCreatureMessageManager::s_started = false;

void gmCreatureMessageManager::Startup() {
  s_started = true;
}

void gmCreatureMessageManager::Shutdown() {
  s_started = false;
}

void gmCreatureMessageManager::SendMessage(gmCreatureBase* receiver, gmCreatureMessage::Type type,
                                           gmCreatureBase* sender) {
  if (receiver == nullptr) return;
  gmCreatureMessage message;
  message.type = type;
  message.sender = sender;
  receiver->HandleMessage(gmCreatureMessageHandle(message));
}
