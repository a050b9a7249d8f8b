/*
 * Drives the creature message manager through both of its routes. An immediate send calls the
 * recipient's HandleMessage at once, while a delayed one takes a record from a fixed supply and
 * waits until Update finds it due by the game clock. What arrives is a handle into a ring of
 * recent messages, so the contents can be read only until the slot is used again. The fixture
 * starts the manager before each test and creates a clock, which the tests move forward before
 * calling Update.
 */
#include "game/ai/creature/GM_CreatureMessageManager.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/flow/executor/GM_GameTime.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/ai/TS_AICreature.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Type = gmCreatureMessage::Type;

// An active creature that keeps the handles it is given.
class Listener : public gmCreatureBase {
 public:
  // Generation 0 means never generated and blocks queueing, so the default is 1; a delayed message
  // is later checked against the generation it was queued for.
  explicit Listener(std::uint32_t generation = 1) : gmCreatureBase(nullptr, 0x2) {
    SetStatus(Status_Active);
    SetUniqueGenerationID(generation);
  }
  void HandleMessage(const gmCreatureMessageHandle& handle) override { handles.push_back(handle); }
  // Reads through the handles at the time of the call, so a message whose ring slot has been taken
  // since comes out as MSG_NONE.
  std::vector<Type> Types() const {
    std::vector<Type> types;
    for (const gmCreatureMessageHandle& h : handles) {
      gmCreatureMessage m;
      h.GetMessage(m);
      types.push_back(m.type);
    }
    return types;
  }
  std::vector<gmCreatureMessageHandle> handles;
};

class CreatureMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    gmCreatureMessageManager::Startup();
    m_time = std::make_unique<gmGameTime>();
  }
  void TearDown() override {
    gmCreatureMessageManager::Shutdown();
    m_time.reset();
  }
  // The game clock moves on to `time` (seconds).
  void At(float time) {
    // The argument is an absolute time, so the tick length is the gap from the present reading:
    // At(0.25f) followed by At(1.0f) sets 0.75. Tests pass rising times.
    m_time->SetTickDuration(time - m_time->Get(0.0f));
    m_time->Tick();
    m_time->Tick();
  }

  std::unique_ptr<gmGameTime> m_time;
};

TEST_F(CreatureMessages, ADelayOfZeroOrLessSendsAtOnce) {
  for (float delay : {0.0f, -1.0f, -0.001f}) {
    Listener listener;
    gmCreatureMessageManager::SendDelayedMessage(delay, &listener, gmCreatureMessage::MSG_IMPACT, nullptr);
    EXPECT_EQ(listener.Types(), std::vector<Type>{gmCreatureMessage::MSG_IMPACT}) << delay;
    EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 0) << delay;
  }
}

TEST_F(CreatureMessages, ADelayedMessageArrivesWhenDueInQueueOrder) {
  Listener listener;
  Listener other;
  gmCreatureMessageManager::SendDelayedMessage(1.0f, &listener, gmCreatureMessage::MSG_GATHER, &other);
  gmCreatureMessageManager::SendDelayedMessage(0.5f, &listener, gmCreatureMessage::MSG_IMPACT, nullptr);
  gmCreatureMessageManager::SendDelayedMessage(2.0f, &listener, gmCreatureMessage::MSG_FOLLOW_ME, nullptr);
  At(0.25f);
  // Nothing is due at 0.25, as the earliest message waits for 0.5.
  gmCreatureMessageManager::Update();
  EXPECT_TRUE(listener.handles.empty());
  At(1.0f);
  // The 0.5 and 1.0 messages are both due, the 1.0 one exactly on its time; it was queued first
  // and is delivered first although it falls due later, and the 2.0 message stays pending.
  gmCreatureMessageManager::Update();
  EXPECT_EQ(listener.Types(), (std::vector<Type>{gmCreatureMessage::MSG_GATHER, gmCreatureMessage::MSG_IMPACT}))
      << "both due: in the order queued";
  gmCreatureMessage first;
  listener.handles[0].GetMessage(first);
  EXPECT_EQ(first.sender, &other);
  EXPECT_FLOAT_EQ(first.time, 1.0f) << "the time it was due";
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 1);
  EXPECT_EQ(gmCreatureMessageManager::GetMessageCountPerFrame(), 2);
}

