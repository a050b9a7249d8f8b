// The base of every texture the device can bind to a stage: its name (the texture archive's key), whether
// its image is loaded, its palettes and the option bits that say what its alpha holds.
#pragma once
#include "foundation/support/QOR_String.h"

class gxTexture {
 public:
  // Option bits: the alpha properties come from the texture's file (64); then 128 means opaque and 256 an
  // alpha threshold.
  static constexpr unsigned int kOptionAlphaKnown = 64;
  static constexpr unsigned int kOptionOpaque = 128;
  static constexpr unsigned int kOptionAlphaThreshold = 256;

  virtual ~gxTexture();

  const qorString& GetName() const { return m_name; }
  void SetName(const char* name) { m_name = name; }
  virtual bool IsLoaded() const { return false; }
  virtual int GetPaletteCount() const { return 1; }
  virtual void SetActivePalette(int) {}
  virtual bool GetOption(unsigned int) const { return false; }
  // Alpha bits per texel of the pixel format.
  virtual int GetAlphaBitCount() const { return 0; }

 private:
  qorString m_name;
};
