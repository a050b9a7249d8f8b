/*
 * Defines the pass's virtual destructor, the class's one out-of-line member.
 */
#include "graphics/scene/GX_GBSPRenderPassBehaviour.h"

gxxGBSPRenderPassBehaviour::~gxxGBSPRenderPassBehaviour() = default;
