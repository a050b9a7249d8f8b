// A member function of an object that a named game event calls when it is triggered.
#pragma once
#include "foundation/support/QOR_String.h"
#include "sound/game/GM_EventSystem.h"

class gmEvent;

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

  ~gmEventCallback() override {
    if (m_initialised && gmEventSystem::IsStarted()) gmEventSystem::UnwaitEvent(m_event, this);
  }

  // Keeps the object and method and registers the event by name; a second call is fatal.
  void Initialise(const qorString& eventName, T* object, Method method) {
    if (m_initialised) gmEventCallback_FatalError_AlreadyInitialised();
    m_object = object;
    m_method = method;
    m_event = gmEventSystem::RegisterEvent(eventName);
    m_initialised = true;
  }
  // Waits (true) or stops waiting on the event, once initialised.
  void Wait(bool wait) {
    if (!m_initialised) return;
    if (wait)
      gmEventSystem::WaitEvent(m_event, this);
    else
      gmEventSystem::UnwaitEvent(m_event, this);
  }
  void UnInitialise() {
    m_object = nullptr;
    m_method = nullptr;
    if (m_initialised && gmEventSystem::IsStarted()) gmEventSystem::UnwaitEvent(m_event, this);
    m_initialised = false;
    m_event = nullptr;
  }
  bool IsInitialised() const { return m_initialised; }
  gmEvent* GetEvent() const { return m_event; }

  void CallBack(gmEvent* event) override {
    if (m_object && m_method) (m_object->*m_method)(event);
  }

 private:
  bool m_initialised = false;
  T* m_object = nullptr;
  Method m_method = nullptr;
  gmEvent* m_event = nullptr;
};
