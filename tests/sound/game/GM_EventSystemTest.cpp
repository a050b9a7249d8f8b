/*
 * Checks the event store from outside: names become events, callbacks wait on them, and a trigger
 * calls the waiters in a set order. The fixture starts the store before each test and shuts it
 * down afterwards, so events and wait entries do not carry over. Listeners bind a callback to a
 * name, start waiting and write their own names to the fixture's shared log when fired, which
 * makes the log's order the order of the calls. Several tests also count the free wait entries, so
 * that an entry lost or returned twice shows up.
 */
#include "sound/game/GM_EventSystem.h"

#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A receiver that writes its name into a shared log when its event fires, and may act on the store then.
struct Listener {
  explicit Listener(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  // The callback is given this listener's address to call back on, so a bound listener must stay
  // where it is in memory.
  void Bind(const char* event) { callback.Initialise(event, this, &Listener::Fired); }
  void Fired(gmEvent*) {
    log->push_back(name);
    if (onFire) onFire();
  }
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> onFire;
  // Declared last and so destroyed first, while the members that Fired uses still exist.
  gmEventCallback<Listener> callback;
};

class EventSystem : public ::testing::Test {
 protected:
  void SetUp() override { gmEventSystem::Startup(); }
  // Runs once the test body's own listeners are gone, so their callbacks are destroyed while the
  // store is still up.
  void TearDown() override { gmEventSystem::Shutdown(); }
  std::vector<std::string> log;
};

TEST_F(EventSystem, NamesRegisterOnceAndDifferByCase) {
  gmEvent* open = gmEventSystem::RegisterEvent("OpenDoor");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(gmEventSystem::RegisterEvent("OpenDoor"), open);
  EXPECT_NE(gmEventSystem::RegisterEvent("opendoor"), open);
  EXPECT_EQ(open->GetState(), gmEvent::State_Registered);
  EXPECT_EQ(open->GetName(), "OpenDoor");
  open->Trigger();  // nobody waits: nothing happens
}

TEST_F(EventSystem, FirstWaiterThenNewestToOldest) {
  Listener a("A", &log), b("B", &log), c("C", &log), d("D", &log);
  for (Listener* l : {&a, &b, &c, &d}) {
    l->Bind("Go");
    l->callback.Wait(true);
  }
  EXPECT_EQ(a.callback.GetEvent()->GetState(), gmEvent::State_Waited);
  a.callback.GetEvent()->Trigger();
  // The first waiter keeps the front of the calling order and each later one goes in right behind
  // it: A, then A B, then A C B, then A D C B.
  EXPECT_EQ(log, (std::vector<std::string>{"A", "D", "C", "B"}));
}

TEST_F(EventSystem, ChangesDuringATriggerKeepToTheCopy) {
  Listener a("A", &log), b("B", &log), c("C", &log), late("Late", &log);
  for (Listener* l : {&a, &b, &c}) l->Bind("Go");
  late.Bind("Go");
  a.callback.Wait(true);
  b.callback.Wait(true);
  c.callback.Wait(true);
  // A unwaits itself and starts Late; C (called before B) unwaits B.
  a.onFire = [&] {
    a.callback.Wait(false);
    late.callback.Wait(true);
  };
  c.onFire = [&] { b.callback.Wait(false); };
  gmEvent* go = a.callback.GetEvent();
  go->Trigger();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "B"}));
  log.clear();
  go->Trigger();
  // During the first trigger the waiters went from A C B to C B, then to C Late B once Late
  // waited, then to C Late. C's action runs again here and unwaits a B that is no longer waiting,
  // which does nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"C", "Late"}));
}

TEST_F(EventSystem, ADoubleWaitIsCalledTwiceAndUnwaitsOneAtATime) {
  Listener a("A", &log);
  a.Bind("Go");
  a.callback.Wait(true);
  a.callback.Wait(true);
  gmEvent* go = a.callback.GetEvent();
  go->Trigger();
  EXPECT_EQ(log.size(), 2u);
  a.callback.Wait(false);
  log.clear();
  go->Trigger();
  EXPECT_EQ(log.size(), 1u);
  a.callback.Wait(false);
  EXPECT_EQ(go->GetState(), gmEvent::State_Registered);
  a.callback.Wait(false);  // not waiting: nothing
  EXPECT_EQ(gmEventSystem::GetFreeWaitEntryCount(), gmEventSystem::c_waitEntries);
}

