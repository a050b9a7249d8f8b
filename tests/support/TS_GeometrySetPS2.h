// What the console geometry tests share: a device whose geometry operations are registered, DMA memory for
// permanent packets, and meshes made through the device's own vertex sets. Header-only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/ps2/GX_GeometrySetPS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_RenderDeviceState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class tsGeometrySetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetRenderDeviceState();
    gxPS2_RegisterGeometryOperations();
    device = std::make_unique<gxRenderDevicePS2>();
    dmaMemory.Install();
    // Compressed positions up to 128.
    gxPS2Internal_SetPositionCompressionRange(100.0f);
  }
  void TearDown() override {
    gxPS2Internal_SetPositionCompressionRange(8.0f);
    device.reset();
    gxPS2Internal_SetGeometryOperations(nullptr);
    tsResetRenderDeviceState();
  }

  // A vertex set of `count` vertices: vertex i at (i, 2i, -i) and, with colours, the colour of `colourOf`.
  template <typename ColourOf>
  gxVertexSet* MakeVertices(int count, unsigned int attributes, ColourOf colourOf) {
    gxVertexSet* set = device->CreateVertexSet(count, attributes);
    gxVertexIterator<mlVector3D> p;
    gxVertexIterator<gxColor> c;
    set->LockPosition(gxVertexSet::kAccessWrite, 0, count - 1, p);
    set->LockColor(gxVertexSet::kAccessWrite, 0, count - 1, c);
    for (int i = 0; i < count; ++i) {
      p[i] = mlVector3D(static_cast<float>(i), 2.0f * static_cast<float>(i), -static_cast<float>(i));
      if (c.IsValid()) c[i] = colourOf(i);
    }
    set->Unlock();
    return set;
  }
  gxVertexSet* MakeVertices(int count, unsigned int attributes) {
    return MakeVertices(count, attributes, [](int) { return gxColor(1.0f, 1.0f, 1.0f, 1.0f); });
  }
  // One strip over vertices 0 .. count - 1.
  static gxFaceSet OneStrip(int count) {
    std::vector<unsigned short> strip{static_cast<unsigned short>(count)};
    for (int i = 0; i < count; ++i) strip.push_back(static_cast<unsigned short>(i));
    return gxFaceSet(gxFaceSet::kTriangleStrips, strip.data(), static_cast<int>(strip.size()));
  }

  std::unique_ptr<gxRenderDevicePS2> device;
  tsLowMemoryTextureNotify dmaMemory;
};
