// Any bytes as a pad script: parsed, then read on both ports over the frames it covers.
#include "platform/pad/PAD_Script.h"
#include "platform/pad/PAD_State.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::pad::Script script;
  std::string error;
  script.Parse(text.c_str(), "fuzz.pad", error);
  // Every frame up to a bound, and the last event's frame wherever it lies.
  const unsigned last = script.LastFrame();
  for (unsigned frame = 0; frame <= 64; ++frame)
    for (int port = 0; port < 2; ++port) {
      platform::pad::State state;
      script.Read(frame, port, state);
    }
  for (int port = 0; port < 2; ++port) {
    platform::pad::State state;
    script.Read(last, port, state);
    script.Read(last + 1, port, state);
  }
  return 0;
}
