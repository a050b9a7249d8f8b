/*
 * Finds or creates textures by name on top of the simple archive and keeps a list beside it with
 * each managed texture's class and size. The class set for new textures steers GetTexture and is
 * recorded with what gets created; unmanaged textures are left off the list. Lookups extend the
 * model texture directory for the length of the call, and CreateTexture builds the file path from
 * it. The deleting methods take a texture off the list before the texture itself goes, so the list
 * does not keep a dead pointer.
 */
#include "game/render/textures/GM_TextureArchive.h"

#include "files/PK_Directory.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "foundation/util/UT_Filename.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TexturePS2.h"

namespace {

constexpr unsigned int kKeptAliveOption = gxTexture::TextureOptionSurface;
constexpr const char* kEffectsDirectory = "FXtxtr";
constexpr const char* kEffectsPrefix = "FX_";

bool KeptAlive(const gxTexture* texture) {
  return (texture->GetOptions() & kKeptAliveOption) != 0;
}

}  // namespace

gmTextureArchive* gmTextureArchive::s_instance = nullptr;

gmTextureArchive::gmTextureArchive() {
  m_descriptions.reserve(450);
  s_instance = this;
}

// DeleteTexture drops the list entry even for a texture that is kept alive, so the loop that
// follows shortens the list each time and comes to an end.
gmTextureArchive::~gmTextureArchive() {
  if (s_instance == this) s_instance = nullptr;
  while (!m_descriptions.empty()) DeleteTexture(m_descriptions.front().texture);
}

// Adds a backslash only when both parts are non-empty and neither has a separator at the join: A
// and B give A\B, while A/ and B give A/B.
qorString gmTextureArchive::ConcatenateTextureNames(const qorString& directory, const qorString& name) const {
  qorString joined = directory;
  if (!directory.empty() && !name.empty()) {
    const char last = directory.back();
    const char first = name.front();
    if (last != '/' && last != '\\' && first != '/' && first != '\\') joined += '\\';
  }
  return joined + name;
}

gxTexture* gmTextureArchive::CreateTexture(const char* name) {
  // An empty name is no texture.
  if (m_lookingUp || name == nullptr || name[0] == '\0') return nullptr;
  const qorString upper = qorStringToUppercase(name);
  qorString path = ConcatenateTextureNames(m_modelTextureDirectory, upper);
  // A name from data that would reach above the data root makes a texture with no file to read.
  if (!pkDirectory::Instance().StaysBelowRoot(path)) path.clear();
  gxTexture* texture = new gxTexturePS2(upper.c_str(), path.c_str());
  // Recorded here but not yet filed under its name; that is left to the caller.
  if (m_classForNewTextures != UnManaged)
    m_descriptions.push_back({texture, m_classForNewTextures, texture->GetMemorySize()});
  return texture;
}

// An unmanaged request creates a new texture on each call. Otherwise the name without its
// directory is the key, so A\FIRE and B\FIRE mean the same texture and the directory counts only
// when it is first created.
gxTexture* gmTextureArchive::GetTexture(const char* name) {
  const utFilename split(name);
  const qorString saved = m_modelTextureDirectory;
  m_modelTextureDirectory = ConcatenateTextureNames(saved, split.GetDirectory());
  gxTexture* texture = nullptr;
  if (m_classForNewTextures == UnManaged) {
    texture = CreateTexture(split.GetName());
  } else if (m_classForNewTextures == FX) {
    // Effects textures are filed under a prefixed key, FX_FIRE for FIRE, so they do not clash with
    // a model texture of that name.
    const qorString key = qorString(kEffectsPrefix) + split.GetName();
    // The base archive's lookup, with creation held off: a miss gives null and stores nothing.
    m_lookingUp = true;
    texture = gxTextureArchiveSimple::GetTexture(key.c_str());
    m_lookingUp = false;
    if (texture == nullptr) {
      texture = CreateTexture(split.GetName());
      if (texture != nullptr) {
        // Renamed after creation, so the file is still sought without the prefix, and before
        // filing, so the next lookup finds it under the key.
        texture->SetName(key.c_str());
        gxTextureArchiveSimple::AddTexture(texture);
      }
    }
  } else {
    texture = gxTextureArchiveSimple::GetTexture(split.GetName());
  }
  m_modelTextureDirectory = saved;
  return texture;
}

