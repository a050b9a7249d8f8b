// A chunked display list of mesh surfaces that can draw every element under one constant render state and
// one shader block (the sky, the shadow scene).
#pragma once
#include "game/render/displaylists/GM_DisplayListBase.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

class gmDisplayList_ConstantState : public gmDisplayListBase, public gxMeshSurface::Renderer {
 public:
  gmDisplayList_ConstantState();
  ~gmDisplayList_ConstantState() override;

  // Mesh surfaces only; other nodes are ignored.
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  // The entries without node behaviours, under the constant state while it is enabled.
  void Render() override;
  void RenderMeshSurface(gxMeshSurface* mesh, int first, int end) override;

  void SetShaderBlock(unsigned int block) { m_shaderBlock = block; }
  unsigned int GetShaderBlock() const { return m_shaderBlock; }
  gxSurfaceProperties& GetSurfaceProperties() { return m_surfaceProperties; }
  // Elements of meshes whose display-list index equals the key get their own state block first.
  void SetSurfaceKey(int key) { m_surfaceKey = key; }
  int GetSurfaceKey() const { return m_surfaceKey; }
  void SetConstantStateEnabled(bool enabled) { m_constantStateEnabled = enabled; }
  bool IsConstantStateEnabled() const { return m_constantStateEnabled; }

 private:
  void ApplyConstantState() const;

  unsigned int m_shaderBlock = 0x80000001u;
  gxSurfaceProperties m_surfaceProperties;
  int m_surfaceKey = -1;
  bool m_constantStateEnabled = true;
};
