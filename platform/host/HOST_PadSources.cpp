/*
 * Feeds the pad library from SDL: controllers are asked first for each port, and the keyboard
 * stands in on port 0 when they report no pad. Install builds the one lasting object, starts it
 * and registers it as the source. Read then pumps the events, which come back through HandleEvent
 * to both devices before their state is read.
 */
#include "platform/host/HOST_PadSources.h"

#include "platform/ee/EE_Process.h"
#include "platform/host/HOST_Events.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"

#include <SDL.h>

#include <cstdio>
#include <new>

namespace platform::host {

namespace {

constexpr Uint32 kPadSourcesSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

}  // namespace

PadSources::~PadSources() {
  Stop();
}

bool PadSources::Start() {
  // Listening and the SDL start are tracked apart: after a failed start the handler stays
  // registered, and calling Start again retries only SDL.
  if (!m_listening) {
    Events::AddHandler(HandleEvent, this);
    m_listening = true;
  }
  if (m_started) return true;
  // SDL would otherwise turn SIGINT and SIGTERM into quit events that nothing here reads: Ctrl+C must still
  // end the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(kPadSourcesSubsystems) != 0) {
    char line[256];
    std::snprintf(line, sizeof line, "platform: no game controllers (SDL: %s); keyboard only\n", SDL_GetError());
    platform::ee::DebugOutput(line);
    return false;
  }
  m_started = true;
  m_controllers.OpenPresent();
  return true;
}

void PadSources::Stop() {
  if (m_listening) {
    Events::RemoveHandler(HandleEvent, this);
    m_listening = false;
  }
  // Once the handler is gone no key-up event can arrive, so held keys are let go here.
  m_keyboard.ReleaseAll();
  if (!m_started) return;
  // The controllers are closed while their SDL subsystem is still running.
  m_controllers.CloseAll();
  SDL_QuitSubSystem(kPadSourcesSubsystems);
  m_started = false;
}

PadSources& PadSources::Install() {
  // Never destroyed: the program may end anywhere, and the memory manager does not own this.
  alignas(PadSources) static unsigned char storage[sizeof(PadSources)];
  static PadSources* sources = new (storage) PadSources;
  sources->Start();
  platform::pad::SetSource(sources);
  return *sources;
}

void PadSources::HandleEvent(void* context, const SDL_Event& event) {
  auto* self = static_cast<PadSources*>(context);
  self->m_keyboard.HandleEvent(event);
  self->m_controllers.HandleEvent(event);
}

void PadSources::Read(unsigned frame, int port, platform::pad::State& state) {
  // One pump per frame, so a second port read in the same frame adds no newer events. m_pumped
  // forces the first pump whatever the frame number.
  if (!m_pumped || frame != m_pumpedFrame) {
    m_pumped = true;
    m_pumpedFrame = frame;
    Events::Pump();
  }
  m_controllers.Read(frame, port, state);
  if (port == 0 && state.kind == platform::pad::Kind::None) {
    state = platform::pad::State();
    m_keyboard.Read(frame, port, state);
  }
}

void PadSources::Rumble(int port, bool fast, std::uint8_t slow) {
  m_controllers.Rumble(port, fast, slow);
}

}  // namespace platform::host
