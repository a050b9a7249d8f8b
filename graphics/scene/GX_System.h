// Starts and stops the graphics library: checks the caller's version and configuration, starts the
// library's managers in a fixed order, registers the node types, and follows the render device's
// connection with the scene manager.
#pragma once
#include "foundation/support/QOR_String.h"

class gxRenderDeviceBase;

class gxSystem {
 public:
  static constexpr unsigned int kLibraryVersion = 0x2112004C;
  static constexpr unsigned int kLibraryConfiguration = 1046;

  // Returns when both match the library's; otherwise fatal, after a debug line with both pairs.
  static void CheckVersion(unsigned int version, unsigned int configuration);
  // CheckVersion with the library's own numbers, then StartupInternal.
  static bool Startup();
  static bool StartupInternal();
  static void Shutdown();
  static bool IsRunning();
  static void ConnectRenderDevice(gxRenderDeviceBase* device);
  static void DisconnectRenderDevice(gxRenderDeviceBase* device);

  // "2.01.18.0076" and "release profile lean-and-mean retail" for the library's numbers.
  static qorString FormatVersion(unsigned int version);
  static qorString FormatConfiguration(unsigned int configuration);
};

// Registers the node classes the library knows, in its fixed order.
void RegisterSceneNodeTypes();
void gxSystemInternal_TraceVersionInfo();
