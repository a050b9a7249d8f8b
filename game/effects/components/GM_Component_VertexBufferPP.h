// A component that lays a trail of particles along the path its effect's position travels, into a ring of
// 1,000 points that one pipeline effect ("PP-BufferColorTableQuad") draws for all the component's instances.
// The ring is cleared when the first instance begins after none ran; its particles take their colours from
// "Color" over their life.
#pragma once
#include "game/effects/components/GM_Component_ParticlePipelineBase.h"

class gmComponent_VertexBufferPP_Parameters;
class gxVertexSet;
class gxxParticleContext_ColorTable;
class gxxParticleEffect_VertexBuffer;

class gmComponent_VertexBufferPP : public gmComponent_ParticlePipelineBase {
 public:
  static constexpr int c_pointCount = 1000;
  static constexpr int c_colorCount = 32;
  // Vertex format of the points: positions, normals, texture coordinates.
  static constexpr unsigned int c_vertexFormat = 0x45;

  gmComponent_VertexBufferPP(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                             const gmComponent_VertexBufferPP_Parameters* parameters);
  ~gmComponent_VertexBufferPP() override;

  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float, float, gmDataDrivenEffectComponentInstance*) override {}
  float KillComponent(float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  void ClipComponent(gmDataDrivenEffectComponentInstance* instance) override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

  gxxParticleEffect_VertexBuffer* GetEffect() const { return m_effect; }
  gxxParticleContext_ColorTable* GetColorTable() const { return m_colorTable; }
  bool GetFillForward() const { return m_fillForward; }
  bool GetStarted() const { return m_started; }
  int GetRunningCount() const { return m_runningCount; }
  int GetWriteIndex() const { return m_writeIndex; }

 private:
  const gmComponent_VertexBufferPP_Parameters& Parameters() const;
  void CopyClips();

  bool m_fillForward = true;
  bool m_started = false;
  int m_runningCount = 0;
  int m_pointCount = c_pointCount;
  int m_writeIndex = 0;
  gxxParticleEffect_VertexBuffer* m_effect = nullptr;
  gxxParticleContext_ColorTable* m_colorTable = nullptr;
  gxVertexSet* m_vertexSet = nullptr;
};
