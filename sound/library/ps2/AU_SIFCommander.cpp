// Every use of the platform's RPC calls by the sound library is in this file.
#include "sound/library/ps2/AU_SIFCommander.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_Profiler.h"
#include "platform/ee/EE_Cache.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "sound/library/ps2/AU_SIFCallbacks.h"
#include "sound/library/ps2/AU_SifRpcCalls.h"

namespace auSIFCommanderImpl {

constexpr int kSleepSpin = 10000;
// Volatile so that the compiler must keep the delay loop in Sleep, which has no other effect.
volatile std::uint8_t s_sleepToggle = 0;

// Callers rely on this not returning: SendAsynchronousCommand uses s_instance without a further
// test.
[[noreturn]] void Fatal(const char* text) {
  qorPlatformOutputDebugString(text);
  qorFatalErrorMinimal();
}

}  // namespace auSIFCommanderImpl

// Read again at each poll, so a change also applies to a wait already under way.
float g_auSIFCommandTimeoutTime = 20.0f;

// Defined here so that the header needs no platform RPC types.
struct auSIFCommander::RpcRecords {
  SifRpcClientData client{};
  SifRpcReceiveData receive{};
};

std::unique_ptr<auSIFCommander> auSIFCommander::s_instance;

auSIFCommander::auSIFCommander()
    : m_arguments(nullptr),
      m_results(nullptr),
      m_currentCommand(auSIFCommand_Sys_NOP),
      m_commandInFlight(false),
      m_rpc(new RpcRecords),
      m_requestDestination(nullptr),
      m_requestEnd(nullptr),
      m_profile(auSIFCommand_Count, CommandWaitProfile{0, 0.0f}) {
  if (sceSifBindRpc(&m_rpc->client, auDriverFormat::kServerId, 0) < 0)
    auSIFCommanderImpl::Fatal("Sound driver: the RPC server 0x00514E95 refused the bind\n");
  m_arguments = m_argumentBlock.Allocate(auDriverFormat::kBufferSize, auDriverFormat::kBufferAlignment);
  m_results = m_resultBlock.Allocate(auDriverFormat::kBufferSize, auDriverFormat::kBufferAlignment);
}

// Defaulted here and not in the header because the unique_ptr can delete RpcRecords only where the
// type is complete.
auSIFCommander::~auSIFCommander() = default;

void auSIFCommander::Startup() {
  // Destroys an earlier client before the new one is built. With the second reset alone, both
  // would exist for a moment, each with its two buffers.
  s_instance.reset();
  s_instance.reset(new auSIFCommander());
}

void auSIFCommander::Shutdown() {
  // The IOP still writes into the records, the results buffer and the request's destination while a call or
  // a request is in flight: they are released only once nothing is.
  WaitUntilAsynchronousCommandIsComplete();
  WaitUntilAsynchronousMemoryRequestIsComplete();
  s_instance.reset();
}

bool auSIFCommander::IsStarted() {
  return s_instance != nullptr;
}

// Null before Startup. The transport takes over that null and ends the program at its first
// argument.
void* auSIFCommander::FetchArgumentsAddress() {
  return s_instance ? s_instance->m_arguments : nullptr;
}

void* auSIFCommander::FetchResultsAddress() {
  return s_instance ? s_instance->m_results : nullptr;
}

void auSIFCommander::SendAsynchronousCommand(auSIFCommand command, int argumentBytes, int resultBytes) {
  if (!s_instance) auSIFCommanderImpl::Fatal("Sound driver: a command was sent before the RPC client started\n");
  if (argumentBytes < 0 || argumentBytes > auDriverFormat::kBufferSize || resultBytes < 0 ||
      resultBytes > auDriverFormat::kBufferSize) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Sound driver: command %s with %d argument and %d result bytes; the buffers hold %d\n", GetCommandName(command),
        argumentBytes, resultBytes, auDriverFormat::kBufferSize));
    qorFatalErrorMinimal();
  }
  // This must come before m_currentCommand changes: the wait books its time under that command and
  // names it if it times out. After a transport's BeginCommand there is usually nothing left to
  // wait for.
  WaitUntilAsynchronousCommandIsComplete();
  auSIFCommander& self = *s_instance;
  self.m_currentCommand = command;
  // 12 argument bytes are sent as 64. The buffer size of 16,128 is 252 * 64, so rounding cannot
  // take an accepted size past the buffer's end.
  const int sendSize = auDriverFormat::RoundToTransfer(argumentBytes);
  const int receiveSize = auDriverFormat::RoundToTransfer(resultBytes);
  const int result =
      sceSifCallRpc(&self.m_rpc->client, command, kSifRpcNoWait, sendSize ? self.m_arguments : nullptr, sendSize,
                    receiveSize ? self.m_results : nullptr, receiveSize, nullptr, nullptr);
  self.m_commandInFlight = true;
  if (result < 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Sound driver: command %s: call failed (%d)\n",
                                                                GetCommandName(command), result));
    qorFatalErrorMinimal();
  }
  // Code that reads results does so straight after the call and does not wait itself, so the wait
  // happens here.
  if (resultBytes != 0) WaitUntilAsynchronousCommandIsComplete();
}

void auSIFCommander::SendSynchronousCommand(auSIFCommand command, int argumentBytes, int resultBytes) {
  SendAsynchronousCommand(command, argumentBytes, resultBytes);
  // Returns at once if the call had results, since those were already waited for.
  WaitUntilAsynchronousCommandIsComplete();
}

