#include "graphics/device/GX_ConsoleFont_SGI.h"

#include "files/PK_EmbeddedZipArchive.h"
#include "graphics/device/GX_ConsoleFontArchive.h"
#include "graphics/device/GX_TexturePS2.h"

gxxConsoleFont_SGI::~gxxConsoleFont_SGI() {
  ReleaseTexture();
}

gxTexture* gxxConsoleFont_SGI::GetTexture() {
  if (m_texture == nullptr) {
    // Open only while the texture loads: its members are reachable by name meanwhile.
    pkxEmbeddedZipArchive archive(g_gxConsoleFontArchive, g_gxConsoleFontArchiveSize);
    m_texture = new gxTexturePS2("ConsoleFont", "CONSOLE");
    if (!m_texture->IsLoaded()) m_texture->Load();
  }
  return m_texture;
}
