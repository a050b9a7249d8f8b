// The root of the effect hierarchy: what the effect display lists would route an effect by, its own list
// index and the position it would be sorted at.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gxxSortableEffect {
 public:
  gxxSortableEffect() = default;
  virtual ~gxxSortableEffect();
  gxxSortableEffect(const gxxSortableEffect&) = delete;
  gxxSortableEffect& operator=(const gxxSortableEffect&) = delete;

  int GetDisplayListIndex() const { return m_displayListIndex; }
  void SetDisplayListIndex(int index) { m_displayListIndex = index; }
  const mlVector3D& GetSortPosition() const { return m_sortPosition; }
  void SetSortPosition(const mlVector3D& position) { m_sortPosition = position; }

 private:
  // -1: no display list of its own.
  int m_displayListIndex = -1;
  mlVector3D m_sortPosition = mlVector3D(0.0f, 0.0f, 0.0f);
};