gxTexture* gmTextureArchive::GetTextureInClassDir(const char* name, int textureClass) {
  const int savedClass = m_classForNewTextures;
  m_classForNewTextures = textureClass;
  gxTexture* texture = nullptr;
  if (textureClass == FX) {
    // Effects paths start from the root, whatever directory is current. The inner block ends the
    // directory context before Pop, so the two are undone in reverse order.
    pkDirectory::Instance().Push("/");
    {
      gmTextureArchiveDirectoryContext directory(kEffectsDirectory);
      texture = GetTexture(name);
    }
    pkDirectory::Instance().Pop();
  } else {
    texture = GetTexture(name);
  }
  m_classForNewTextures = savedClass;
  return texture;
}

void gmTextureArchive::AddTexturesToGroupByClass(gxTextureGroup* group, int textureClass) {
  if (group == nullptr) return;
  for (const gmTextureDescription& description : m_descriptions)
    if (description.textureClass == textureClass) group->AddTexture(description.texture);
}

void gmTextureArchive::DeleteTexturesByClass(int textureClass) {
  // The index moves on only when nothing is erased, because erasing shifts the next entry into the
  // current place.
  for (std::size_t i = 0; i < m_descriptions.size();) {
    if (m_descriptions[i].textureClass != textureClass) {
      ++i;
      continue;
    }
    gxTexture* texture = m_descriptions[i].texture;
    m_descriptions.erase(m_descriptions.begin() + static_cast<std::ptrdiff_t>(i));
    if (!KeptAlive(texture)) gxTextureArchiveSimple::DeleteTexture(texture);
  }
}

// Deletes every listed texture of that name, ignoring case. Effects textures must be named with
// their prefix, and unmanaged ones are not found.
void gmTextureArchive::DeleteTexture(const char* name) {
  const qorString wanted = name != nullptr ? name : "";
  for (std::size_t i = 0; i < m_descriptions.size();) {
    gxTexture* texture = m_descriptions[i].texture;
    if (qorStringCompareNoCase(texture->GetName(), wanted) != 0) {
      ++i;
      continue;
    }
    m_descriptions.erase(m_descriptions.begin() + static_cast<std::ptrdiff_t>(i));
    if (!KeptAlive(texture)) gxTextureArchiveSimple::DeleteTexture(texture);
  }
}

// Also takes a texture that is not on the list. One carrying the surface option loses its entry
// but is not deleted.
void gmTextureArchive::DeleteTexture(gxTexture* texture) {
  if (texture == nullptr) return;
  for (std::size_t i = 0; i < m_descriptions.size();) {
    if (m_descriptions[i].texture == texture) {
      m_descriptions.erase(m_descriptions.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (!KeptAlive(texture)) gxTextureArchiveSimple::DeleteTexture(texture);
}

void gmTextureArchive::AddTexture(gxTexture* texture) {
  if (texture == nullptr) return;
  // A texture replaced under the same name is no longer the archive's.
  for (std::size_t i = 0; i < m_descriptions.size();) {
    const gxTexture* held = m_descriptions[i].texture;
    // Only the list entry goes; the earlier texture is not deleted here.
    if (held != texture && qorStringCompareNoCase(held->GetName(), texture->GetName()) == 0) {
      m_descriptions.erase(m_descriptions.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  gxTextureArchiveSimple::AddTexture(texture);
  // A texture already listed keeps its class and gets no second entry, which would count its bytes
  // twice.
  if (m_classForNewTextures != UnManaged && GetTextureClass(texture) < 0)
    m_descriptions.push_back({texture, m_classForNewTextures, texture->GetMemorySize()});
}

void gmTextureArchive::RemoveTexture(gxTexture* texture) {
  if (texture == nullptr) return;
  for (std::size_t i = 0; i < m_descriptions.size();) {
    if (m_descriptions[i].texture == texture) {
      m_descriptions.erase(m_descriptions.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Taken out of the archive without being deleted here, unlike DeleteTexture.
  gxTextureArchiveSimple::RemoveTexture(texture);
}

// Textures not loaded keep the size last recorded. GetTotalTextureBytes adds up these recorded
// sizes, so run this first when textures have been loaded since.
void gmTextureArchive::RecalculateTextureStats() {
  for (gmTextureDescription& description : m_descriptions)
    if (description.texture->IsLoaded()) description.memorySize = description.texture->GetMemorySize();
}

int gmTextureArchive::GetTotalTextureBytes() const {
  int total = 0;
  for (const gmTextureDescription& description : m_descriptions) total += description.memorySize;
  return total;
}

// Gives -1 for a texture not on the list; AddTexture relies on that being negative.
int gmTextureArchive::GetTextureClass(const gxTexture* texture) const {
  for (const gmTextureDescription& description : m_descriptions)
    if (description.texture == texture) return description.textureClass;
  return -1;
}
