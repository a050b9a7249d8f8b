/*
 * Owns textures in a map ordered by name without case, creating them on demand. GetTexture looks a
 * name up and falls back on CreateTexture; creation does not load the image, which LoadTextures
 * does for the whole map. The next and previous calls walk the map in name order and wrap at its
 * ends.
 */
#include "graphics/device/GX_TextureArchiveSimple.h"

#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/device/GX_TexturePS2.h"

bool gxTextureArchiveSimple::NameOrder::operator()(const qorString& a, const qorString& b) const {
  return qorStringCompareNoCase(a, b) < 0;
}

gxTextureArchiveSimple::~gxTextureArchiveSimple() {
  // The member map is emptied before the deletes, so a lookup made while a texture is being
  // destroyed cannot find a dying one.
  Map textures;
  textures.swap(m_textures);
  for (auto& [name, texture] : textures) delete texture;
}

gxTexture* gxTextureArchiveSimple::GetTexture(const char* name) {
  const qorString key = name ? name : "";
  auto found = m_textures.find(key);
  if (found != m_textures.end()) return found->second;
  gxTexture* texture = CreateTexture(key.c_str());
  // A null result is not stored, so the next request for that name tries to create it again.
  if (texture != nullptr) m_textures[key] = texture;
  return texture;
}

gxTexture* gxTextureArchiveSimple::CreateTexture(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  return new gxTexturePS2(name, name);
}

void gxTextureArchiveSimple::AddTexture(gxTexture* texture) {
  m_textures[texture->GetName()] = texture;
}

// Only the entry goes: the texture stays alive and the archive no longer deletes it.
void gxTextureArchiveSimple::RemoveTexture(gxTexture* texture) {
  m_textures.erase(texture->GetName());
}

void gxTextureArchiveSimple::DeleteTexture(const char* name) {
  auto found = m_textures.find(name ? name : "");
  if (found == m_textures.end()) return;
  gxTexture* texture = found->second;
  // Erased first, while the iterator is valid and before the texture dies.
  m_textures.erase(found);
  delete texture;
}

void gxTextureArchiveSimple::DeleteTexture(gxTexture* texture) {
  m_textures.erase(texture->GetName());
  delete texture;
}

void gxTextureArchiveSimple::LoadTextures(int) {
  for (auto& [name, texture] : m_textures) {
    if (!texture->IsLoaded()) texture->Load();
  }
}

void gxTextureArchiveSimple::UnloadTextures(int) {
  for (auto& [name, texture] : m_textures) {
    if (texture->IsLoaded()) texture->Unload();
  }
}

void gxTextureArchiveSimple::TraceDetails() const {}

int gxTextureArchiveSimple::GetTotalMemorySize() const {
  int total = 0;
  for (const auto& [name, texture] : m_textures) total += texture->GetMemorySize();
  return total;
}

gxTexture* gxTextureArchiveSimple::GetNextTexture(const gxTexture* texture) {
  if (m_textures.empty()) return nullptr;
  if (texture == nullptr) return m_textures.begin()->second;
  // Searching by name means the texture itself need not be in the map. With a, b and c stored, b
  // leads to c, and c reaches the end and wraps to a.
  auto at = m_textures.upper_bound(texture->GetName());
  return at == m_textures.end() ? m_textures.begin()->second : at->second;
}

gxTexture* gxTextureArchiveSimple::GetPreviousTexture(const gxTexture* texture) {
  if (m_textures.empty()) return nullptr;
  if (texture == nullptr) return m_textures.begin()->second;
  auto at = m_textures.lower_bound(texture->GetName());
  return at == m_textures.begin() ? std::prev(m_textures.end())->second : std::prev(at)->second;
}
