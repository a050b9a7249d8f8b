#include "graphics/device/GX_RenderScheme.h"

gxRenderScheme::~gxRenderScheme() = default;
