/*
 * Carries messages between creatures, at once or after a delay. An immediate message is copied
 * into the next ring slot and the recipient gets a handle to it; a delayed one waits in a record
 * until Update finds it due, then takes the same path through Deliver. The records are allocated
 * by Startup and move between a free and a pending list, so delayed messages need Startup before
 * them and regular calls of Update after. Broadcasts choose among the active creatures and send in
 * either way.
 */
#include "game/ai/creature/GM_CreatureMessageManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/flow/executor/GM_GameTime.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundRandom.h"

#include <memory>
#include <vector>

namespace gmCreatureMessageManagerImpl {
// A waiting message; generationID is the recipient's id at sending and is compared again at
// delivery.
struct DelayedRecord {
  gmCreatureBase* recipient = nullptr;
  std::uint32_t generationID = 0;
  gmCreatureMessage message;
};

gmCreatureMessage g_ring[gmCreatureMessageManager::c_ringSize];
std::uint32_t g_useCounts[gmCreatureMessageManager::c_ringSize];
std::vector<DelayedRecord*>* g_free = nullptr;
std::vector<DelayedRecord*>* g_pending = nullptr;
// Whether the records ran out during this level (one debug line a level).
bool g_exhaustedNoted = false;

float Now() {
  return gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
}

// The type mask is tested first because the static_cast holds only for AI creatures.
bool IsScriptedAI(const gmCreatureBase* c) {
  return c->IsOfCreatureType(gmCreatureAI::CREATURE_TYPE_AI_MASK) &&
         static_cast<const gmCreatureAI*>(c)->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED);
}
}  // namespace gmCreatureMessageManagerImpl

bool gmCreatureMessageManager::s_started = false;
int gmCreatureMessageManager::s_nextMessageIndex = 0;
int gmCreatureMessageManager::s_messageCountPerFrame = 0;

void gmCreatureMessageManager::Startup() {
  using namespace gmCreatureMessageManagerImpl;
  // A second Startup frees the old records before new lists replace them.
  if (s_started) Shutdown();
  for (int i = 0; i < c_ringSize; ++i) {
    g_ring[i] = gmCreatureMessage();
    g_useCounts[i] = 0;
  }
  s_nextMessageIndex = 0;
  s_messageCountPerFrame = 0;
  g_free = new std::vector<DelayedRecord*>;
  g_pending = new std::vector<DelayedRecord*>;
  g_free->reserve(c_delayedRecords);
  g_pending->reserve(c_delayedRecords);
  for (int i = 0; i < c_delayedRecords; ++i) g_free->push_back(new DelayedRecord);
  g_exhaustedNoted = false;
  s_started = true;
}

// Each record is on one of the two lists, so emptying both frees them all. The null pointers left
// behind make later delayed sends and updates do nothing.
void gmCreatureMessageManager::Shutdown() {
  using namespace gmCreatureMessageManagerImpl;
  if (g_pending != nullptr)
    for (DelayedRecord* record : *g_pending) delete record;
  if (g_free != nullptr)
    for (DelayedRecord* record : *g_free) delete record;
  delete g_pending;
  delete g_free;
  g_pending = nullptr;
  g_free = nullptr;
  s_started = false;
}

std::uint32_t gmCreatureMessageManager::GetSlotUseCount(const gmCreatureMessage* slot) {
  using namespace gmCreatureMessageManagerImpl;
  const std::ptrdiff_t index = slot - g_ring;
  if (index < 0 || index >= c_ringSize) return 0xFFFFFFFFu;
  return g_useCounts[index];
}

int gmCreatureMessageManager::GetPendingCount() {
  using namespace gmCreatureMessageManagerImpl;
  return g_pending != nullptr ? static_cast<int>(g_pending->size()) : 0;
}

int gmCreatureMessageManager::GetFreeRecordCount() {
  using namespace gmCreatureMessageManagerImpl;
  return g_free != nullptr ? static_cast<int>(g_free->size()) : 0;
}

