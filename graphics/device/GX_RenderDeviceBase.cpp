#include "graphics/device/GX_RenderDeviceBase.h"

gxRenderDeviceBase* gxRenderDeviceBase::s_instance = nullptr;
