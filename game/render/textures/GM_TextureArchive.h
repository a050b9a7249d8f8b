// The game's texture archive: the one object through which game code fetches textures by name. Each
// texture it makes is tagged with the texture class in force at that moment, so that whole classes can be
// handed to a texture group or deleted together; names are resolved against a current directory for model
// textures; effect textures live in their own directory "FXtxtr" under their own "FX_" names.
#pragma once
#include "graphics/device/GX_TextureArchiveSimple.h"

#include <vector>

class gxTextureGroup;

class gmTextureArchive : public gxTextureArchiveSimple {
 public:
  enum TextureClass : int {
    None = 0,
    FX = 1,
    Loading = 2,
    Fonts = 3,
    UI = 4,
    InGameUI = 5,
    World = 6,
    Creatures = 7,
    EcoSystem = 8,
    HUD = 9,
    Pickups = 10,
    GizmitePickup = 11,
    Debugging = 12,
    // Textures that get no description: never grouped or deleted by class, and made anew on each request.
    UnManaged = 13,
  };

  struct gmTextureDescription {
    gxTexture* texture;
    int textureClass;
    int memorySize;
  };

  // Becomes the single instance.
  gmTextureArchive();
  ~gmTextureArchive() override;

  static gmTextureArchive* GetInstance() { return s_instance; }

  void SetClassForNewTextures(int textureClass) { m_classForNewTextures = textureClass; }
  int GetClassForNewTextures() const { return m_classForNewTextures; }
  const qorString& GetDirForModelTextures() const { return m_modelTextureDirectory; }
  // Callers set the directory through gmTextureArchiveDirectoryContext, which puts the old one back.
  void SetDirForModelTextures(const qorString& directory) { m_modelTextureDirectory = directory; }

  // The name's directory part is joined to the model-texture directory for the one request; its drive and
  // extension are dropped. Effect textures (class 1) are kept under "FX_" and the name; in class 13 every
  // request makes a new texture that the archive does not keep.
  gxTexture* GetTexture(const char* name) override;
  // The texture of the class, from its class's directory: effect textures from "FXtxtr" under "/".
  gxTexture* GetTextureInClassDir(const char* name, int textureClass);
  // A new texture named the name in upper case, read from the model-texture directory.
  gxTexture* CreateTexture(const char* name) override;
  // The directory and the name with one backslash between them when neither brings a separator.
  qorString ConcatenateTextureNames(const qorString& directory, const qorString& name) const;

  void AddTexturesToGroupByClass(gxTextureGroup* group, int textureClass);
  // Textures with option 0x1000 (render surfaces) lose their description but stay alive.
  void DeleteTexturesByClass(int textureClass);
  void DeleteTexture(const char* name) override;
  void DeleteTexture(gxTexture* texture) override;
  // A texture stored in place of another of the same name takes over; the one replaced is no longer the
  // archive's, nor is one removed from it.
  void AddTexture(gxTexture* texture) override;
  void RemoveTexture(gxTexture* texture) override;

  // Refreshes each loaded texture's memory size.
  void RecalculateTextureStats();
  // The memory sizes of the described textures, as last taken.
  int GetTotalTextureBytes() const;
  // Prints the statistics: nothing in this build.
  void TraceStats() const {}
  // Prints how a texture captured into a group was laid out: nothing in this build.
  void TraceTextureAnalysis(const gxTexture*) const {}

  // The class a texture was tagged with; -1 for one the archive does not describe.
  int GetTextureClass(const gxTexture* texture) const;
  const std::vector<gmTextureDescription>& GetDescriptions() const { return m_descriptions; }

 private:
  static gmTextureArchive* s_instance;
  qorString m_modelTextureDirectory;
  int m_classForNewTextures = None;
  bool m_lookingUp = false;
  std::vector<gmTextureDescription> m_descriptions;
};
