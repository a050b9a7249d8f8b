// The state of one view's cull pass over its scene tree: which nodes take part, the camera-space frustum,
// the display lists that receive visible nodes, and the stack of model-to-camera matrices.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"

class gxCamera;
class gxDisplayList;
class gxViewport;

class gxSceneTraversalInfo {
 public:
  static constexpr int kDisplayListCount = 32;
  static constexpr int kMatrixStackSize = 64;

  // A node takes part when (flags AND mask) equals value. More than 32 lists is fatal. The stack starts
  // empty: the caller writes the world-to-camera matrix with PushMatrix, then makes the walk current.
  gxSceneTraversalInfo(gxDisplayList* const* lists, int count, gxViewport& viewport, unsigned int mask,
                       unsigned int value, gxCamera& camera);
  // Stops being the current walk.
  ~gxSceneTraversalInfo();
  gxSceneTraversalInfo(const gxSceneTraversalInfo&) = delete;
  gxSceneTraversalInfo& operator=(const gxSceneTraversalInfo&) = delete;

  static void SetTraversalInfo(gxSceneTraversalInfo* info) { s_current_traversal_info = info; }

  unsigned int GetNodeMask() const { return m_nodeMask; }
  unsigned int GetNodeValue() const { return m_nodeValue; }
  gxCameraSpaceFrustum& GetFrustum() { return m_frustum; }
  const gxCameraSpaceFrustum& GetFrustum() const { return m_frustum; }
  gxCamera& GetCamera() const { return *m_camera; }
  gxViewport& GetViewport() const { return *m_viewport; }

  // The list at a node's index; null when the walk has none there.
  gxDisplayList* GetDisplayList(int index) const {
    return static_cast<unsigned>(index) < static_cast<unsigned>(kDisplayListCount) ? m_displayLists[index] : nullptr;
  }
  int GetDisplayListCount() const { return m_displayListCount; }

  // The next free slot, now taken; a push past the 64th slot is fatal.
  mlMatrix3x4* PushMatrix() {
    if (m_matrixStackTop == m_matrixStackEnd) MatrixStackOverflow();
    return m_matrixStackTop++;
  }
  void PopMatrix() { --m_matrixStackTop; }
  // The matrix of the innermost transformed node (the camera's at the top level).
  mlMatrix3x4& GetTopMatrix() const { return m_matrixStackTop[-1]; }
  int GetMatrixDepth() const { return static_cast<int>(m_matrixStackTop - m_matrixStack); }

  static gxSceneTraversalInfo* s_current_traversal_info;

 private:
  [[noreturn]] static void MatrixStackOverflow();

  unsigned int m_nodeMask;
  unsigned int m_nodeValue;
  gxCameraSpaceFrustum m_frustum;
  gxCamera* m_camera;
  gxViewport* m_viewport;
  mlMatrix3x4* m_matrixStackTop;
  gxDisplayList* m_displayLists[kDisplayListCount];
  int m_displayListCount;
  mlMatrix3x4 m_matrixStack[kMatrixStackSize];
  mlMatrix3x4* m_matrixStackEnd;
};
