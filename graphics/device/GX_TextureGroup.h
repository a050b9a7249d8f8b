// A set of textures gathered to be placed in video memory together (a level part, the sky, the effects);
// each texture is in it once.
#pragma once
#include <vector>

class gxTexture;

class gxTextureGroup {
 public:
  // A texture already in the group is not added again.
  void AddTexture(gxTexture* texture);
  int GetTextureCount() const { return static_cast<int>(m_textures.size()); }
  gxTexture* GetTexture(int index) const { return m_textures[static_cast<std::size_t>(index)]; }

 private:
  std::vector<gxTexture*> m_textures;
};
