/*
 * Appends one line of text per strip call to a list that tests read back whole or count by name.
 */
#include "tests/support/TS_RecordingPrimitiveRenderer.h"

#include <cstdio>

void tsRecordingPrimitiveRenderer::PrimitiveStartTriStripSet() {
  m_calls.emplace_back("PrimitiveStartTriStripSet()");
}

void tsRecordingPrimitiveRenderer::PrimitiveStartTriStrip() {
  m_calls.emplace_back("PrimitiveStartTriStrip()");
}

void tsRecordingPrimitiveRenderer::PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u,
                                                              float v) {
  char text[160];
  std::snprintf(text, sizeof text, "PrimitiveAddTriStripVertex(%g, %g, %g, 0x%08x, %g, %g)", x, y, z, colour, u, v);
  m_calls.emplace_back(text);
}

void tsRecordingPrimitiveRenderer::PrimitiveEndTriStripSet() {
  m_calls.emplace_back("PrimitiveEndTriStripSet()");
}

int tsRecordingPrimitiveRenderer::Count(const std::string& name) const {
  int count = 0;
  for (const std::string& call : m_calls) {
    // Compares the whole text before the bracket, so "PrimitiveStartTriStrip" doesn't also count
    // "PrimitiveStartTriStripSet()", and a name given with its brackets matches nothing.
    if (call.compare(0, call.find('('), name) == 0) ++count;
  }
  return count;
}
