/*
 * Holds the shared archive pointer and nulls it on destruction.
 */
#include "graphics/device/GX_TextureArchive.h"

gxTextureArchive* gxTextureArchive::s_instance = nullptr;

gxTextureArchive::~gxTextureArchive() {
  s_instance = nullptr;
}
