/*
 * Answers the game's pad calls from one record per port and from the Source given to SetSource.
 * Calls on an open port find its record with PadOpenPort and then read the source afresh with
 * PadCurrent, which resets the controller's part of the record when its kind changes. Changes of
 * mode, pressure and motor alignment are requests: one call stores what is wanted, and polling
 * scePadGetReqState carries it out. The module must have started before scePadInit succeeds, and
 * scePadPortOpen must follow before a port answers.
 */
#include "platform/pad/PAD_Library.h"

#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/pad/PAD_Report.h"
#include "platform/pad/PAD_Source.h"
#include "platform/pad/PAD_State.h"

#include <cstring>

namespace {

constexpr int kStateDisconnected = 0;
constexpr int kStateStable = 6;

constexpr int kRequestDone = 0;
constexpr int kRequestFailed = 1;
constexpr int kRequestBusy = 2;

constexpr int kInfoModeCurrentId = 1;
constexpr int kInfoModeExtendedId = 2;
constexpr int kAllActuators = -1;
constexpr int kActuatorCount = 2;
constexpr int kActuatorBytes = 6;
constexpr std::uint8_t kFastMotor = 0;
constexpr std::uint8_t kSlowMotor = 1;
constexpr int kMainModeAnalog = 1;
constexpr int kMainModeLocked = 3;

// The one request a port can have in flight; None means that it can take another.
enum class PadRequest { None, Align, EnterPressure, ExitPressure, MainMode };

// What the pad itself remembers: lost when it is unplugged or another controller takes its place.
struct PadController {
  platform::pad::Kind kind = platform::pad::Kind::None;
  bool analogMode = true;
  bool locked = false;
  bool pressureMode = false;
  bool aligned = false;
  // Names the motor that each of the six output bytes drives; 0xFF matches neither motor, so such
  // a byte is passed over.
  std::uint8_t align[kActuatorBytes] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::uint8_t output[kActuatorBytes] = {};
  PadRequest request = PadRequest::None;
  // Set once the request in flight has answered busy, so that the next poll finishes it.
  bool busyReported = false;
  // What a poll returns while no request is in flight; it starts as done, so a poll before the
  // first request does not report a failure.
  int lastResult = kRequestDone;
  // The pending values wait here until their request finishes, so a failed request leaves the
  // active ones untouched.
  std::uint8_t pendingAlign[kActuatorBytes] = {};
  bool pendingAnalog = true;
  bool pendingLock = false;
};

// These fields belong to the port and not to the controller, so they outlive a change of
// controller.
struct PadPort : PadController {
  bool open = false;
  bool failNext = false;
  // A value of 0 or more replaces the state reported to the game; -1 lets the real one through.
  int forcedState = -1;
};

struct PadLibrary {
  bool initialised = false;
  platform::pad::Source* source = nullptr;
  unsigned frame = 0;
  PadPort ports[platform::pad::kPortCount];
};

PadLibrary g_padLibrary;

// The pad manager's IOP module: the library only opens once it runs.
constexpr char kPadManagerModule[] = "padman.irx";

int PadManagerStart(int, const char*) {
  return kIopModuleResident;
}

// Records the module in the IOP's fixed table; allocates nothing.
struct PadManagerRegistration {
  PadManagerRegistration() { platform::iop::RegisterModule(kPadManagerModule, PadManagerStart); }
} g_padManagerRegistration;

bool PadIsAnalog(platform::pad::Kind kind) {
  return kind == platform::pad::Kind::DualShock || kind == platform::pad::Kind::DualShock2;
}

// The port's record when it is open on slot 0, else null.
PadPort* PadOpenPort(int port, int slot) {
  if (!g_padLibrary.initialised || port < 0 || port >= platform::pad::kPortCount || slot != 0) return nullptr;
  PadPort& p = g_padLibrary.ports[port];
  return p.open ? &p : nullptr;
}

// The controller on the port now. A controller that differs from the one seen before starts fresh, as a
// pad does when it is plugged in: analog mode, no pressure mode, motors not aligned.
platform::pad::State PadCurrent(int port, PadPort& p) {
  platform::pad::State state;
  if (g_padLibrary.source) g_padLibrary.source->Read(g_padLibrary.frame, port, state);
  if (state.kind != p.kind) {
    // Assigns the base part alone, which keeps open, failNext and forcedState. A request in flight
    // is dropped with the old controller.
    static_cast<PadController&>(p) = PadController();
    p.kind = state.kind;
  }
  return state;
}

// A ready analog pad with no request in flight, else null.
PadPort* PadReadyForRequest(int port, int slot) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return nullptr;
  // Read before the tests below, so that they judge the controller present now and not the kind
  // seen at an earlier call.
  PadCurrent(port, *p);
  if (!PadIsAnalog(p->kind) || p->request != PadRequest::None) return nullptr;
  return p;
}

