// Base of the optional services a device offers by name (the surround controller), created and deleted
// through the device.
#pragma once
#include "foundation/support/QOR_String.h"

class auAudioDeviceExtension {
 public:
  virtual ~auAudioDeviceExtension() = default;
  static bool IsEqualExtensionID(const qorString& a, const qorString& b) { return a == b; }
};
