/*
 * Owns the controller port and tells whether START or SELECT is held by finding the pad's button
 * of that name. IsDown answers false until Startup has opened the port and an Update has taken a
 * command mode other than -1.
 */
#include "game/flow/GM_InputManager.h"

#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_Port.h"

#include <cstring>

namespace gmInputManagerImpl {

constexpr int kFirstCommand = 1;
constexpr int kLastCommandOfEveryMode = 15;

const char* ButtonName(int command) {
  switch (command) {
    case gmInputManager::c_commandStart:
      return "Start";
    case gmInputManager::c_commandSelect:
      return "Select";
    default:
      return nullptr;
  }
}

}  // namespace gmInputManagerImpl

gmInputManager* gmInputManager::s_instance = nullptr;

gmInputManager::gmInputManager() {
  s_instance = this;
}

gmInputManager::~gmInputManager() {
  Shutdown();
  // A manager built later has taken the pointer over and must stay registered.
  if (s_instance == this) s_instance = nullptr;
}

void gmInputManager::Startup(bool) {
  if (m_port == nullptr) m_port = ilPort::Open(0, ilPeripheralType_DualShock2);
}

void gmInputManager::Shutdown() {
  delete m_port;
  m_port = nullptr;
  m_commandMode = -1;
  // Dropping the pending mode too keeps a request made before Shutdown from taking effect after a
  // restart.
  m_pendingCommandMode = -1;
}

void gmInputManager::Update(float) {
  // -1 means nothing is pending, so SetCommandMode(-1) withdraws a request and leaves the present
  // mode.
  if (m_pendingCommandMode != -1) {
    m_commandMode = m_pendingCommandMode;
    m_pendingCommandMode = -1;
  }
  ilPort::UpdateAll(false);
}

bool gmInputManager::IsDown(int player, int command) const {
  using namespace gmInputManagerImpl;
  if (player != 0 || m_port == nullptr || m_commandMode == -1) return false;
  // Commands 1 to 15 pass, but only 14 and 15 have a name: command 3 ends as false at the null
  // check below.
  if (command < kFirstCommand || command > kLastCommandOfEveryMode) return false;
  const char* name = ButtonName(command);
  const ilPeripheral* peripheral = m_port->PrimaryPeripheral();
  if (name == nullptr || peripheral == nullptr) return false;
  for (int i = 0; i < peripheral->ButtonCount(); ++i) {
    const ilButtonInput* button = peripheral->Button(i);
    if (std::strcmp(button->Name().c_str(), name) == 0) return button->IsDown();
  }
  return false;
}