TEST_F(CreatureMessages, ARepeatedMessageQueuesOnceAndASecondSightingNever) {
  Listener listener;
  Listener a;
  Listener b;
  struct Send {
    Type type;
    Listener* sender;
  };
  const Send sends[] = {
      {gmCreatureMessage::MSG_GATHER, &a},         {gmCreatureMessage::MSG_GATHER, &a},
      {gmCreatureMessage::MSG_GATHER, &b},         {gmCreatureMessage::MSG_PLAYER_SPOTTED, &a},
      {gmCreatureMessage::MSG_PLAYER_SPOTTED, &b}, {gmCreatureMessage::MSG_PLAYER_SPOTTED, nullptr},
      {gmCreatureMessage::MSG_FOLLOW_ME, nullptr}, {gmCreatureMessage::MSG_FOLLOW_ME, nullptr},
  };
  // A waiting message is matched on recipient, type and sender, so the second gather from a and
  // the second follow are left out. For a sighting the sender is ignored, which leaves one of
  // three: 8 sends make 4 records.
  for (const Send& s : sends) gmCreatureMessageManager::SendDelayedMessage(1.0f, &listener, s.type, s.sender);
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 4) << "gather from a, gather from b, one sighting, follow";
  EXPECT_EQ(gmCreatureMessageManager::GetFreeRecordCount(), gmCreatureMessageManager::c_delayedRecords - 4);
  Listener someoneElse;
  gmCreatureMessageManager::SendDelayedMessage(1.0f, &someoneElse, gmCreatureMessage::MSG_PLAYER_SPOTTED, &a);
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 5) << "another recipient's sighting is its own";
}

TEST_F(CreatureMessages, AHandleReadsEmptyOnceItsSlotIsUsedAgainEvenWithTheSameSerial) {
  Listener listener;
  // Taken before the first send, so that restoring it later makes the manager draw the first
  // message's serial once more.
  const std::uint32_t seed = gmSoundRandom::OwnSeed();
  gmCreatureMessageManager::SendMessage(&listener, gmCreatureMessage::MSG_BOSS_HIT, nullptr);
  const gmCreatureMessageHandle kept = listener.handles.front();
  for (int i = 0; i < gmCreatureMessageManager::c_ringSize - 1; ++i)
    gmCreatureMessageManager::SendMessage(&listener, gmCreatureMessage::MSG_IMPACT, nullptr);
  gmCreatureMessage message;
  kept.GetMessage(message);
  EXPECT_EQ(message.type, gmCreatureMessage::MSG_BOSS_HIT) << "99 further sends leave it";
  // The hundredth further send draws the same serial again and lands in the kept handle's slot.
  gmSoundRandom::OwnSeed() = seed;
  // Serial and slot now both match the kept handle, so comparing serials alone would hand back the
  // new MSG_IMPACT as if it were the old message.
  gmCreatureMessageManager::SendMessage(&listener, gmCreatureMessage::MSG_IMPACT, nullptr);
  kept.GetMessage(message);
  // A stale read overwrites the output, so nothing of the MSG_BOSS_HIT read earlier is left in
  // these fields.
  EXPECT_EQ(message.type, gmCreatureMessage::MSG_NONE);
  EXPECT_EQ(message.sender, nullptr);
  EXPECT_EQ(message.time, 0.0f);
  EXPECT_EQ(message.serial, 0u);
  gmCreatureMessageHandle none;
  none.GetMessage(message);
  EXPECT_EQ(message.type, gmCreatureMessage::MSG_NONE) << "a handle never given";
}

TEST_F(CreatureMessages, ADueMessageIsDroppedForAGoneOrRegeneratedRecipient) {
  struct Case {
    const char* what;
    std::uint32_t status;
    std::uint32_t generationAfter;
    bool arrives;
  };
  const Case cases[] = {
      {"active", gmCreatureBase::Status_Active, 1, true},
      {"suspended", gmCreatureBase::Status_Suspended, 1, true},
      {"dead", gmCreatureBase::Status_Dead, 1, false},
      {"uninitialised", gmCreatureBase::Status_Uninitialised, 1, false},
      {"spawned again", gmCreatureBase::Status_Active, 2, false},
  };
  float now = 0.0f;
  for (const Case& c : cases) {
    Listener listener(1);
    gmCreatureMessageManager::SendDelayedMessage(0.5f, &listener, gmCreatureMessage::MSG_COVER_TIMER, nullptr);
    // Status and generation change only after queueing, so it is the check at delivery that
    // decides. Active and suspended recipients pass; a generation gone from 1 to 2 means the
    // creature was spawned again and the message belonged to its predecessor.
    listener.SetStatus(c.status);
    listener.SetUniqueGenerationID(c.generationAfter);
    // The clock is shared by the cases, so each one moves it on by 1.0, past its own delay of 0.5.
    now += 1.0f;
    At(now);
    gmCreatureMessageManager::Update();
    EXPECT_EQ(listener.handles.size(), c.arrives ? 1u : 0u) << c.what;
    EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 0) << c.what << ": the record is back either way";
  }
  Listener never(0);
  gmCreatureMessageManager::SendDelayedMessage(0.5f, &never, gmCreatureMessage::MSG_COVER_TIMER, nullptr);
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 0) << "never generated: not queued";
}

