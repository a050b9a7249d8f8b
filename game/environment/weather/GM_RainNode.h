// The scene node that draws rain patches: one brush of drops drawn once per patch, each patch from its start
// position to its end position of the frame, offset to the corner of the cell being drawn, through the
// "RainShader" block of the world effects' shader group. Drawn in display list 22, never culled by bounds.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

class gxMicrocodeClient;

// Rain is drawn only while this is true.
extern bool g_enableRain;
// The pixel blend given to the device while drawing (gxPixelBlend_Alpha).
extern int g_rainShaderBlendMode;

class gmRainNode : public gxSceneNode {
 public:
  static constexpr int c_displayList = 22;
  static constexpr int c_managedNodeType = 14;

  // Looks up the shader block (0 without a shader manager).
  gmRainNode();
  // Deletes the brush.
  ~gmRainNode() override;

  // Draws the patches at the current offset: nothing while rain is disabled or there are no patches.
  void Render() override;

  // Takes the brush (owned from now on) and the drawing values.
  void SetRainData(gxMicrocodeClient* brush, int mode, const gxColor& colour, float fadeDistance, float alpha);
  void SetPatches(int count, const mlVector4D* first, const mlVector4D* last);
  static void SetOffset(const mlVector3D& corner);

  unsigned int GetShaderBlock() const { return m_shaderBlock; }
  gxMicrocodeClient* GetBrush() const { return m_brush; }
  int GetPatchCount() const { return m_patchCount; }
  int GetMode() const { return m_mode; }
  float GetFadeDistance() const { return m_fadeDistance; }
  float GetAlpha() const { return m_alpha; }
  const gxColor& GetColour() const { return m_colour; }
  const mlVector4D* GetFirstPositions() const { return m_first; }
  const mlVector4D* GetLastPositions() const { return m_last; }

 private:
  unsigned int m_shaderBlock = 0;
  gxMicrocodeClient* m_brush = nullptr;
  int m_patchCount = 0;
  int m_mode = 1;
  float m_fadeDistance = 0.0f;
  float m_alpha = 0.0f;
  const mlVector4D* m_first = nullptr;
  const mlVector4D* m_last = nullptr;
  gxColor m_colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
};
