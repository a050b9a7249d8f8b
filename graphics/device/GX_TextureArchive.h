// The program-wide registry through which textures are found by name. This base does nothing; the archive
// created last is the instance.
#pragma once
#include "graphics/device/GX_Texture.h"

class gxTextureArchive {
 public:
  gxTextureArchive() { s_instance = this; }
  // Clears the instance pointer.
  virtual ~gxTextureArchive();
  gxTextureArchive(const gxTextureArchive&) = delete;
  gxTextureArchive& operator=(const gxTextureArchive&) = delete;

  virtual gxTexture* GetTexture(const char*) { return nullptr; }
  virtual void SetCategory(int) {}
  virtual void SetOption(gxTexture::Option, bool) {}
  virtual bool GetOption(gxTexture::Option) const { return false; }
  virtual void LoadTextures(int) {}
  virtual void UnloadTextures(int) {}
  virtual void TraceDetails() const {}
  virtual gxTexture* GetNextTexture(const gxTexture*) { return nullptr; }
  virtual gxTexture* GetPreviousTexture(const gxTexture*) { return nullptr; }
  // Total bytes of texture memory the archive's textures need.
  virtual int GetTotalMemorySize() const { return 0; }

  // The archive, or null when none exists.
  static gxTextureArchive* GetInstance() { return s_instance; }

 private:
  static gxTextureArchive* s_instance;
};