TEST_F(CreatureMessages, AScriptedAICreatureHearsNothing) {
  tsAI::Thinker scripted;
  scripted.SetStatus(gmCreatureBase::Status_Active);
  scripted.SetUniqueGenerationID(3);
  scripted.SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  gmCreatureMessageManager::SendMessage(&scripted, gmCreatureMessage::MSG_GATHER, nullptr);
  gmCreatureMessageManager::SendDelayedMessage(0.5f, &scripted, gmCreatureMessage::MSG_IMPACT, nullptr);
  At(1.0f);
  gmCreatureMessageManager::Update();
  EXPECT_FALSE(scripted.GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_GATHER, false));
  EXPECT_FALSE(scripted.GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false));
  // With the flag cleared the same send is heard, which shows that the flag alone was holding
  // messages off.
  scripted.ClearStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  gmCreatureMessageManager::SendMessage(&scripted, gmCreatureMessage::MSG_GATHER, nullptr);
  EXPECT_TRUE(scripted.GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_GATHER, false));
}

TEST_F(CreatureMessages, AScriptedStateAtDeliveryDropsAQueuedMessage) {
  tsAI::Thinker creature;
  creature.SetStatus(gmCreatureBase::Status_Active);
  creature.SetUniqueGenerationID(3);
  gmCreatureMessageManager::SendDelayedMessage(0.5f, &creature, gmCreatureMessage::MSG_IMPACT, nullptr);
  creature.SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  At(1.0f);
  gmCreatureMessageManager::Update();
  creature.ClearStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  EXPECT_FALSE(creature.GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false));
  // Zero pending shows that the message was discarded rather than held until the scripted state
  // ends.
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 0);
}

TEST_F(CreatureMessages, WhenTheRecordsRunOutTheNewMessageIsDropped) {
  std::vector<std::unique_ptr<Listener>> listeners;
  testing::internal::CaptureStderr();
  // Runs 252 times for 250 records, so two sends find none free. Each has its own listener, since
  // repeats to one recipient would be merged and use a single record.
  for (int i = 0; i <= gmCreatureMessageManager::c_delayedRecords + 1; ++i) {
    listeners.push_back(std::make_unique<Listener>());
    gmCreatureMessageManager::SendDelayedMessage(1.0f, listeners.back().get(), gmCreatureMessage::MSG_GATHER, nullptr);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gmCreatureMessageManager: all 250 delayed-message records are waiting; message of type 8 dropped\n")
      << "one line, however many are dropped";
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), gmCreatureMessageManager::c_delayedRecords);
  EXPECT_EQ(gmCreatureMessageManager::GetFreeRecordCount(), 0);
  At(2.0f);
  gmCreatureMessageManager::Update();
  EXPECT_TRUE(listeners.back()->handles.empty()) << "the last two were dropped";
  EXPECT_EQ(listeners.front()->handles.size(), 1u);
  EXPECT_EQ(gmCreatureMessageManager::GetFreeRecordCount(), gmCreatureMessageManager::c_delayedRecords);
}

TEST_F(CreatureMessages, ClearingACreaturesMessagesTakesThoseToAndFromIt) {
  Listener a;
  Listener b;
  Listener c;
  gmCreatureMessageManager::SendDelayedMessage(1.0f, &a, gmCreatureMessage::MSG_GATHER, &b);
  gmCreatureMessageManager::SendDelayedMessage(1.0f, &b, gmCreatureMessage::MSG_GATHER, &c);
  gmCreatureMessageManager::SendDelayedMessage(1.0f, &c, gmCreatureMessage::MSG_GATHER, &a);
  // b sends the first message and receives the second, so both go; only the one from a to c has no
  // part in b and stays.
  gmCreatureMessageManager::ClearPendingMessages(&b);
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 1);
  At(2.0f);
  gmCreatureMessageManager::Update();
  EXPECT_EQ(c.handles.size(), 1u);
  EXPECT_TRUE(a.handles.empty());
  EXPECT_TRUE(b.handles.empty());
}

TEST_F(CreatureMessages, WithoutStartupMessagesStillGoAtOnceAndNoneWait) {
  gmCreatureMessageManager::Shutdown();
  Listener listener;
  // An immediate send needs no waiting record, so it works without Startup; the delayed one has
  // nowhere to wait and is dropped, and a null recipient is ignored.
  gmCreatureMessageManager::SendMessage(&listener, gmCreatureMessage::MSG_ACTIVATE, nullptr);
  gmCreatureMessageManager::SendDelayedMessage(1.0f, &listener, gmCreatureMessage::MSG_GATHER, nullptr);
  gmCreatureMessageManager::SendMessage(nullptr, gmCreatureMessage::MSG_ACTIVATE, nullptr);
  gmCreatureMessageManager::Update();
  EXPECT_EQ(listener.Types(), std::vector<Type>{gmCreatureMessage::MSG_ACTIVATE});
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 0);
}

}  // namespace
