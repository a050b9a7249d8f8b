// The program's one reader of SDL's event queue: each pump hands every pending event to all the handlers,
// so the pads and the game window see the same events without taking them from each other.
#pragma once

union SDL_Event;

namespace platform::host {

class Events {
 public:
  using Handler = void (*)(void* context, const SDL_Event& event);

  static constexpr int kMaxHandlers = 8;

  // Adds a handler; events reach the handlers in the order they were added. More than kMaxHandlers is a
  // platform failure.
  static void AddHandler(Handler handler, void* context);
  // Removes the handler added with the same function and context; nothing when there is none.
  static void RemoveHandler(Handler handler, void* context);
  // Polls SDL's queue until it is empty; nothing while SDL's event subsystem is not running.
  static void Pump();
};

}  // namespace platform::host
