/*
 * Sets up the state of one cull walk and takes it down again. The constructor copies the caller's
 * display-list pointers into a fixed table and leaves the matrix stack empty; the walk becomes
 * current only through SetTraversalInfo. PushMatrix ends in MatrixStackOverflow, which does not
 * return, once all 64 slots are taken.
 */
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

gxSceneTraversalInfo* gxSceneTraversalInfo::s_current_traversal_info = nullptr;

gxSceneTraversalInfo::gxSceneTraversalInfo(gxDisplayList* const* lists, int count, gxViewport& viewport,
                                           unsigned int mask, unsigned int value, gxCamera& camera)
    : m_nodeMask(mask),
      m_nodeValue(value),
      m_frustum(camera, viewport),
      m_camera(&camera),
      m_viewport(&viewport),
      m_matrixStackTop(m_matrixStack),
      m_displayLists{},
      m_displayListCount(count),
      m_matrixStackEnd(m_matrixStack + kMatrixStackSize) {
  // Tested before the copy because the table holds 32 pointers; a count of 0 passes and leaves
  // every entry null.
  if (count < 0 || count > kDisplayListCount) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gxSceneTraversalInfo: %d display lists, at most %d\n",
                                                                count, kDisplayListCount));
    qorFatalErrorMinimal();
  }
  for (int i = 0; i < count; ++i) m_displayLists[i] = lists[i];
}

gxSceneTraversalInfo::~gxSceneTraversalInfo() {
  // Another walk may have become current since, and its pointer must survive this one's end.
  if (s_current_traversal_info == this) s_current_traversal_info = nullptr;
}

void gxSceneTraversalInfo::MatrixStackOverflow() {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gxSceneTraversalInfo: more than %d transformed nodes nested in one walk\n", kMatrixStackSize));
  qorFatalErrorMinimal();
}
