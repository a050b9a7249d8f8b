// The recording device that also keeps the vertices of every RenderPrimitive call, for tests that check
// what effects draw. Header-only.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "tests/support/TS_RecordingDevice.h"

#include <vector>

namespace ts {

class VertexCaptureDevice : public tsRecordingDevice {
 public:
  struct Primitive {
    gxRenderPrimitiveType type;
    std::vector<gxPrimitiveVertex> vertices;
  };

  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int vertexCount) override {
    primitives.push_back({type, std::vector<gxPrimitiveVertex>(vertices, vertices + vertexCount)});
    tsRecordingDevice::RenderPrimitive(type, vertices, vertexCount);
  }

  // Every vertex drawn, in order.
  std::vector<gxPrimitiveVertex> AllVertices() const {
    std::vector<gxPrimitiveVertex> all;
    for (const Primitive& p : primitives) all.insert(all.end(), p.vertices.begin(), p.vertices.end());
    return all;
  }

  std::vector<Primitive> primitives;
};

}  // namespace ts
