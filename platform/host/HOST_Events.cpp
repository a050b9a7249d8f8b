/*
 * Fans SDL's pending events out to a small ordered table of function and context pairs. AddHandler
 * appends, RemoveHandler closes the gap it leaves, and Pump walks the whole table for one event
 * before polling the next.
 */
#include "platform/host/HOST_Events.h"

#include "platform/ee/EE_Process.h"

#include <SDL.h>

namespace platform::host {

namespace {

struct EventsHandler {
  Events::Handler handler;
  void* context;
};

// A fixed table: the handlers are the few host back ends, and the platform allocates nothing here.
EventsHandler g_eventsHandlers[Events::kMaxHandlers];
int g_eventsHandlerCount = 0;

}  // namespace

void Events::AddHandler(Handler handler, void* context) {
  if (g_eventsHandlerCount == kMaxHandlers) platform::ee::Fail("more than %d SDL event handlers", kMaxHandlers);
  g_eventsHandlers[g_eventsHandlerCount++] = {handler, context};
}

void Events::RemoveHandler(Handler handler, void* context) {
  for (int i = 0; i < g_eventsHandlerCount; ++i) {
    if (g_eventsHandlers[i].handler != handler || g_eventsHandlers[i].context != context) continue;
    // Shifting down, rather than moving the last entry into the hole, keeps the delivery order:
    // removing B from A, B, C leaves A, C.
    for (int j = i + 1; j < g_eventsHandlerCount; ++j) g_eventsHandlers[j - 1] = g_eventsHandlers[j];
    --g_eventsHandlerCount;
    return;
  }
}

void Events::Pump() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    for (int i = 0; i < g_eventsHandlerCount; ++i) g_eventsHandlers[i].handler(g_eventsHandlers[i].context, event);
}

}  // namespace platform::host
