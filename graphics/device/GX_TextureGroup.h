// Textures that a scene part draws with, captured together into a texture group region: once captured the
// group's levels have fixed GS addresses and loading it in a frame is one DMA CALL into its upload list.
#pragma once
#include <string>
#include <vector>

class gxTexture;
class gxTextureGroupCapture;
class gxTextureGroupRegion;

class gxTextureGroup {
 public:
  // Named "Texture Group #n" with a running number from 1.
  gxTextureGroup();
  ~gxTextureGroup();
  gxTextureGroup(const gxTextureGroup&) = delete;
  gxTextureGroup& operator=(const gxTextureGroup&) = delete;

  void SetName(const std::string& name) { m_name = name; }
  const std::string& GetName() const { return m_name; }
  int GetTextureCount() const { return static_cast<int>(m_textures.size()); }
  gxTexture* GetTexture(int index) const { return m_textures[static_cast<std::size_t>(index)]; }
  // Bytes of GS memory and of upload list the textures need.
  int GetMemorySize() const { return m_memorySize; }
  int GetDMASize() const { return m_dmaSize; }
  gxTextureGroupCapture* GetCapture() const { return m_capture; }
  bool IsLoaded() const { return m_loaded; }
  void Unload() { m_loaded = false; }
  void Lock() { ++m_lockCount; }
  void Unlock() { --m_lockCount; }
  bool IsLocked() const { return m_lockCount > 0; }
  void SetFlushTexturesOnRelease(bool flush) { m_flushTexturesOnRelease = flush; }
  bool GetOverlappedLockedWarning() const { return m_overlappedLockedWarning; }
  bool GetReloadedInFrameWarning() const { return m_reloadedInFrameWarning; }

  // A texture already in the group is ignored; a surface texture only joins when it is an 8-bit view. The
  // capture is released.
  void AddTexture(gxTexture* texture);
  gxTextureGroupCapture* CreateCapture();
  // Unloaded; the textures flushed when asked; the capture and its upload list given back.
  void ReleaseCapture();
  // Once per frame: one CALL of the upload list in the current display list, after unloading the groups
  // this one overlaps in the region.
  void Load(gxTextureGroupRegion* region);

 private:
  std::vector<gxTexture*> m_textures;
  int m_memorySize;
  int m_dmaSize;
  gxTextureGroupCapture* m_capture;
  int m_lockCount;
  std::string m_name;
  int m_lastLoadFrame;
  bool m_loaded;
  bool m_flushTexturesOnRelease;
  bool m_overlappedLockedWarning;
  bool m_reloadedInFrameWarning;
};
