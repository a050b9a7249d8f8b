// A recording device whose texture-group regions are real, at a known place outside any partition: the
// texture-group tests read where a group was captured.
#pragma once

#include "graphics/device/GX_TextureGroupRegion.h"
#include "tests/support/TS_RecordingDevice.h"

class tsRegionDevice : public tsRecordingDevice {
 public:
  static constexpr int kRegionStart = 1000;  // blocks

  gxTextureGroupRegion* CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext* context) override {
    tsRecordingDevice::CreateTextureGroupRegion(size, context);
    auto* region = new gxTextureGroupRegion(size, gxVideoObjectAllocationContext{nullptr, 0, 0});
    region->SetMemoryRange({kRegionStart * 256, kRegionStart * 256 + size});
    return region;
  }
  void DeleteTextureGroupRegion(gxTextureGroupRegion* region) override {
    tsRecordingDevice::DeleteTextureGroupRegion(region);
    delete region;
  }
};
