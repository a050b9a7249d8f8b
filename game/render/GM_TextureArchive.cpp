/*
 * Tags textures with a class number on top of the base archive, which does the holding by name.
 * CreateTexture and AddTexture write the tags in m_classes, and the removing methods erase them
 * before they call the base. DeleteTexturesByClass uses the tags to drop a whole class at once.
 */
#include "game/render/GM_TextureArchive.h"

#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/device/GX_TexturePS2.h"

#include <vector>

gmTextureArchive* gmTextureArchive::s_instance = nullptr;

gmTextureArchive::gmTextureArchive() {
  s_instance = this;
}

gmTextureArchive::~gmTextureArchive() {
  // A newer archive may have become the instance meanwhile; its pointer must survive this one's
  // end.
  if (s_instance == this) s_instance = nullptr;
}

void gmTextureArchive::RecalculateTextureStats() {
  m_totalTextureBytes = GetTotalMemorySize();
}

gxTexture* gmTextureArchive::CreateTexture(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  const qorString folder = m_dirForModelTextures.empty() ? qorString() : m_dirForModelTextures + "/";
  gxTexture* texture = new gxTexturePS2(name, (m_pathPrefix + folder + name).c_str());
  m_classes[texture] = m_classForNewTextures;
  return texture;
}

void gmTextureArchive::AddTexture(gxTexture* texture) {
  // A texture replaced under the same name is no longer the archive's.
  for (auto at = m_classes.begin(); at != m_classes.end();) {
    if (at->first != texture && qorStringCompareNoCase(at->first->GetName(), texture->GetName()) == 0) {
      at = m_classes.erase(at);
    } else {
      ++at;
    }
  }
  gxTextureArchiveSimple::AddTexture(texture);
  // An existing tag is left alone by emplace: a texture created under class 2 stays 2 even when
  // the current class is 3 by now.
  m_classes.emplace(texture, m_classForNewTextures);
}

void gmTextureArchive::RemoveTexture(gxTexture* texture) {
  m_classes.erase(texture);
  gxTextureArchiveSimple::RemoveTexture(texture);
}

void gmTextureArchive::DeleteTexture(gxTexture* texture) {
  // The tag goes first, because the searches by name read through the keys of m_classes and must
  // not meet a deleted texture.
  m_classes.erase(texture);
  gxTextureArchiveSimple::DeleteTexture(texture);
}

void gmTextureArchive::DeleteTexture(const char* name) {
  const qorString key = name != nullptr ? name : "";
  for (auto at = m_classes.begin(); at != m_classes.end(); ++at) {
    if (qorStringCompareNoCase(at->first->GetName(), key) == 0) {
      m_classes.erase(at);
      break;
    }
  }
  gxTextureArchiveSimple::DeleteTexture(name);
}

int gmTextureArchive::GetTextureClass(const gxTexture* texture) const {
  const auto found = m_classes.find(texture);
  return found != m_classes.end() ? found->second : -1;
}

void gmTextureArchive::DeleteTexturesByClass(int textureClass) {
  // Collected first, since DeleteTexture erases from m_classes and would invalidate the iterator
  // of a loop still running over it.
  std::vector<gxTexture*> doomed;
  for (const auto& [texture, tag] : m_classes) {
    if (tag == textureClass) doomed.push_back(const_cast<gxTexture*>(texture));
  }
  for (gxTexture* texture : doomed) DeleteTexture(texture);
}
