// "Zap": an electric arc between "Position" and "End Position" drawn as a jagged camera-facing band of 33
// points, built by random midpoint displacement from a seed chosen anew on every update, so that every
// render until the next update draws the same arc.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"

#include <cstdint>

class gmComponent_ZapInstance : public gmDataDrivenEffectComponentInstance {
 public:
  static constexpr int kPointCount = 33;

  // Scratch space of every zap while it renders; it holds nothing between renders.
  static mlVector3D s_sharedPointArray[kPointCount];

  float m_start[3] = {0.0f, 0.0f, 0.0f};
  float m_end[3] = {0.0f, 0.0f, 0.0f};
  std::uint32_t m_seed = 0;
  std::int32_t m_pointCount = kPointCount;
};

class gmComponent_Zap : public gmDataDrivenEffectComponent {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_Zap(gmDataDrivenEffectComponentType* type);
  ~gmComponent_Zap() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance*) override {}
  void EndComponent(gmDataDrivenEffectComponentInstance*) override {}
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

 protected:
  // The entries both lists share; the render parameters follow from `render` on.
  enum { Position, EndPosition, Variation, Dampening, Color, Radius, SlotCount = 16 };
  enum {
    Texture,
    TexturePaletteIndex,
    PixelBlendMode,
    TextureBlendMode,
    TextureClampMode,
    TextureFilterMode,
    DepthComparison,
    DepthWrite
  };

  gmComponent_Zap(gmDataDrivenEffectComponentType* type, const gmParameterDescriptionFormal* formal, int render);
  // Moves the arc's points before it is drawn; the plain zap leaves them.
  virtual void ShapeArc(mlVector3D* points, int count) const;

  gmParameterSlot m_values[SlotCount];

 private:
  const int m_render;
};
