/*
 * Counts the calls to the two texture group steps; the node and other arguments are ignored.
 */
#include "game/render/GM_TextureGroupUtil.h"

int gmTextureGroupUtil::s_addCount = 0;
int gmTextureGroupUtil::s_compileCount = 0;

void gmTextureGroupUtil::AddTexturesToTextureGroup(gxSceneNode*, int, bool, int) {
  ++s_addCount;
}

void gmTextureGroupUtil::CompileStateBlocks(gxSceneNode*, int, bool, int) {
  ++s_compileCount;
}
