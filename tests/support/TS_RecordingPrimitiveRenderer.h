// A primitive renderer for tests: records every triangle-strip call in order, as text such as
// "PrimitiveAddTriStripVertex(1, 2, 3, 0xff0000ff, 0.5, 0)". Hand it to the recording device.
#pragma once
#include "graphics/device/GX_RenderDevicePrimitive.h"

#include <string>
#include <vector>

class tsRecordingPrimitiveRenderer : public gxRenderDevicePrimitive {
 public:
  void PrimitiveStartTriStripSet() override;
  void PrimitiveStartTriStrip() override;
  void PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u, float v) override;
  void PrimitiveEndTriStripSet() override;

  const std::vector<std::string>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  // How many recorded calls have the name (the text before '(').
  int Count(const std::string& name) const;

 private:
  std::vector<std::string> m_calls;
};
