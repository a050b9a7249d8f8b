// A display list that only counts the nodes a cull gives it, for tests, benchmarks and fuzz targets that
// measure what is drawn without drawing it. Header-only.
#pragma once
#include "graphics/scene/GX_DisplayList.h"

namespace ts {

class CountingDisplayList : public gxDisplayList {
 public:
  void Clear() override { count = 0; }
  void Add(gxSceneNode&, const mlMatrix3x4&, unsigned int) override { ++count; }
  void Render() override {}
  void Reserve(int) override {}
  void Release() override {}
  int GetNodeCount() const override { return count; }
  int count = 0;
};

}  // namespace ts
