// The demo-disc launcher's interface: a program started from a demo disc's menu gets its settings on the
// command line and hands control back to the menu when it ends. On the host there is no menu to return to.
#pragma once
#include <cstdint>

// With at least six arguments (the program and five values), reads argv[1] to argv[5] as decimal numbers
// 0 to 65535: language, aspect ratio, play mode, inactivity limit and play-time limit in seconds. Returns 1
// and writes all five when every value is one; otherwise writes none, returns 0 and, when there were five
// values, prints one debug line naming the first that is not.
int sceeDemoStart(int argc, char** argv, std::uint16_t* language, std::uint16_t* aspect, std::uint16_t* playMode,
                  std::uint16_t* inactivity, std::uint16_t* gamePlay);
// Ends the demo: the launcher's menu would take the console back. Returns 0.
int sceeDemoEnd();
