#include "platform/pad/PAD_ControllerSource.h"

#include "platform/ee/EE_Process.h"
#include "platform/pad/PAD_State.h"

#include <SDL.h>

#include <cstdio>

namespace platform::pad {

namespace {

struct ControllerButton {
  SDL_GameControllerButton button;
  std::uint16_t bit;
};

// SDL's buttons by position (A is the bottom face button) on the pad's buttons.
const ControllerButton kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, kCross},         {SDL_CONTROLLER_BUTTON_B, kCircle},
    {SDL_CONTROLLER_BUTTON_X, kSquare},        {SDL_CONTROLLER_BUTTON_Y, kTriangle},
    {SDL_CONTROLLER_BUTTON_BACK, kSelect},     {SDL_CONTROLLER_BUTTON_START, kStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kL3},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kR3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kL1}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kR1},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kUp},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kLeft},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight},
};

// SDL's sticks in report order: right X, right Y, left X, left Y.
const SDL_GameControllerAxis kControllerSticks[kAxisCount] = {
    SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY,
    SDL_CONTROLLER_AXIS_LEFTX,
    SDL_CONTROLLER_AXIS_LEFTY,
};

// A trigger holds L2/R2 beyond this pressure: a trigger at rest may read a little above 0.
constexpr std::uint8_t kControllerTriggerThreshold = 30;

// Pressure bytes of L2 and R2 (State::pressures).
constexpr int kControllerPressureL2 = 10;
constexpr int kControllerPressureR2 = 11;

// The longest rumble SDL plays (about 65 s). The motors are sent only when the game changes them, so each
// state must last until the next one.
constexpr Uint32 kControllerRumbleMs = 0xFFFF;
// Slow motor speed 0..255 to SDL's 0..65535 (255 × 257 = 65535).
constexpr Uint16 kControllerSlowScale = 257;
constexpr Uint16 kControllerFastOn = 0xFFFF;

// SDL's stick value (-32768 to 32767, left and up negative) as a report byte: 0, 128 at rest, 255.
std::uint8_t ControllerStickByte(Sint16 value) {
  return static_cast<std::uint8_t>((value - SDL_JOYSTICK_AXIS_MIN) >> 8);
}

// SDL's trigger value (0 to 32767) as a pressure byte (0 to 255), rounded.
std::uint8_t ControllerTriggerPressure(Sint16 value) {
  if (value <= 0) return 0;
  return static_cast<std::uint8_t>((value * 255 + SDL_JOYSTICK_AXIS_MAX / 2) / SDL_JOYSTICK_AXIS_MAX);
}

SDL_GameController* ControllerOf(std::int32_t instance) {
  return instance < 0 ? nullptr : SDL_GameControllerFromInstanceID(instance);
}

}  // namespace

ControllerSource::~ControllerSource() {
  CloseAll();
}

void ControllerSource::ClosePort(Port& port) {
  if (SDL_GameController* controller = ControllerOf(port.instance)) SDL_GameControllerClose(controller);
  port = Port();
}

void ControllerSource::CloseAll() {
  for (Port& port : m_ports) ClosePort(port);
}

void ControllerSource::OpenPresent() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  const int count = SDL_NumJoysticks();
  for (int device = 0; device < count; ++device) {
    if (!SDL_IsGameController(device)) continue;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
    Port* free = nullptr;
    bool taken = false;
    for (Port& port : m_ports) {
      if (port.instance == instance) taken = true;
      if (!free && port.instance < 0) free = &port;
    }
    if (taken) continue;
    if (!free) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device);
    if (!controller) {
      char line[256];
      std::snprintf(line, sizeof line, "platform: game controller %d cannot be opened: %s\n", device, SDL_GetError());
      platform::ee::DebugOutput(line);
      continue;
    }
    free->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  }
}

void ControllerSource::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    OpenPresent();
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    for (Port& port : m_ports)
      if (port.instance == event.cdevice.which) ClosePort(port);
    OpenPresent();
  }
}

void ControllerSource::Read(unsigned, int port, State& state) {
  if (port < 0 || port >= kPortCount) return;
  SDL_GameController* controller = ControllerOf(m_ports[port].instance);
  if (!controller || !SDL_GameControllerGetAttached(controller)) return;
  state.kind = Kind::DualShock2;
  for (const ControllerButton& b : kControllerButtons)
    if (SDL_GameControllerGetButton(controller, b.button)) state.buttons |= b.bit;
  for (int i = 0; i < kAxisCount; ++i)
    state.axes[i] = ControllerStickByte(SDL_GameControllerGetAxis(controller, kControllerSticks[i]));
  const std::uint8_t l2 =
      ControllerTriggerPressure(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  const std::uint8_t r2 =
      ControllerTriggerPressure(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  if (l2 > kControllerTriggerThreshold) state.buttons |= kL2;
  if (r2 > kControllerTriggerThreshold) state.buttons |= kR2;
  state.PressuresFromButtons();
  state.pressures[kControllerPressureL2] = l2;
  state.pressures[kControllerPressureR2] = r2;
}

void ControllerSource::Rumble(int port, bool fast, std::uint8_t slow) {
  if (port < 0 || port >= kPortCount) return;
  Port& p = m_ports[port];
  SDL_GameController* controller = ControllerOf(p.instance);
  if (!controller || (fast == p.fast && slow == p.slow)) return;
  p.fast = fast;
  p.slow = slow;
  const Uint16 low = static_cast<Uint16>(slow * kControllerSlowScale);
  const Uint16 high = fast ? kControllerFastOn : 0;
  // Both speeds 0 stops the motors.
  SDL_GameControllerRumble(controller, low, high, kControllerRumbleMs);
}

}  // namespace platform::pad
