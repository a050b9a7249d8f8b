// Where a 3-D voice sounds from, worked out from the listener's place: a shape's nearest point instead of
// one point. Computed on demand (mode 0) or whenever the reference position changes (mode 1).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class auPositionBehaviour {
 public:
  enum CalculationMode { CalculationMode_OnDemand = 0, CalculationMode_OnReferenceChange = 1 };

  auPositionBehaviour();
  virtual ~auPositionBehaviour() = default;
  auPositionBehaviour(const auPositionBehaviour&) = delete;
  auPositionBehaviour& operator=(const auPositionBehaviour&) = delete;

  virtual void SetReferencePosition(const mlVector3D& position);
  // Stored only; the next calculation uses it.
  virtual void SetReferenceOrientation(const mlVector3D& forward, const mlVector3D& up);
  virtual mlVector3D CalculatePosition() const = 0;

  void SetCalculationMode(CalculationMode mode) { m_mode = mode; }
  // On demand: calculates and caches first. Either way returns the cache.
  const mlVector3D& GetPosition() const;

  const mlVector3D& GetReferencePosition() const { return m_referencePosition; }
  const mlVector3D& GetReferenceForward() const { return m_referenceForward; }
  const mlVector3D& GetReferenceUp() const { return m_referenceUp; }

 private:
  mlVector3D m_referencePosition;
  mlVector3D m_referenceForward;
  mlVector3D m_referenceUp;
  mutable mlVector3D m_cachedPosition;
  CalculationMode m_mode;
};
