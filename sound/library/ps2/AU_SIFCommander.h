// The sound library's RPC client of the sound driver: two 64-byte aligned 16,128-byte buffers for the
// arguments and results of one call at a time, the memory request that fetches the driver's status, and
// the time-out and profile of every wait for the driver.
#pragma once
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"

#include <cstdint>
#include <memory>
#include <vector>

// Seconds a command or memory request may take; auLoadWarblixIRX raises it when the driver is loaded by
// other means.
extern float g_auSIFCommandTimeoutTime;

class auSIFCommander {
 public:
  struct CommandWaitProfile {
    int callCount;
    float totalWait;  // seconds
  };

  // Creates the client: binds the driver's server (a refusal is fatal), allocates both buffers and sizes
  // the wait profile. Shutdown destroys it; harmless when none exists.
  static void Startup();
  static void Shutdown();
  static bool IsStarted();

  static void* FetchArgumentsAddress();
  static void* FetchResultsAddress();

  // Waits for the previous call, then issues this one without waiting; sizes are rounded up to 64 bytes,
  // and a size of 0 passes no buffer. A call with results waits for them before returning.
  static void SendAsynchronousCommand(auSIFCommand command, int argumentBytes, int resultBytes);
  static void SendSynchronousCommand(auSIFCommand command, int argumentBytes, int resultBytes);
  static void WaitUntilAsynchronousCommandIsComplete();

  // Waits for the previous request, then starts copying `size` bytes from the IOP into `destination`.
  static void SendAsynchronousMemoryRequest(void* destination, std::uint32_t iopSource, int size);
  // Returns the time (seconds) at which the request was seen complete.
  static float WaitUntilAsynchronousMemoryRequestIsComplete();

  // "<unknown>" for an id outside the table.
  static const char* GetCommandName(auSIFCommand command);
  static void ResetCommandProfile();
  static void TraceCommandProfileReport() {}
  static CommandWaitProfile GetCommandWaitProfile(auSIFCommand command);
  static auSIFCommand GetCurrentCommand();

  ~auSIFCommander();

 private:
  auSIFCommander();
  // One unsuccessful poll: a driver fatal error ends the program; the tray being open holds the time-out
  // off; otherwise `timedOut` is set once `timeout` seconds have passed since `startTime`.
  static void Sleep(float& startTime, float timeout, bool& timedOut);

  static std::unique_ptr<auSIFCommander> s_instance;

  struct RpcRecords;
  qorMemoryAlignedBlock m_argumentBlock;
  qorMemoryAlignedBlock m_resultBlock;
  void* m_arguments;
  void* m_results;
  auSIFCommand m_currentCommand;
  bool m_commandInFlight;
  std::unique_ptr<RpcRecords> m_rpc;
  std::uint8_t* m_requestDestination;
  std::uint8_t* m_requestEnd;
  std::vector<CommandWaitProfile> m_profile;
};