TEST_F(EventSystem, MoreThanFortyWaitersAllRun) {
  // Pointers keep each listener at a fixed address while the vector grows, which its callback
  // depends on.
  std::vector<std::unique_ptr<Listener>> listeners;
  for (int i = 0; i < 41; ++i) {
    listeners.push_back(std::make_unique<Listener>(std::to_string(i), &log));
    listeners.back()->Bind("Crowd");
    listeners.back()->callback.Wait(true);
  }
  listeners[0]->callback.GetEvent()->Trigger();
  EXPECT_EQ(log.size(), 41u);
}

TEST_F(EventSystem, FourHundredWaitsThenOneMoreAfterAnUnwait) {
  Listener a("A", &log);
  a.Bind("Busy");
  for (int i = 0; i < gmEventSystem::c_waitEntries; ++i) a.callback.Wait(true);
  EXPECT_EQ(gmEventSystem::GetFreeWaitEntryCount(), 0);
  a.callback.Wait(false);
  a.callback.Wait(true);
  EXPECT_EQ(gmEventSystem::GetFreeWaitEntryCount(), 0);
  a.callback.GetEvent()->Trigger();
  EXPECT_EQ(log.size(), static_cast<std::size_t>(gmEventSystem::c_waitEntries));
  // The statement runs in a child process, so the exit it causes does not end the test run.
  EXPECT_EXIT(a.callback.Wait(true), ::testing::ExitedWithCode(1), "no wait entry left for event \"Busy\"");
}

TEST_F(EventSystem, The251stNameGetsNoEventAndItsCallbackDoesNothing) {
  for (int i = 0; i < gmEventSystem::c_eventSlots; ++i) {
    ASSERT_NE(gmEventSystem::RegisterEvent(("E" + std::to_string(i)).c_str()), nullptr);
  }
  EXPECT_EQ(gmEventSystem::RegisterEvent("OneTooMany"), nullptr);
  // A known name needs no new slot, so it is still found when the slots are full.
  EXPECT_NE(gmEventSystem::RegisterEvent("E0"), nullptr);
  Listener a("A", &log);
  a.Bind("OneTooMany");
  EXPECT_EQ(a.callback.GetEvent(), nullptr);
  a.callback.Wait(true);
  a.callback.Wait(false);
  EXPECT_EQ(gmEventSystem::GetFreeWaitEntryCount(), gmEventSystem::c_waitEntries);
}

TEST_F(EventSystem, ADestroyedCallbackStopsWaiting) {
  gmEvent* go = gmEventSystem::RegisterEvent("Go");
  {
    Listener a("A", &log);
    a.Bind("Go");
    a.callback.Wait(true);
    // Two waits take two entries, and destroying the callback has to give back both.
    a.callback.Wait(true);
  }
  go->Trigger();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(go->GetState(), gmEvent::State_Registered);
  EXPECT_EQ(gmEventSystem::GetFreeWaitEntryCount(), gmEventSystem::c_waitEntries);
}

TEST_F(EventSystem, UnInitialiseStopsAndAllowsBindingAgain) {
  Listener a("A", &log);
  a.Bind("Go");
  a.callback.Wait(true);
  gmEvent* go = a.callback.GetEvent();
  a.callback.UnInitialise();
  EXPECT_FALSE(a.callback.IsInitialised());
  EXPECT_EQ(a.callback.GetEvent(), go);  // remembered
  go->Trigger();
  EXPECT_TRUE(log.empty());
  a.callback.Wait(true);  // unbound: nothing
  EXPECT_FALSE(gmEventSystem::IsWaiting(go, &a.callback));
  a.Bind("Stop");
  // The Bind above worked because UnInitialise came first; another one without it ends the
  // program.
  EXPECT_EXIT(a.Bind("Stop"), ::testing::ExitedWithCode(1), "initialised twice");
}

TEST_F(EventSystem, ARestartedStoreIsFreshAndOldCallbacksLeaveItAlone) {
  Listener a("A", &log);
  a.Bind("Go");
  a.callback.Wait(true);
  gmEventSystem::Shutdown();
  EXPECT_FALSE(gmEventSystem::IsStarted());
  gmEventSystem::Startup();
  gmEventSystem::Startup();  // a second start-up keeps the store
  gmEvent* go = gmEventSystem::RegisterEvent("Other");
  EXPECT_EQ(go->GetState(), gmEvent::State_Registered);
  // The callback's event belonged to the old store: waiting and unbinding touch nothing now.
  a.callback.Wait(true);
  a.callback.UnInitialise();
  EXPECT_EQ(gmEventSystem::GetFreeWaitEntryCount(), gmEventSystem::c_waitEntries);
}

}  // namespace
