// The surround extension: switches the 3-D voices from plain stereo panning to Pro Logic II matrix
// encoding, in which sources behind the listener get a phase-inverted channel.
#pragma once
#include "sound/library/AU_AudioDeviceExtension.h"

class auAudioDeviceExtension_DolbySurroundController : public auAudioDeviceExtension {
 public:
  // The id the device answers with this controller ("DolbySurroundController").
  static const char ExtensionID[];

  void SetProLogicIIEnabled(bool enabled) { s_isProLogicIIEnabled = enabled; }
  bool IsProLogicIIEnabled() const { return s_isProLogicIIEnabled; }

  // The switch is class-wide; false at program start.
  static bool s_isProLogicIIEnabled;
};
