/*
 * Queues numbered SDL events and checks that one pump delivers each of them once, in order, to the
 * registered handlers. Both registrations use the same function and differ only in the string
 * given as context, so each string is the log of one registration.
 */
#include "platform/host/HOST_Events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

using platform::host::Events;

namespace eventstest {

// Appends the event's code to the handler's own log.
void RecordEvent(void* context, const SDL_Event& event) {
  *static_cast<std::string*>(context) += std::to_string(event.user.code);
}

}  // namespace eventstest

TEST(HostEvents, EveryHandlerSeesEachEventOnce) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const Uint32 type = SDL_RegisterEvents(1);
  auto push = [type](int code) {
    SDL_Event event{};
    event.type = type;
    event.user.code = code;
    SDL_PushEvent(&event);
  };
  std::string pads, window;
  Events::AddHandler(eventstest::RecordEvent, &pads);
  Events::AddHandler(eventstest::RecordEvent, &window);
  push(1);
  push(2);
  Events::Pump();
  EXPECT_EQ(pads, "12");
  EXPECT_EQ(window, "12");
  Events::Pump();
  EXPECT_EQ(pads, "12") << "the queue was emptied";

  // Removal matches function and context together: the window registration has the same function
  // and must still receive event 3.
  Events::RemoveHandler(eventstest::RecordEvent, &pads);
  push(3);
  Events::Pump();
  EXPECT_EQ(pads, "12");
  EXPECT_EQ(window, "123");
  Events::RemoveHandler(eventstest::RecordEvent, &window);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);

  Events::Pump();  // SDL not running: nothing to do
}
