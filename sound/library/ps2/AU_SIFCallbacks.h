// The EE's handlers of the two SIF commands the sound driver sends: its fatal error report and the disc
// tray's state. They run in interrupt context and only copy the message and set flags.
#pragma once
#include "foundation/support/QOR_String.h"

class auSIFCallbacks {
 public:
  // Registers the handlers of SIF commands 3 (fatal error) and 2 (tray) and clears both flags.
  static void Startup();
  static void Shutdown();

  // The 512-byte buffer into which the driver transfers its fatal message, and its size.
  static void GetFatalErrorBuffer(void*& address, int& size);

  static void FatalErrorCallback(void* packet, void* data);
  static void CDTrayNotificationCallback(void* packet, void* data);

  static bool HasFatalErrorOccurred();
  // The message as reported, at most 511 characters.
  static qorString GetFatalErrorMessage();
  static bool IsCDTrayOpen();
};
