// Raw primitives through the device with a reduced render-state block, for as long as the object lives: the
// device's state-block mode is off meanwhile and put back after. Such renderers are not nested.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

class gmGenericInterfaceReduced_RenderStateBlock;

class gmPrimitiveRenderer {
 public:
  // Saves the state-block mode (turning it off when on) and applies `block` when one is given.
  explicit gmPrimitiveRenderer(const gmGenericInterfaceReduced_RenderStateBlock* block = nullptr);
  // The state-block mode back when it was on.
  ~gmPrimitiveRenderer();
  gmPrimitiveRenderer(const gmPrimitiveRenderer&) = delete;
  gmPrimitiveRenderer& operator=(const gmPrimitiveRenderer&) = delete;

  void operator()(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) const;

  static bool IsActive() { return s_nestingCheck; }

  // The set-up this renderer and the strip renderer share, named for the device's fatal report by `caller`:
  // saves the state-block mode (turning it off when on), applies `block` when given, and returns the saved
  // mode; EndReducedState puts a saved mode back when it was on.
  static int BeginReducedState(const char* caller, const gmGenericInterfaceReduced_RenderStateBlock* block);
  static void EndReducedState(const char* caller, int savedStateBlockMode);

 private:
  int m_savedStateBlockMode = 0;
  static bool s_nestingCheck;
};
