// A recording device that also keeps the two ends of every 3-D line drawn (RenderPrimitive with a line list
// of two vertices): positions and packed colours.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstdint>
#include <vector>

struct tsRecordedLine {
  mlVector3D a, b;
  std::uint32_t colourA, colourB;
};

class tsLineRecordingDevice : public tsRecordingDevice {
 public:
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* v, int count) override {
    tsRecordingDevice::RenderPrimitive(type, v, count);
    if (type == gxRenderPrimitiveType_LineList && count == 2) {
      lines.push_back(
          {mlVector3D(v[0].x, v[0].y, v[0].z), mlVector3D(v[1].x, v[1].y, v[1].z), v[0].colour, v[1].colour});
    }
  }
  std::vector<tsRecordedLine> lines;
};