void gmCreatureMessageManager::PlayVoiceLine(int soundID, const mlVector3D& position) {
  // A sound id of 0 means that the message has no spoken line.
  if (soundID == 0 || gmOneShotSoundPlayer::Instance() == nullptr) return;
  gmOneShotSoundPlayer::Instance()->PlayVoice(static_cast<gmSoundID>(soundID), position, true, c_voicePriority, false,
                                              false);
}

void gmCreatureMessageManager::SayLine(const gmCreatureBase* sender, gmCreatureMessage::Type type) {
  // The range test also protects the sound lookup below, which takes the type as its index.
  if (sender == nullptr || type < 0 || type >= gmCreatureMessage::c_typeCount) return;
  const gmActorBase* actor = sender->GetActor();
  const gmCreatureBaseStaticData* data = sender->StaticData();
  if (actor == nullptr || data == nullptr) return;
  PlayVoiceLine(data->GetCreatureMessageSentSoundID(type), actor->GetSensorPosition());
}

// Writes the message into the ring and hands it over. If a slot's use count goes from 4 to 5, the
// handle carries 5; once the ring comes round and makes it 6, that handle reads an empty message.
void gmCreatureMessageManager::Deliver(gmCreatureBase* recipient, const gmCreatureMessage& message) {
  using namespace gmCreatureMessageManagerImpl;
  const int index = s_nextMessageIndex;
  // Advanced before HandleMessage runs, so a recipient that answers at once writes to the next
  // slot.
  s_nextMessageIndex = (s_nextMessageIndex + 1) % c_ringSize;
  // The copy has to precede HandleMessage: Update has already freed the delayed record, and an
  // answer may reuse it.
  g_ring[index] = message;
  ++g_useCounts[index];
  recipient->HandleMessage(gmCreatureMessageHandle(&g_ring[index], message.serial, g_useCounts[index]));
  ++s_messageCountPerFrame;
}

void gmCreatureMessageManager::SendMessage(gmCreatureBase* recipient, gmCreatureMessage::Type type,
                                           gmCreatureBase* sender) {
  using namespace gmCreatureMessageManagerImpl;
  // A scripted creature receives nothing, and the sender's line is not spoken either.
  if (recipient == nullptr || IsScriptedAI(recipient)) return;
  SayLine(sender, type);
  gmCreatureMessage message;
  message.type = type;
  message.sender = sender;
  message.time = Now();
  message.serial = gmSoundRandom::Draw();
  Deliver(recipient, message);
}

// True when the same type from the same sender already waits for this recipient. For
// MSG_PLAYER_SPOTTED one waiting message is enough, whoever sent it.
bool gmCreatureMessageManager::CanDelayedMessageBeIgnored(const gmCreatureBase* recipient, gmCreatureMessage::Type type,
                                                          const gmCreatureBase* sender) {
  using namespace gmCreatureMessageManagerImpl;
  if (g_pending == nullptr) return false;
  for (const DelayedRecord* record : *g_pending) {
    if (record->recipient != recipient || record->message.type != type) continue;
    if (record->message.sender == sender || type == gmCreatureMessage::MSG_PLAYER_SPOTTED) return true;
  }
  return false;
}

void gmCreatureMessageManager::SendDelayedMessage(float delay, gmCreatureBase* recipient, gmCreatureMessage::Type type,
                                                  gmCreatureBase* sender) {
  using namespace gmCreatureMessageManagerImpl;
  // The duplicate test comes before the delay is looked at, so a message with no delay is dropped
  // too when its like is waiting.
  if (recipient == nullptr || CanDelayedMessageBeIgnored(recipient, type, sender)) return;
  if (delay <= 0.0f) {
    // SendMessage speaks the line itself, so this branch returns before the SayLine below.
    SendMessage(recipient, type, sender);
    return;
  }
  SayLine(sender, type);
  if (g_free == nullptr || g_free->empty()) {
    if (!g_exhaustedNoted) {
      g_exhaustedNoted = true;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureMessageManager: all %d delayed-message records are waiting; message of type %d dropped\n",
          c_delayedRecords, static_cast<int>(type)));
    }
    return;
  }
  // Tested before a record is taken, so that none is lost from the free list.
  if (recipient->GetUniqueGenerationID() == 0) return;
  DelayedRecord* record = g_free->back();
  g_free->pop_back();
  record->recipient = recipient;
  record->generationID = recipient->GetUniqueGenerationID();
  record->message.type = type;
  record->message.sender = sender;
  // Here the time is when the message is due: sent at 12.0 with a delay of 0.5, it holds 12.5.
  record->message.time = Now() + delay;
  record->message.serial = gmSoundRandom::Draw();
  g_pending->push_back(record);
}

