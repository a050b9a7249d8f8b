// The factory of the one audio device.
#pragma once

class auAudioDeviceBase;

class auAudioDeviceManager {
 public:
  // Allocates and constructs the console's device; the caller keeps it for the program's life.
  static auAudioDeviceBase* CreateDevice();
};
