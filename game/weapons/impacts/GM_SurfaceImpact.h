// One pooled surface reaction: a pre-made data-driven effect instance fed the impact's position, normal, the
// rotation onto the normal, the direction, and the reaction's normalised age ("Life", 0 to 1).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/weapons/impacts/GM_SurfaceImpactNode.h"

class gmDataDrivenEffectInstance;

// The parameters of the surface reactions, in this order: "Position", "Normal", "Normal Quaternion",
// "Direction", "Life". The block below holds values rather than slots, so the effects are asked for under
// this name in place of the actual list s_SurfaceImpactEffectParametersDescription.
extern const char* const s_SurfaceImpactLegacyParameters;

class gmSurfaceImpact : public gmSurfaceImpactNode {
 public:
  // The block the instance reads, laid out as the parameter description lists it.
  struct Parameters {
    mlVector3D position;
    mlVector3D normal;
    mlQuaternion normalQuaternion;
    mlVector3D direction;
    float life;
  };
  // How long a reaction runs: the effect archive gives no component timings yet, so every found effect
  // is taken to end after half a second.
  static constexpr float c_defaultEffectEndTime = 0.5f;

  // An instance of `effect` bound to the node's parameters. A null effect has no configuration: the node
  // never starts and ends at its first update. `endTime` is the time its longest component ends.
  explicit gmSurfaceImpact(const gmDataDrivenEffectArchive::Effect* effect,
                           float endTime = c_defaultEffectEndTime);
  ~gmSurfaceImpact() override;

  void Start(const mlVector3D& position, const mlVector3D& normal, const mlVector3D& direction);
  bool HasConfiguration() const { return m_effect != nullptr; }
  float GetEndTime() const { return m_endTime; }

  Parameters& GetParameters() { return m_parameters; }
  const Parameters& GetParameters() const { return m_parameters; }
  gmDataDrivenEffectInstance* GetInstance() const { return m_instance; }

 private:
  Parameters m_parameters;
  const gmDataDrivenEffectArchive::Effect* m_effect;
  float m_endTime;
  gmDataDrivenEffectInstance* m_instance;
};
