// Start-up and shut-down of the sound library as a whole, and its version check against the caller.
#pragma once

class auAudioDeviceBase;

namespace auSystemInternal {
// Set by StartupInternal, cleared by Shutdown.
extern bool s_isRunning;
}  // namespace auSystemInternal

class auSystem {
 public:
  // Returns when the caller was built against this library's version; any other pair is fatal.
  static void CheckVersion(unsigned int version, unsigned int revision);
  // Starts the performance counters, then marks the library running.
  static void StartupInternal();
  static void Shutdown();
  static bool IsRunning() { return auSystemInternal::s_isRunning; }

  static void ConnectAudioDevice(auAudioDeviceBase*) {}
  static void DisconnectAudioDevice(auAudioDeviceBase*) {}
};
