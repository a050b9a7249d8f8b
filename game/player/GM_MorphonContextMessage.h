// A button prompt bound to a member operation of its owner: pressing its button calls the owner's callback
// with the player creature. Initialised once (a second start is fatal) and quiet once uninitialised.
#pragma once
#include "foundation/support/QOR_FatalError.h"
#include "game/player/GM_MorphonContextMessageBase.h"

#include <string>

template <typename Owner>
class gmMorphonContextMessage : public gmMorphonContextMessageBase {
 public:
  using Callback = void (Owner::*)(gmMorphonCreature*);

  void Initialise(Owner* owner, Callback callback, const std::string& message, int button1, int button2) {
    if (m_initialised) {
      qorPlatformOutputDebugString("gmEventCallback_FatalError_AlreadyInitialised\n");
      qorFatalError("gmEventCallback_FatalError_AlreadyInitialised");
      qorFatalErrorMinimal();
    }
    m_owner = owner;
    m_callback = callback;
    m_message = message;
    m_initialised = true;
    m_buttons[0] = button1;
    m_buttons[1] = button2;
    m_priority = 1;
  }
  // The callback and text stay.
  void Uninitialise() {
    m_initialised = false;
    m_owner = nullptr;
  }
  bool IsInitialised() const { return m_initialised; }
  void SetMessagePriority(int priority) { m_priority = priority; }

  const char* GetMessage() const override { return m_message.c_str(); }
  int GetContextButton(int index) const override { return index == 0 || index == 1 ? m_buttons[index] : -1; }
  int GetMessagePriority() const override { return m_priority; }
  void ContextButtonPressed(gmMorphonCreature* creature) override {
    if (m_owner != nullptr && m_callback != nullptr) (m_owner->*m_callback)(creature);
  }

 private:
  Owner* m_owner = nullptr;
  Callback m_callback = nullptr;
  std::string m_message;
  bool m_initialised = false;
  int m_buttons[2] = {-1, -1};
  int m_priority = 0;
};
