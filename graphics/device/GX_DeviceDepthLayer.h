// One depth layer as a caller asks for it: whether it is on and its share of the depth range against the
// other enabled layers.
#pragma once

class gxDeviceDepthLayer {
 public:
  bool enabled = false;
  float weight = 0.0f;
};