void gmCreatureMessageManager::Update() {
  using namespace gmCreatureMessageManagerImpl;
  s_messageCountPerFrame = 0;
  if (g_pending == nullptr) return;
  const float now = Now();
  // Delivery may queue further records (a recipient answering at once): walk by index over what was
  // waiting when this update began.
  std::size_t i = 0;
  while (i < g_pending->size()) {
    DelayedRecord* record = (*g_pending)[i];
    // The pending list is not sorted by time, so a record not yet due is stepped over rather than
    // ending the walk.
    if (record->message.time > now) {
      ++i;
      continue;
    }
    g_pending->erase(g_pending->begin() + static_cast<std::ptrdiff_t>(i));
    // Freed before the tests below, so a message that is dropped gives its record back as well.
    g_free->push_back(record);
    gmCreatureBase* recipient = record->recipient;
    if (IsScriptedAI(recipient)) continue;
    if (!recipient->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended)) continue;
    // An id that has changed means the pointer no longer stands for the creature the message was
    // sent to.
    if (recipient->GetUniqueGenerationID() != record->generationID) continue;
    Deliver(recipient, record->message);
  }
}

// Removes the records that name the creature as recipient or as sender, so that no waiting message
// still points to it.
void gmCreatureMessageManager::ClearPendingMessages(const gmCreatureBase* creature) {
  using namespace gmCreatureMessageManagerImpl;
  if (g_pending == nullptr) return;
  for (std::size_t i = 0; i < g_pending->size();) {
    DelayedRecord* record = (*g_pending)[i];
    if (record->recipient == creature || record->message.sender == creature) {
      // The next record moves into place i, so the index advances only when nothing is erased.
      g_pending->erase(g_pending->begin() + static_cast<std::ptrdiff_t>(i));
      g_free->push_back(record);
    } else {
      ++i;
    }
  }
}

// Sends to each active creature of the given types that is strictly nearer than radius, leaving
// out the sender. Squared distances are compared, which saves the root.
void gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::Type type, float radius, const mlVector3D& position,
                                                gmCreatureBase* sender, std::uint64_t creatureTypeMask,
                                                BroadCastType how, float maxDelay) {
  const float radiusSq = radius * radius;
  for (gmCreatureBase* c = gmCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive()) {
    if (c == sender || !c->IsOfCreatureType(creatureTypeMask)) continue;
    const float d2 = (c->GetPosition() - position).MagnitudeSquared();
    if (!(d2 < radiusSq)) continue;
    if (how == BROADCAST_IMMEDIATE || maxDelay <= 0.0f) {
      SendMessage(c, type, sender);
    } else if (how == BROADCAST_RANDOM_DELAY) {
      // A random delay between 0 and maxDelay, so that the recipients do not all react together.
      const float delay = static_cast<float>(gmSoundRandom::Draw()) * maxDelay * gmSoundRandom::kReciprocalMax;
      SendDelayedMessage(delay, c, type, sender);
    } else if (how == BROADCAST_DISTANCE_DELAY) {
      // The delay grows with the square of the distance: with radius 1000 and maxDelay 2, a
      // creature 500 away hears after 0.5. The radius test above ensures that radiusSq is above
      // zero here.
      SendDelayedMessage(maxDelay * d2 / radiusSq, c, type, sender);
    } else {
      SendMessage(c, type, sender);
    }
  }
}

void gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::Type type, float radius, gmCreatureBase* sender,
                                                std::uint64_t creatureTypeMask, BroadCastType how, float maxDelay) {
  // The sender's position is the centre, so sender must not be null in this form.
  BroadCastMessage(type, radius, sender->GetPosition(), sender, creatureTypeMask, how, maxDelay);
}
