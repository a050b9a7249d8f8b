// The records a debug display reads from the sound library's debug manager: one per voice, one per
// hardware voice of the driver, the frame's timings and counters, and the driver's priority decisions.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>

struct auDebugVoiceInformation {
  mlVector3D position;
  mlVector3D velocity;
  float pitchBend = 0.0f;
  float loudness = 0.0f;
  float panOrAngle = 0.0f;       // immediate voices; 0 for 3-D voices
  float minimumDistance = 0.0f;  // 3-D voices; 0 for immediate voices
  float unused = 0.0f;
  qorString toneName;
  bool clientPlaying = false;
  bool devicePlaying = false;
  float effectsMix1 = 0.0f;
  float effectsMix2 = 0.0f;
  int handle = 0;
  unsigned short leftVolume = 0;
  unsigned short rightVolume = 0;
  float effectivePitch = 0.0f;
  int loudnessSum = 0;
  int priorityGroup = 0;
  int rank = 0;
};

struct auDebugChannelInformation {
  qorString name;
  std::uint32_t owner = 0;
};

// 22 words: the device's and the driver's figures of the last frame.
struct auDebugProfileInformation {
  float beginFrameTime = 0.0f;
  float endFrameTime = 0.0f;
  int voiceCount = 0;
  int zero[3] = {};
  std::uint32_t driverCounters10to12[3] = {};
  float iopBeginFrameTime = 0.0f;
  float iopEndFrameTime = 0.0f;
  float iopProcessFramePacketTime = 0.0f;
  std::uint32_t driverCounters1to9[9] = {};
  int lastFramePacketLength = 0;
};

struct auDebugExtraInformation {
  int pendingToneLibraryLoads = 0;
};

struct auDebugPriorityInformation {
  int value[3] = {};
};
