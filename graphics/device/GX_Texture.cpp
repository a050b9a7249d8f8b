/*
 * Holds the state common to textures and a queue for loading them later. AddToDeferredList pairs a
 * texture with the directory current at that moment; LoadDeferredTextures sorts the pairs, enters
 * each directory as needed, loads what is still unloaded and drops the queue. The destructor works
 * on the same queue, so a texture may die while it waits.
 */
#include "graphics/device/GX_Texture.h"

#include "files/PK_Directory.h"
#include "foundation/support/QOR_StringFunctions.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct gxTextureDeferredItem {
  qorString directory;
  gxTexture* texture;
};

gxTextureLoadingMode s_loadingMode = TextureLoadingImmediate;
std::unique_ptr<std::vector<gxTextureDeferredItem>> s_deferredList;

// Reads both textures, so neither may be null. Sorting by directory first makes the files of one
// directory load one after another.
bool gxTextureDeferredItemComparator(const gxTextureDeferredItem& a, const gxTextureDeferredItem& b) {
  const int directory = qorStringCompareNoCase(a.directory, b.directory);
  if (directory != 0) return directory < 0;
  return qorStringCompareNoCase(a.texture->GetFileName(), b.texture->GetFileName()) < 0;
}

}  // namespace

gxTexture::gxTexture(const char* name, const char* fileName)
    : m_pixelFormat{},
      m_depth(-1),
      m_loaded(false),
      m_name(name ? name : ""),
      m_fileName(fileName ? fileName : ""),
      m_options(0),
      m_referenceCount(0) {}

gxTexture::~gxTexture() {
  // The queue holds plain pointers: a destroyed texture must never be loaded from it.
  if (s_deferredList) {
    for (gxTextureDeferredItem& item : *s_deferredList) {
      if (item.texture == this) item.texture = nullptr;
    }
  }
}

void gxTexture::SetOption(Option option, bool on) {
  if (on) {
    m_options |= option;
  } else {
    m_options &= ~static_cast<unsigned int>(option);
  }
}

int gxTexture::GetPaletteCount() const {
  return (m_options & TextureOptionIndexed) ? 1 : 0;
}

// An indexed texture of depth 8 has 1 << 8 = 256 entries. A negative depth, or one of 31 and more
// that would overflow the shift, gives 0.
int gxTexture::GetPaletteEntryCount() const {
  const int depth = GetDepth();
  return (m_options & TextureOptionIndexed) && depth >= 0 && depth < 31 ? 1 << depth : 0;
}

// The caller's array needs room for GetPaletteEntryCount() entries; with a count of 0 nothing is
// written.
void gxTexture::GetPaletteEntryArray(unsigned int* entries) const {
  std::fill_n(entries, GetPaletteEntryCount(), 0xFFFFFFFFu);
}

void gxTexture::SetLoadingMode(gxTextureLoadingMode mode) {
  s_loadingMode = mode;
}

gxTextureLoadingMode gxTexture::GetLoadingMode() {
  return s_loadingMode;
}

void gxTexture::AddToDeferredList(gxTexture* texture) {
  if (!s_deferredList) s_deferredList = std::make_unique<std::vector<gxTextureDeferredItem>>();
  s_deferredList->push_back({pkDirectory::Instance().Get(), texture});
}

int gxTexture::GetDeferredCount() {
  return s_deferredList ? static_cast<int>(s_deferredList->size()) : 0;
}

void gxTexture::LoadDeferredTextures() {
  if (!s_deferredList) return;
  std::vector<gxTextureDeferredItem>& items = *s_deferredList;
  // Null entries (textures destroyed while queued) go first, out of the comparator's way.
  std::sort(items.begin(), items.end(), [](const gxTextureDeferredItem& a, const gxTextureDeferredItem& b) {
    // Two null entries must compare as equal, because std::sort needs a strict ordering.
    if (a.texture == nullptr || b.texture == nullptr) return a.texture == nullptr && b.texture != nullptr;
    return gxTextureDeferredItemComparator(a, b);
  });
  pkDirectory& directory = pkDirectory::Instance();
  // Items stay in the list while loading: a texture destroyed meanwhile clears its own entries.
  for (std::size_t i = 0; i < items.size(); ++i) {
    gxTexture* texture = items[i].texture;
    // A texture queued twice is skipped the second time if its first load succeeded.
    if (texture == nullptr || texture->IsLoaded()) continue;
    // A copy, because Load may queue more textures and so move the vector's items; the index loop
    // then reaches the new ones too.
    const qorString itemDirectory = items[i].directory;
    const bool push = !qorStringEquals(itemDirectory, directory.Get());
    if (push) directory.Push(itemDirectory);
    texture->Load();
    if (push) directory.Pop();
  }
  s_deferredList.reset();
}
