// "Motion Strip": records the path of two moving points, one pair on every update, in a ring whose size is
// "NumberOfPoints" when the instance is made, and draws the band between the two recorded edges as one
// triangle strip, transparent at its old end and with the alpha of "Color" at its new one.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

class gmComponent_MotionStripInstance : public gmDataDrivenEffectComponentInstance {
 public:
  struct motionStripPoint {
    mlVector3D position;
    // The distance to the point recorded before it on the same edge; 0 for a point recorded while fewer
    // than two pairs existed and for the point that has become the oldest.
    float segmentLength;
  };

  // A capacity below 1 makes a ring that records nothing.
  explicit gmComponent_MotionStripInstance(int capacity);
  ~gmComponent_MotionStripInstance() override;

  void Clear();
  // Stores the pair at the write index, the oldest pair's lengths leaving the totals when the ring is full.
  void RecordPair(const mlVector3D& q1, const mlVector3D& q2);
  // The slot of the oldest pair and of the newest.
  int Oldest() const { return m_count == m_capacity ? m_writeIndex : 0; }
  int Newest() const { return m_writeIndex > 0 ? m_writeIndex - 1 : m_capacity - 1; }

  motionStripPoint* m_edge1;
  motionStripPoint* m_edge2;
  int m_count = 0;
  int m_writeIndex = 0;
  int m_capacity;
  float m_totalLength1 = 0.0f;
  float m_totalLength2 = 0.0f;
};

class gmComponent_MotionStrip : public gmDataDrivenEffectComponent {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_MotionStrip(gmDataDrivenEffectComponentType* type);
  ~gmComponent_MotionStrip() override;
  bool DoUpdate() override { return true; }
  void BeginComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance,
                       gmEffectSceneNode* node) override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

 private:
  enum {
    NewPosition1,
    NewPosition2,
    NumberOfPoints,
    Color,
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
    Count
  };
  gmParameterSlot m_values[Count];
  gmGenericInterfaceReduced_RenderStateBlock m_stateBlock;
};
