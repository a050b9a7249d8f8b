// A game controller that exists only inside SDL, for tests of the controller back ends with no device, no
// display and no udev: the test sets its buttons and axes, and it records the rumble it is asked for.
// Header-only: it needs SDL's headers, which the test programs have and the support library does not.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

// Makes SDL count only virtual controllers as game controllers from its next start: a controller plugged
// into the machine must not change a test's result.
inline void HideMachineControllers() {
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, "0x0000/0x0000");
}

// Runs SDL's game-controller and event subsystems for one test, machine controllers hidden.
class SdlControllers {
 public:
  SdlControllers() {
    HideMachineControllers();
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    EXPECT_TRUE(started) << SDL_GetError();
  }
  ~SdlControllers() {
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  bool started = false;
};

class VirtualController {
 public:
  struct RumbleCall {
    Uint16 low, high;
    bool operator==(const RumbleCall&) const = default;
  };

  // Plugs the controller in: SDL queues its device-added events. Buttons and axes follow SDL's game
  // controller order (A, B, X, Y, Back, Guide, Start, sticks, shoulders, D-pad; left X/Y, right X/Y,
  // triggers).
  VirtualController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "test controller";
    desc.userdata = this;
    desc.Rumble = RecordRumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(device, 0) << SDL_GetError();
    m_joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
    if (m_joystick) {
      m_instance = SDL_JoystickInstanceID(m_joystick);
      // At rest a virtual trigger sits at the middle of its raw range: let it go.
      SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
      SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
  }
  ~VirtualController() { Unplug(); }
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  // Takes effect at SDL's next joystick update (an event pump).
  void SetButton(SDL_GameControllerButton button, bool down) {
    if (m_joystick) SDL_JoystickSetVirtualButton(m_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  // `value` as the game controller reports it: sticks -32768 to 32767, triggers 0 to 32767.
  void SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
    if (!m_joystick) return;
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // SDL spreads a virtual trigger's full raw range over the controller's 0..32767.
    const int raw = trigger ? value * 2 - 32768 : value;
    SDL_JoystickSetVirtualAxis(m_joystick, axis, static_cast<Sint16>(raw > 32767 ? 32767 : raw));
  }

  // Pulls the controller out: SDL queues its device-removed events.
  void Unplug() {
    if (!m_joystick) return;
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
      if (SDL_JoystickGetDeviceInstanceID(device) == m_instance) {
        SDL_JoystickDetachVirtual(device);
        break;
      }
    }
  }

  SDL_JoystickID Instance() const { return m_instance; }

  std::vector<RumbleCall> rumbles;

 private:
  static int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<VirtualController*>(userdata)->rumbles.push_back({low, high});
    return 0;
  }

  SDL_Joystick* m_joystick = nullptr;
  SDL_JoystickID m_instance = -1;
};

}  // namespace testsupport
