// Writes engine-sound tuning files for tests and fuzz seeds. Each channel's six ramp values are given in
// the order yMin, yMax, xMin, xMax volume, then xMin, xMax pitch. Header-only, so that the seed generator
// can use it.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <array>
#include <string>

struct tsEngineSoundFile {
  int version = 1;
  std::string engineType = "Test";
  // Idle, off-throttle, on-throttle.
  std::array<std::string, 3> channels = {"eng_Brisko_Idle_L", "Truck_ThrottleOff", "Truck_ThrottleOn"};
  int dampingBufferSize = 4;
  std::array<std::array<float, 6>, 3> ramps = {{{1.0f, 0.5f, 0.8f, 0.2f, 0.9f, 1.1f},
                                                {0.9f, 0.1f, 0.3f, 0.7f, 0.6f, 1.4f},
                                                {0.0f, 1.0f, 0.6f, 1.0f, 0.5f, 1.6f}}};

  std::string Bytes() const {
    static const char* const kSuffixes[3] = {"Idle", "OffThrottle", "OnThrottle"};
    ts::SerialiserWriter w(false);
    w.BeginBlock("EngineSoundData");
    w.Label("Version:").Int(version).NewLine();
    w.Label("EngineType:").String(engineType).NewLine();
    w.BeginBlock("SoundNodes");
    for (int i = 0; i < 3; ++i)
      w.Label(("Channel" + std::to_string(i + 1) + ":").c_str()).String(channels[i]).NewLine();
    w.EndBlock();
    w.BeginBlock("SoundData");
    w.Label("DampingBufferSize:").Int(dampingBufferSize).NewLine();
    // The file lists the volumes of on-throttle, off-throttle and idle, then their pitches.
    for (int channel : {2, 1, 0}) {
      const std::string suffix = kSuffixes[channel];
      w.Label(("yMinVolume" + suffix + ":").c_str()).Float(ramps[channel][0]).NewLine();
      w.Label(("yMaxVolume" + suffix + ":").c_str()).Float(ramps[channel][1]).NewLine();
      w.Label(("xMinVolume" + suffix + ":").c_str()).Float(ramps[channel][2]).NewLine();
      w.Label(("xMaxVolume" + suffix + ":").c_str()).Float(ramps[channel][3]).NewLine();
    }
    for (int channel : {2, 1, 0}) {
      const std::string suffix = kSuffixes[channel];
      w.Label(("xMinFreq" + suffix + ":").c_str()).Float(ramps[channel][4]).NewLine();
      w.Label(("xMaxFreq" + suffix + ":").c_str()).Float(ramps[channel][5]).NewLine();
    }
    w.EndBlock();
    w.EndBlock();
    return w.Bytes();
  }
};
