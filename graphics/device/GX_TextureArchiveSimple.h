// The texture archive the program uses: a map from name (without case) to texture, owning its textures.
// A name asked for and not there is created as a native texture loaded from the file of that name.
#pragma once
#include "graphics/device/GX_TextureArchive.h"

#include <map>

class gxTextureArchiveSimple : public gxTextureArchive {
 public:
  gxTextureArchiveSimple() = default;
  // Deletes every texture in the map.
  ~gxTextureArchiveSimple() override;

  // The mapped texture, else CreateTexture's result stored under the name asked for (null stores nothing).
  gxTexture* GetTexture(const char* name) override;
  void SetOption(gxTexture::Option, bool value) override { m_option = value; }
  bool GetOption(gxTexture::Option) const override { return m_option; }
  void LoadTextures(int category) override;
  void UnloadTextures(int category) override;
  void TraceDetails() const override;
  // Null: the first texture; after the last, the first again.
  gxTexture* GetNextTexture(const gxTexture* texture) override;
  // Null: the first texture; before the first, the last.
  gxTexture* GetPreviousTexture(const gxTexture* texture) override;
  int GetTotalMemorySize() const override;

  // The texture must not be null: its name's entry goes, then the texture itself is deleted.
  virtual void DeleteTexture(gxTexture* texture);
  virtual void DeleteTexture(const char* name);
  // Stores under the texture's own name, replacing (not deleting) what was there.
  virtual void AddTexture(gxTexture* texture);
  virtual void RemoveTexture(gxTexture* texture);
  // Null for an empty name, else a native texture of that name and file.
  virtual gxTexture* CreateTexture(const char* name);

 private:
  struct NameOrder {
    bool operator()(const qorString& a, const qorString& b) const;
  };
  using Map = std::map<qorString, gxTexture*, NameOrder>;

  Map m_textures;
  bool m_option = true;
};
