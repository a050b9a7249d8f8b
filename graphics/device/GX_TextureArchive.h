// The archive of loaded textures; the program has at most one.
#pragma once

class gxTexture;

class gxTextureArchive {
 public:
  virtual ~gxTextureArchive() = default;

  // Total bytes of texture memory the archive holds.
  virtual int GetTotalMemorySize() const { return 0; }
  // The texture of that name, or null.
  virtual gxTexture* GetTexture(const char*) { return nullptr; }

  // The archive, or null when none exists.
  static gxTextureArchive* GetInstance() { return s_instance; }

 protected:
  static gxTextureArchive* s_instance;
};
