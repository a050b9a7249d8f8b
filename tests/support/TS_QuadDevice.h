// A recording device whose primitive batcher keeps the vertices of every strip it is given, one entry a strip
// (four vertices for a quad), and counts the strips begun outside an open set (which the batcher would never
// draw).
#pragma once
#include "graphics/device/GX_RenderDevicePrimitive.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "tests/support/TS_RecordingDevice.h"

#include <vector>

class tsQuadDevice : public tsRecordingDevice {
 public:
  class Batcher : public gxRenderDevicePrimitive {
   public:
    explicit Batcher(tsQuadDevice& device) : m_device(device) {}
    void PrimitiveStartTriStripSet() override { m_open = true; }
    void PrimitiveStartTriStrip() override {
      if (!m_open) ++m_device.outsideSet;
      m_device.quads.emplace_back();
    }
    void PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u, float v) override {
      m_device.quads.back().push_back({x, y, z, colour, u, v});
    }
    void PrimitiveEndTriStripSet() override { m_open = false; }

   private:
    tsQuadDevice& m_device;
    bool m_open = false;
  };
  gxRenderDevicePrimitive* GetPrimitiveRenderer() override { return &batcher; }
  std::vector<std::vector<gxPrimitiveVertex>> quads;
  int outsideSet = 0;
  Batcher batcher{*this};
};
