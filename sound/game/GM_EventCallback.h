// A member function of an object that a named game event calls when it is triggered. The callback is a
// member of its receiver: bound once (Initialise), waiting while the receiver listens (Wait), unbound in the
// receiver's uninitialise hook (UnInitialise).
#pragma once
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_String.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

class gmEventCallbackBase {
 public:
  virtual ~gmEventCallbackBase() = default;
  virtual void CallBack(gmEvent* event) = 0;
};

// Stops the program: an event callback initialised twice.
[[noreturn]] void gmEventCallback_FatalError_AlreadyInitialised();

template <class T>
class gmEventCallback : public gmEventCallbackBase {
 public:
  using Method = void (T::*)(gmEvent*);

  gmEventCallback() = default;
  gmEventCallback(const gmEventCallback&) = delete;
  gmEventCallback& operator=(const gmEventCallback&) = delete;
  // A callback destroyed while it waits stops waiting, so that no trigger calls it afterwards.
  ~gmEventCallback() override { StopWaiting(); }

  // Keeps the receiver and member and registers the event by name (without waiting); a second call
  // before UnInitialise is fatal.
  void Initialise(const qorString& eventName, T* receiver, Method member) {
    if (m_initialised) gmEventCallback_FatalError_AlreadyInitialised();
    m_receiver = receiver;
    m_member = member;
    m_event = gmEventSystem::RegisterEvent(eventName);
    m_generation = gmEventSystem::GetGeneration();
    m_initialised = true;
    if (m_event == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmEventCallback: no event slot left for \"%s\": the callback is never called\n", eventName.c_str()));
    }
  }
  // Waits (true) or stops waiting on the event, once initialised. Without an event (no slot was left) it
  // does nothing.
  void Wait(bool wait) {
    if (!m_initialised || !InCurrentStore()) return;
    if (wait)
      gmEventSystem::WaitEvent(m_event, this);
    else
      gmEventSystem::UnwaitEvent(m_event, this);
  }
  // Unbinds the callback and stops it waiting; the event stays remembered.
  void UnInitialise() {
    if (!m_initialised) return;
    m_receiver = nullptr;
    m_member = nullptr;
    StopWaiting();
    m_initialised = false;
  }
  bool IsInitialised() const { return m_initialised; }
  gmEvent* GetEvent() const { return m_event; }

  void CallBack(gmEvent* event) override {
    if (m_receiver != nullptr && m_member != nullptr) (m_receiver->*m_member)(event);
  }

 private:
  // The event belongs to the store that is running now (not one shut down since).
  bool InCurrentStore() const {
    return m_event != nullptr && gmEventSystem::IsStarted() && m_generation == gmEventSystem::GetGeneration();
  }
  void StopWaiting() {
    if (!m_initialised || !InCurrentStore()) return;
    // Every entry of this callback: one that waited twice leaves none behind.
    while (gmEventSystem::IsWaiting(m_event, this)) gmEventSystem::UnwaitEvent(m_event, this);
  }

  bool m_initialised = false;
  T* m_receiver = nullptr;
  Method m_member = nullptr;
  gmEvent* m_event = nullptr;
  unsigned int m_generation = 0;
};
