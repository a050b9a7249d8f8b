// The device-independent texture: a named image with a pixel format, a depth, optional palettes and a loaded
// state. Also the program-wide loading mode and the queue of textures whose loading waits for one sweep of
// the disc in directory and file-name order.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_PixelFormat.h"

enum gxTextureLoadingMode : int {
  TextureLoadingDeferred = 0,
  TextureLoadingImmediate = 1,
};

class gxTexture {
 public:
  enum Option : unsigned int {
    TextureOptionStreamed = 1,
    TextureOptionIndexed = 16,
    TextureOptionAlphaKnown = 64,
    TextureOptionOpaque = 128,
    TextureOptionAlphaThreshold = 256,
    TextureOptionSystemResident = 2048,
    TextureOptionSurface = 4096,
  };
  // The resource kind of textures among the shared resources.
  static constexpr int kResourceKind = 10;

  gxTexture(const char* name, const char* fileName);
  // A texture still queued for deferred loading leaves the queue.
  virtual ~gxTexture();
  gxTexture(const gxTexture&) = delete;
  gxTexture& operator=(const gxTexture&) = delete;

  virtual void SetOption(Option option, bool on);
  virtual int GetWidth() const { return -1; }
  virtual int GetHeight() const { return -1; }
  virtual int GetDepth() const { return m_depth; }
  // Bytes of video memory the texture needs.
  virtual int GetMemorySize() const { return 0; }
  virtual void Load() { m_loaded = true; }
  virtual void Unload() { m_loaded = false; }
  virtual int GetPaletteCount() const;
  virtual void SetPaletteCount(int) {}
  virtual int GetPaletteEntryCount() const;
  virtual int GetActivePalette() const { return 0; }
  virtual void SetActivePalette(int) {}
  // Entries are 0xAARRGGBB.
  virtual void SetPaletteEntryArray(const unsigned int*) {}
  // Opaque white in every entry.
  virtual void GetPaletteEntryArray(unsigned int* entries) const;

  void SetName(const char* name) { m_name = name ? name : ""; }
  const qorString& GetName() const { return m_name; }
  const qorString& GetFileName() const { return m_fileName; }
  bool IsLoaded() const { return m_loaded; }
  const gxPixelFormat& GetPixelFormat() const { return m_pixelFormat; }
  // The option bits; readers test the word.
  unsigned int GetOptions() const { return m_options; }

  // Shared users: the count starts at 0.
  void AddReference() { ++m_referenceCount; }
  int RemoveReference() { return --m_referenceCount; }
  int GetReferenceCount() const { return m_referenceCount; }

  static void SetLoadingMode(gxTextureLoadingMode mode);
  static gxTextureLoadingMode GetLoadingMode();
  // Queues the texture with the current directory.
  static void AddToDeferredList(gxTexture* texture);
  // Loads the queue sorted by directory, then file name (both without case), each from its own directory;
  // then drops the queue. Nothing without a queue.
  static void LoadDeferredTextures();
  // Items in the queue (0 without one).
  static int GetDeferredCount();

 protected:
  gxPixelFormat m_pixelFormat;
  int m_depth;
  bool m_loaded;
  qorString m_name;
  qorString m_fileName;
  unsigned int m_options;

 private:
  int m_referenceCount;
};
