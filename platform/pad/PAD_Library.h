// The console's pad library on the host: two controller ports (slot 0 only, no multitap), each filling the
// 32-byte report from the current Source. Requests (actuator alignment, pressure mode, main mode) take
// one status poll to finish: the first scePadGetReqState after a request reports busy, the next done.
#pragma once
#include <cstdint>

// Opens the library; 1 on success, 0 when the IOP does not run "padman.irx".
int scePadInit(int mode);
// Closes every port and the library; 1.
int scePadEnd();
// Opens `port` (0 or 1), slot 0, with a 256-byte work area aligned to 64; 1 on success, 0 otherwise.
int scePadPortOpen(int port, int slot, void* workArea);
int scePadPortClose(int port, int slot);
// 0 no controller, 6 ready; other values are transitional.
int scePadGetState(int port, int slot);
// term 1: the current mode id; term 2: the mode id the controller can be switched to (0 when none).
int scePadInfoMode(int port, int slot, int term, int offset);
// actuator -1: the number of actuators; otherwise 0.
int scePadInfoAct(int port, int slot, int actuator, int term);
// 1 when the controller has pressure-sensitive buttons.
int scePadInfoPressMode(int port, int slot);
// Copies the 32-byte report to `data`; the number of bytes, 0 when there is no ready controller.
int scePadRead(int port, int slot, unsigned char* data);
// offset 1 analog, 0 digital; lock 3 locks the mode button, 1 leaves it free. 1 when the request started.
int scePadSetMainMode(int port, int slot, int offset, int lock);
// Six bytes: which motor each output byte drives (0 the fast motor, 1 the slow one, 0xFF none).
int scePadSetActAlign(int port, int slot, const unsigned char* data);
// Six output bytes laid out as the alignment says; 1 when sent.
int scePadSetActDirect(int port, int slot, const unsigned char* data);
// 0 done, 1 failed, 2 busy.
int scePadGetReqState(int port, int slot);
int scePadEnterPressMode(int port, int slot);
int scePadExitPressMode(int port, int slot);

namespace platform::pad {

class Source;

constexpr int kPortCount = 2;
constexpr int kWorkAreaSize = 256;
constexpr int kWorkAreaAlignment = 64;

// The controllers' source (not owned; null: nothing plugged in).
void SetSource(Source* source);
Source* GetSource();

// The game frame the controllers are read at; the host loop sets it once per frame.
void SetFrame(unsigned frame);
unsigned Frame();

// For tests: back to a closed library with no source, frame 0 and no forced states.
void Reset();
// For tests: the six actuator bytes last sent on `port`.
const std::uint8_t* ActuatorOutput(int port);
// For tests: the next request on `port` fails.
void FailNextRequest(int port);
// For tests: scePadGetState reports `state` on `port` (-1: the real state again).
void ForceState(int port, int state);

}  // namespace platform::pad