void PadStartRequest(PadPort& p, PadRequest request) {
  p.request = request;
  p.busyReported = false;
}

void PadFinishRequest(PadPort& p) {
  switch (p.request) {
    case PadRequest::None:
      break;
    case PadRequest::Align:
      std::memcpy(p.align, p.pendingAlign, kActuatorBytes);
      p.aligned = true;
      break;
    case PadRequest::EnterPressure:
      p.pressureMode = true;
      break;
    case PadRequest::ExitPressure:
      p.pressureMode = false;
      break;
    case PadRequest::MainMode:
      p.analogMode = p.pendingAnalog;
      p.locked = p.pendingLock;
      break;
  }
  p.request = PadRequest::None;
}

}  // namespace

int scePadInit(int) {
  if (platform::iop::ModuleStartCount(kPadManagerModule) == 0) return 0;
  g_padLibrary.initialised = true;
  return 1;
}

int scePadEnd() {
  // scePadInit does not touch the ports, so one left open here would count as open again after the
  // next start.
  for (PadPort& p : g_padLibrary.ports) p.open = false;
  g_padLibrary.initialised = false;
  return 1;
}

int scePadPortOpen(int port, int slot, void* workArea) {
  if (!g_padLibrary.initialised || port < 0 || port >= platform::pad::kPortCount || slot != 0) return 0;
  // The address is only checked, never kept: the port's state lives in g_padLibrary.
  const auto address = reinterpret_cast<std::uintptr_t>(workArea);
  if (!workArea || address % platform::pad::kWorkAreaAlignment != 0)
    platform::ee::Fail("pad port %d: work area %p is not aligned to %d bytes", port, workArea,
                       platform::pad::kWorkAreaAlignment);
  PadPort& p = g_padLibrary.ports[port];
  if (p.open) return 0;
  // Modes and alignment from an earlier opening do not carry over, but a forced state or a failure
  // set before the opening still holds.
  static_cast<PadController&>(p) = PadController();
  p.open = true;
  return 1;
}

int scePadPortClose(int port, int slot) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return 0;
  p->open = false;
  return 1;
}

int scePadGetState(int port, int slot) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return kStateDisconnected;
  PadCurrent(port, *p);
  // Tested after the source is read, so the record keeps following the controller while a state is
  // forced.
  if (p->forcedState >= 0) return p->forcedState;
  return p->kind == platform::pad::Kind::None ? kStateDisconnected : kStateStable;
}

int scePadInfoMode(int port, int slot, int term, int) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return 0;
  PadCurrent(port, *p);
  // The current id depends on the mode as well as the kind, so it can change once a main-mode
  // request finishes; the extended id depends on the kind alone.
  if (term == kInfoModeCurrentId) return platform::pad::Report::ModeId(p->kind, p->analogMode);
  if (term == kInfoModeExtendedId) return platform::pad::Report::ExtendedModeId(p->kind);
  return 0;
}

int scePadInfoAct(int port, int slot, int actuator, int) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return 0;
  PadCurrent(port, *p);
  if (actuator == kAllActuators) return PadIsAnalog(p->kind) ? kActuatorCount : 0;
  return 0;
}

int scePadInfoPressMode(int port, int slot) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return 0;
  PadCurrent(port, *p);
  return p->kind == platform::pad::Kind::DualShock2 ? 1 : 0;
}

int scePadRead(int port, int slot, unsigned char* data) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return 0;
  const platform::pad::State state = PadCurrent(port, *p);
  if (p->kind == platform::pad::Kind::None) return 0;
  // Any forced state but the stable one yields no data, in step with what scePadGetState reports.
  if (p->forcedState >= 0 && p->forcedState != kStateStable) return 0;
  platform::pad::Report::Fill(state, p->analogMode, p->pressureMode, data);
  return platform::pad::Report::kSize;
}

int scePadSetMainMode(int port, int slot, int offset, int lock) {
  PadPort* p = PadReadyForRequest(port, slot);
  if (!p) return 0;
  // Any other offset selects digital mode, and any lock value but 3 unlocks.
  p->pendingAnalog = offset == kMainModeAnalog;
  p->pendingLock = lock == kMainModeLocked;
  PadStartRequest(*p, PadRequest::MainMode);
  return 1;
}

