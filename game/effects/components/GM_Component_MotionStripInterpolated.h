// "Motion Strip Interpolated": a motion strip that records only when its two points have moved or turned far
// enough, filling the gap with pairs sampled from two cubic curves; it can draw its edges a fixed width apart
// and a fixed length long, and fades out towards the end of the component's life.
#pragma once
#include "game/effects/components/GM_Component_MotionStrip.h"

class gmComponent_MotionStripInterpolatedInstance : public gmComponent_MotionStripInstance {
 public:
  using motionStripPoint = gmComponent_MotionStripInstance::motionStripPoint;

  explicit gmComponent_MotionStripInterpolatedInstance(int capacity) : gmComponent_MotionStripInstance(capacity) {}

  // Empty, with the previous keys forgotten.
  void ClearKeys() {
    Clear();
    m_hasPreviousKey = false;
  }

  mlVector3D m_previousKey1Position = mlVector3DZero;
  mlVector3D m_previousKey1Tangent = mlVector3DZero;
  mlVector3D m_previousKey2Position = mlVector3DZero;
  mlVector3D m_previousKey2Tangent = mlVector3DZero;
  bool m_hasPreviousKey = false;
};

class gmComponent_MotionStripInterpolated : public gmDataDrivenEffectComponent {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_MotionStripInterpolated(gmDataDrivenEffectComponentType* type);
  ~gmComponent_MotionStripInterpolated() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  void InitialiseParameters() override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

  // The fade of the whole strip at the local time: 1 before "Normalised Fadeout Time" of the duration, then
  // falling linearly to 0 at the end; never below 0 or above 1.
  float FadeFactor(float localTime) const;

 private:
  enum {
    NewPosition1,
    NewPosition2,
    NumberOfPoints,
    NewPositionDelta,
    NewDirectionDelta,
    StepCount,
    Color,
    AlphaStartFactor,
    Texture,
    TexturePaletteIndex,
    PixelBlendMode,
    TextureBlendMode,
    TextureClampMode,
    TextureFilterMode,
    DepthComparison,
    DepthWrite,
    TextureTileU,
    TextureTileV,
    TextureOffsetV,
    Width,
    Length,
    NormalisedFadeoutTime,
    Count
  };
  void SetInitialValues();

  gmParameterSlot m_values[Count];
  gmGenericInterfaceReduced_RenderStateBlock m_stateBlock;
};
