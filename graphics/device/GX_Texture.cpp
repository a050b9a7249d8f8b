#include "graphics/device/GX_Texture.h"

gxTexture::~gxTexture() = default;
