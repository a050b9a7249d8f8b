/*
 * Swaps the archive's model-texture folder, taking null as an empty name; without an archive
 * nothing is saved or set.
 */
#include "game/ui/GM_TextureArchiveDirectoryContext.h"

#include "game/render/GM_TextureArchive.h"

gmTextureArchiveDirectoryContext::gmTextureArchiveDirectoryContext(const char* directory) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  if (archive == nullptr) return;
  m_savedDirectory = archive->GetDirForModelTextures();
  archive->SetDirForModelTextures(directory != nullptr ? directory : "");
}
