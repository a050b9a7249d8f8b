// The game's texture archive: the textures the program loads, by name, each tagged with the texture class
// in force when it loaded, with size statistics. Each executor owns one for its lifetime.
// The statistics are the total size.
#pragma once
#include "graphics/device/GX_TextureArchiveSimple.h"

#include <map>

class gmTextureArchive : public gxTextureArchiveSimple {
 public:
  // Becomes the single instance.
  gmTextureArchive();
  ~gmTextureArchive() override;

  static gmTextureArchive* GetInstance() { return s_instance; }

  void SetClassForNewTextures(int textureClass) { m_classForNewTextures = textureClass; }
  int GetClassForNewTextures() const { return m_classForNewTextures; }
  // Recounts the bytes the loaded textures take.
  void RecalculateTextureStats();
  int GetTotalTextureBytes() const { return m_totalTextureBytes; }
  // Prints the statistics: nothing in this build.
  void TraceStats() const {}
  // Prints how a texture captured into a group was laid out: nothing in this build.
  void TraceTextureAnalysis(const gxTexture*) const {}

  // Textures created from then on read their file from the prefix followed by their name.
  void SetPathPrefix(const qorString& prefix) { m_pathPrefix = prefix; }
  const qorString& GetPathPrefix() const { return m_pathPrefix; }
  // The folder below the prefix that textures created from then on are read from ("" none).
  void SetDirForModelTextures(const qorString& folder) { m_dirForModelTextures = folder; }
  const qorString& GetDirForModelTextures() const { return m_dirForModelTextures; }
  // The class a texture was tagged with when it came into the archive; -1 for one the archive does not hold.
  int GetTextureClass(const gxTexture* texture) const;
  // Deletes every texture tagged with the class.
  void DeleteTexturesByClass(int textureClass);

  gxTexture* CreateTexture(const char* name) override;
  void AddTexture(gxTexture* texture) override;
  void RemoveTexture(gxTexture* texture) override;
  void DeleteTexture(gxTexture* texture) override;
  void DeleteTexture(const char* name) override;

 private:
  static gmTextureArchive* s_instance;
  int m_classForNewTextures = 0;
  int m_totalTextureBytes = 0;
  qorString m_pathPrefix;
  qorString m_dirForModelTextures;
  std::map<const gxTexture*, int> m_classes;
};
