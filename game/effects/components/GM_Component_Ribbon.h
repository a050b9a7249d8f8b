// "Ribbon": records a long path from the key points and directions its owner supplies, a smooth cubic curve
// from each key to the next sampled into a ring of at most 100 points, and draws it as a camera-facing band
// whose texture runs along the recorded length.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

class mlVector4D;

class gmComponent_RibbonInstance : public gmDataDrivenEffectComponentInstance {
 public:
  static constexpr int kMaxPoints = 100;

  struct ribbonPoint {
    mlVector3D position;
    // The length of the recorded path from the first point since begin up to this one.
    float length;
  };

  gmComponent_RibbonInstance() : m_points(new ribbonPoint[kMaxPoints]) {}
  ~gmComponent_RibbonInstance() override { delete[] m_points; }

  // Empty, with the capacity kept.
  void Clear() {
    m_count = 0;
    m_writeIndex = 0;
    m_hasPreviousKey = false;
    m_totalLength = 0.0f;
  }

  ribbonPoint* m_points;
  int m_count = 0;
  int m_writeIndex = 0;
  int m_capacity = kMaxPoints;
  mlVector3D m_previousKeyPosition = mlVector3DZero;
  mlVector3D m_previousKeyTangent = mlVector3DZero;
  bool m_hasPreviousKey = false;
  float m_totalLength = 0.0f;
};

class gmComponent_Ribbon : public gmDataDrivenEffectComponent {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_Ribbon(gmDataDrivenEffectComponentType* type);
  ~gmComponent_Ribbon() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float, float, gmDataDrivenEffectComponentInstance*) override {}
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

 private:
  enum {
    Position,
    NewCurvePointPosition,
    NewCurvePointDirection,
    Color,
    Radius,
    TextureOffset,
    Speed,
    TextureRepeats,
    RepeatPerUnitLength,
    StepCount,
    Texture,
    PixelBlendMode,
    TextureFilterMode,
    TextureBlendMode,
    TextureClampMode,
    DepthComparison,
    DepthWrite,
    ValidUpdate,
    MinPositionDelta,
    MinDirectionDelta,
    MaxPointCount,
    Count
  };

  void Record(gmComponent_RibbonInstance& ribbon);
  void Draw(const gmComponent_RibbonInstance& ribbon);

  gmParameterSlot m_values[Count];
  gmGenericInterfaceReduced_RenderStateBlock m_stateBlock;
};

// Whether every coordinate is a number: keys and pairs that are not are not recorded.
bool gmIsFinite(const mlVector3D& v);

// The shared parameter row of a Hermite walk of "Step Count" + 1 points (entry k at t = k / "Step Count");
// a walk outside 1 to 39 points is fatal, named by the component's effect, its name and the value.
const mlVector4D* gmHermiteWalkRow(gmDataDrivenEffectComponent& component, int stepCount);