int scePadSetActAlign(int port, int slot, const unsigned char* data) {
  PadPort* p = PadReadyForRequest(port, slot);
  if (!p) return 0;
  // Copied now because the request finishes in a later call, when the caller's bytes may have
  // changed.
  std::memcpy(p->pendingAlign, data, kActuatorBytes);
  PadStartRequest(*p, PadRequest::Align);
  return 1;
}

// Drives the motors at once, without a request, but is refused until an alignment request has
// finished.
int scePadSetActDirect(int port, int slot, const unsigned char* data) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return 0;
  PadCurrent(port, *p);
  if (!PadIsAnalog(p->kind) || !p->aligned) return 0;
  // Kept even when no source is set, so ActuatorOutput shows the last bytes accepted.
  std::memcpy(p->output, data, kActuatorBytes);
  bool fast = false;
  std::uint8_t slow = 0;
  for (int i = 0; i < kActuatorBytes; ++i) {
    // With align {0, 1, 0xFF, ...} and data {1, 200, ...}, byte 0 turns the fast motor on and byte
    // 1 gives the slow one speed 200. The fast motor takes only the lowest bit, so 2 would leave
    // it off. A motor that no byte is aligned to is sent as off.
    if (p->align[i] == kFastMotor)
      fast = (data[i] & 1) != 0;
    else if (p->align[i] == kSlowMotor)
      slow = data[i];
  }
  if (g_padLibrary.source) g_padLibrary.source->Rumble(port, fast, slow);
  return 1;
}

// Polling is what moves a request along. After scePadSetActAlign the first poll returns 2 (busy),
// the second applies the alignment and returns 0, and later polls repeat that 0.
int scePadGetReqState(int port, int slot) {
  PadPort* p = PadOpenPort(port, slot);
  if (!p) return kRequestFailed;
  PadCurrent(port, *p);
  if (p->request == PadRequest::None) return p->lastResult;
  // Tested only with a request in flight, so the failure waits for one; it comes before the busy
  // answer, and the pending values are never applied.
  if (p->failNext) {
    p->failNext = false;
    p->request = PadRequest::None;
    p->lastResult = kRequestFailed;
    return kRequestFailed;
  }
  if (!p->busyReported) {
    p->busyReported = true;
    return kRequestBusy;
  }
  PadFinishRequest(*p);
  p->lastResult = kRequestDone;
  return kRequestDone;
}

int scePadEnterPressMode(int port, int slot) {
  PadPort* p = PadReadyForRequest(port, slot);
  // PadReadyForRequest also accepts a DualShock, which has no pressure mode here, so the kind is
  // narrowed further.
  if (!p || p->kind != platform::pad::Kind::DualShock2) return 0;
  PadStartRequest(*p, PadRequest::EnterPressure);
  return 1;
}

int scePadExitPressMode(int port, int slot) {
  PadPort* p = PadReadyForRequest(port, slot);
  if (!p || p->kind != platform::pad::Kind::DualShock2) return 0;
  PadStartRequest(*p, PadRequest::ExitPressure);
  return 1;
}

namespace platform::pad {

// The pointer is kept but never deleted here, so the source must outlive its use or be replaced
// first. With null, ports read as a default State.
void SetSource(Source* source) {
  g_padLibrary.source = source;
}

Source* GetSource() {
  return g_padLibrary.source;
}

void SetFrame(unsigned frame) {
  g_padLibrary.frame = frame;
}

unsigned Frame() {
  return g_padLibrary.frame;
}

void Reset() {
  // Also drops the source, the frame and the initialised flag, so SetSource, scePadInit and
  // scePadPortOpen are needed again. The module's registration is held elsewhere and stays.
  g_padLibrary = PadLibrary();
}

// Points into the port's record: the bytes change with the next accepted scePadSetActDirect and go
// back to zero when the controller's kind changes.
const std::uint8_t* ActuatorOutput(int port) {
  if (port < 0 || port >= kPortCount) platform::ee::Fail("pad port %d does not exist", port);
  return g_padLibrary.ports[port].output;
}

// Works once: the poll that reports the failure clears the flag.
void FailNextRequest(int port) {
  if (port < 0 || port >= kPortCount) platform::ee::Fail("pad port %d does not exist", port);
  g_padLibrary.ports[port].failNext = true;
}

// Stays in force until -1 is passed or Reset is called; closing and opening the port does not lift
// it.
void ForceState(int port, int state) {
  if (port < 0 || port >= kPortCount) platform::ee::Fail("pad port %d does not exist", port);
  g_padLibrary.ports[port].forcedState = state;
}

}  // namespace platform::pad
