// One change to a device state block, held in the render-state manager's queues until a later frame starts.
#pragma once
#include "graphics/device/GX_Color.h"

class gmRenderStateBlockChange {
 public:
  // Kinds of change.
  enum Kind : int {
    kPixelBlend = 0,
    kTextureBlend = 1,
    kMaterialDiffuseAndOpacity = 2,
    kMaterialDiffuseNoOpacity = 3,
    kOpacity = 4,
    kNone = 5,
  };

  gmRenderStateBlockChange() = default;
  virtual ~gmRenderStateBlockChange() = default;

  // What the change does to its block: the device's state blocks take no change here, so it only reports
  // itself to the observer, when one is set.
  virtual void Apply() const {
    if (s_observer != nullptr) s_observer(*this);
  }

  // Told of every change applied (null: nobody).
  static void (*s_observer)(const gmRenderStateBlockChange& change);

  // Colour changes wait one frame, the others two.
  bool IsColourChange() const { return kind == kMaterialDiffuseAndOpacity || kind == kMaterialDiffuseNoOpacity || kind == kOpacity; }

  void* stateBlock = nullptr;
  int kind = kNone;
  gxColor colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  int pixelBlend = 0;
  int textureBlend = 2;
};
