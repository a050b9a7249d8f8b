#include "game/render/GM_TextureArchive.h"

gmTextureArchive* gmTextureArchive::s_instance = nullptr;

gmTextureArchive::gmTextureArchive() {
  s_instance = this;
}

gmTextureArchive::~gmTextureArchive() {
  if (s_instance == this) s_instance = nullptr;
}

void gmTextureArchive::RecalculateTextureStats() {
  m_totalTextureBytes = GetTotalMemorySize();
}