void auSIFCommander::WaitUntilAsynchronousCommandIsComplete() {
  if (!s_instance || !s_instance->m_commandInFlight) return;
  auSIFCommander& self = *s_instance;
  // Kept apart from `start`, which Sleep moves forward while the tray is open. The profile is
  // measured from `begin`, so time spent with the tray open still counts.
  const float begin = qorProfiler::GetCurrentTime();
  float start = begin;
  bool timedOut = false;
  // A non-zero status means that the call is still in progress.
  while (sceSifCheckStatRpc(&self.m_rpc->client.header) != 0) {
    Sleep(start, g_auSIFCommandTimeoutTime, timedOut);
    if (timedOut) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("Sound driver: command %s timed out after %.1f s\n",
                                                                  GetCommandName(self.m_currentCommand),
                                                                  static_cast<double>(g_auSIFCommandTimeoutTime)));
      qorFatalErrorMinimal();
    }
  }
  self.m_commandInFlight = false;
  // Only time spent inside this wait is added. For a command sent at 1.0 s, waited for from 3.0 s
  // and seen complete at 3.5 s, the total grows by 0.5 s.
  CommandWaitProfile& profile = self.m_profile[static_cast<std::size_t>(self.m_currentCommand)];
  profile.callCount += 1;
  profile.totalWait += qorProfiler::GetCurrentTime() - begin;
}

void auSIFCommander::SendAsynchronousMemoryRequest(void* destination, std::uint32_t iopSource, int size) {
  if (!s_instance) auSIFCommanderImpl::Fatal("Sound driver: a memory request before the RPC client started\n");
  // There is a single receive record and a single destination, so the earlier request must finish
  // before they are reused.
  WaitUntilAsynchronousMemoryRequestIsComplete();
  auSIFCommander& self = *s_instance;
  self.m_requestDestination = static_cast<std::uint8_t*>(destination);
  self.m_requestEnd = self.m_requestDestination + size;
  // Writes cached changes back to memory first; a dirty line written back later would overwrite
  // the data that has arrived.
  SyncDCache(self.m_requestDestination, self.m_requestEnd);
  // A non-zero return means that the request was not started, so it is tried again after idling.
  while (sceSifGetOtherData(&self.m_rpc->receive, iopSource, destination, size, kSifRpcNoWait) != 0)
    platform::ee::Idle();
}

float auSIFCommander::WaitUntilAsynchronousMemoryRequestIsComplete() {
  if (!s_instance) return qorProfiler::GetCurrentTime();
  auSIFCommander& self = *s_instance;
  // The destination doubles as the mark of an outstanding request. When it is null there is
  // nothing to wait for, and the result is just the current time.
  if (self.m_requestDestination) {
    float start = qorProfiler::GetCurrentTime();
    bool timedOut = false;
    while (sceSifCheckStatRpc(&self.m_rpc->receive.header) != 0) {
      Sleep(start, g_auSIFCommandTimeoutTime, timedOut);
      if (timedOut) auSIFCommanderImpl::Fatal("Sound driver: the status request timed out\n");
    }
    // Drops cached copies so that the CPU reads what the transfer wrote. Whole cache lines are
    // dropped, so the destination should not share its first or last line with other data.
    InvalidDCache(self.m_requestDestination, self.m_requestEnd);
    self.m_requestDestination = nullptr;
    self.m_requestEnd = nullptr;
  }
  return qorProfiler::GetCurrentTime();
}

void auSIFCommander::Sleep(float& startTime, float timeout, bool& timedOut) {
  // Checked at each poll because a driver that has stopped may not complete the call; its own
  // message then ends the wait instead of a time-out.
  if (auSIFCallbacks::HasFatalErrorOccurred()) {
    const qorString message = auSIFCallbacks::GetFatalErrorMessage();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Sound driver fatal error: %s\n", message.c_str()));
    qorFatalErrorMinimal();
  }
  for (int i = 0; i < auSIFCommanderImpl::kSleepSpin; ++i)
    auSIFCommanderImpl::s_sleepToggle = static_cast<std::uint8_t>(auSIFCommanderImpl::s_sleepToggle ^ 1);
  platform::ee::Idle();
  const float now = qorProfiler::GetCurrentTime();
  // With a 20-second time-out, a wait begun at 100 s whose last poll with the tray open is at 130
  // s times out only after 150 s. The flag is only set here, so the caller must start it as false.
  if (auSIFCallbacks::IsCDTrayOpen())
    startTime = now;
  else if (now > startTime + timeout)
    timedOut = true;
}

const char* auSIFCommander::GetCommandName(auSIFCommand command) {
  if (command < 0 || command >= auSIFCommand_Count) return "<unknown>";
  return platform::iop::sound::kCommandNames[command];
}

void auSIFCommander::ResetCommandProfile() {
  if (!s_instance) return;
  // Emptied first because resize fills only the entries it adds; the old counts would otherwise
  // stay.
  s_instance->m_profile.clear();
  s_instance->m_profile.resize(auSIFCommand_Count, CommandWaitProfile{0, 0.0f});
}

auSIFCommander::CommandWaitProfile auSIFCommander::GetCommandWaitProfile(auSIFCommand command) {
  if (!s_instance || command < 0 || command >= auSIFCommand_Count) return {0, 0.0f};
  return s_instance->m_profile[static_cast<std::size_t>(command)];
}

// Still names the last command sent after that command has completed; before the first one it is
// auSIFCommand_Sys_NOP.
auSIFCommand auSIFCommander::GetCurrentCommand() {
  return s_instance ? s_instance->m_currentCommand : auSIFCommand_Sys_NOP;
}
