// "Motion Trail": a short band of five sections between an object's pose this frame and the frame before,
// running on as far again past the earlier pose; the owner supplies both poses every frame.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

class gmComponent_MotionTrailInstance : public gmDataDrivenEffectComponentInstance {};

class gmComponent_MotionTrail : public gmDataDrivenEffectComponent {
 public:
  static const gmParameterDescriptionFormal s_description[];
  static constexpr int kVertexCount = 10;

  explicit gmComponent_MotionTrail(gmDataDrivenEffectComponentType* type);
  ~gmComponent_MotionTrail() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance*) override {}
  void EndComponent(gmDataDrivenEffectComponentInstance*) override {}
  void UpdateComponent(float, float, gmDataDrivenEffectComponentInstance*) override {}
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

  const gxPrimitiveVertex* GetVertices() const { return m_vertices; }

 private:
  enum {
    Position,
    PreviousPosition,
    Orientation,
    PreviousOrientation,
    Interpolation,
    Size,
    Color,
    Texture,
    PixelBlendMode,
    Count
  };
  gmParameterSlot m_values[Count];
  gxPrimitiveVertex m_vertices[kVertexCount];
};
