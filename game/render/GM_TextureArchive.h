// The game's texture archive: the textures the program loads, by name, each tagged with the texture class
// in force when it loaded, with size statistics. Each executor owns one for its lifetime.
// Stand-in: tags no texture with its class and deletes none by class yet; the statistics are the total size.
#pragma once
#include "graphics/device/GX_TextureArchiveSimple.h"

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

 private:
  static gmTextureArchive* s_instance;
  int m_classForNewTextures = 0;
  int m_totalTextureBytes = 0;
};
