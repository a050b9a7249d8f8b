// The base of every texture the device can bind to a stage.
#pragma once

class gxTexture {
 public:
  virtual ~gxTexture();
};
