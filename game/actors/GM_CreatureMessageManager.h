// Carries messages between creatures. Messages are delivered at once to the receiver's HandleMessage, so
// nothing is ever pending; Update and ClearPendingMessages have nothing to do.
#pragma once
#include "game/actors/GM_CreatureMessage.h"

class gmCreatureBase;

class gmCreatureMessageManager {
 public:
  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_started; }
  static void Update() {}
  // Delivers at once; a null receiver gets nothing.
  static void SendMessage(gmCreatureBase* receiver, gmCreatureMessage::Type type, gmCreatureBase* sender);
  static void ClearPendingMessages(gmCreatureBase*) {}

 private:
  static bool s_started;
};
