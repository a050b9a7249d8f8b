// A position behaviour that works on the result of an inner one; the listener's reference goes to both.
#pragma once
#include "sound/library/AU_PositionBehaviour.h"

class auChainedPositionBehaviour : public auPositionBehaviour {
 public:
  // The inner behaviour is not owned.
  explicit auChainedPositionBehaviour(auPositionBehaviour* inner) : m_inner(inner) {}

  void SetReferencePosition(const mlVector3D& position) override;
  void SetReferenceOrientation(const mlVector3D& forward, const mlVector3D& up) override;

 protected:
  const auPositionBehaviour& GetInner() const { return *m_inner; }

 private:
  auPositionBehaviour* m_inner;
};
