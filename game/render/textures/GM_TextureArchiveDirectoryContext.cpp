/*
 * The constructor copies the current directory into m_saved before overwriting it and the
 * destructor writes that copy back, so nested contexts must end in reverse order of construction.
 */
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"

#include "game/render/textures/GM_TextureArchive.h"

gmTextureArchiveDirectoryContext::gmTextureArchiveDirectoryContext(const qorString& directory) {
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    m_saved = archive->GetDirForModelTextures();
    archive->SetDirForModelTextures(directory);
  }
}

gmTextureArchiveDirectoryContext::~gmTextureArchiveDirectoryContext() {
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->SetDirForModelTextures(m_saved);
}
