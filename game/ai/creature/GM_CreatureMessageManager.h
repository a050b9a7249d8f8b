// Carries messages between creatures: at once, after a delay of game time, or to every creature of chosen
// types within a radius. Delivered messages take the next slot of a ring of 100 and reach the recipient's
// HandleMessage as a handle; delayed ones wait in one of 250 records made at start-up. Messages to scripted
// AI creatures, and delayed ones to creatures that are gone or were generated again, are dropped.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_CreatureMessage.h"

#include <cstdint>

class gmCreatureBase;

class gmCreatureMessageManager {
 public:
  enum BroadCastType : int {
    BROADCAST_IMMEDIATE = 0,
    BROADCAST_RANDOM_DELAY = 1,
    BROADCAST_DISTANCE_DELAY = 2,
  };
  static constexpr int c_ringSize = 100;
  static constexpr int c_delayedRecords = 250;
  // The voice lines of messages and goals.
  static constexpr int c_voicePriority = 5;

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_started; }
  // Delivers the delayed messages that are due, in the order they were queued.
  static void Update();

  // Delivers at once; a null recipient gets nothing.
  static void SendMessage(gmCreatureBase* recipient, gmCreatureMessage::Type type, gmCreatureBase* sender);
  // Queues the message for `delay` seconds of game time (at once when the delay is 0 or less).
  static void SendDelayedMessage(float delay, gmCreatureBase* recipient, gmCreatureMessage::Type type,
                                 gmCreatureBase* sender);
  // A record for the same recipient, type and sender is already waiting (for MSG_PLAYER_SPOTTED, any record
  // of that type for the recipient).
  static bool CanDelayedMessageBeIgnored(const gmCreatureBase* recipient, gmCreatureMessage::Type type,
                                         const gmCreatureBase* sender);
  // To every active or suspended creature of the types, other than the sender, closer than `radius`.
  static void BroadCastMessage(gmCreatureMessage::Type type, float radius, const mlVector3D& position,
                               gmCreatureBase* sender, std::uint64_t creatureTypeMask, BroadCastType how,
                               float maxDelay);
  static void BroadCastMessage(gmCreatureMessage::Type type, float radius, gmCreatureBase* sender,
                               std::uint64_t creatureTypeMask, BroadCastType how, float maxDelay);
  // Takes back every waiting record to or from the creature.
  static void ClearPendingMessages(const gmCreatureBase* creature);

  // How often the ring slot has been used (handles compare it).
  static std::uint32_t GetSlotUseCount(const gmCreatureMessage* slot);
  static int GetPendingCount();
  static int GetFreeRecordCount();
  static int GetMessageCountPerFrame() { return s_messageCountPerFrame; }
  // Plays a creature's voice line at the position; id 0 (or no one-shot player) says nothing.
  static void PlayVoiceLine(int soundID, const mlVector3D& position);

 private:
  static void Deliver(gmCreatureBase* recipient, const gmCreatureMessage& message);
  static void SayLine(const gmCreatureBase* sender, gmCreatureMessage::Type type);

  static bool s_started;
  static int s_nextMessageIndex;
  static int s_messageCountPerFrame;
};
