// The reference-counted base of the objects that several holders share (prototypes, shaders, vertex and
// geometry sets). The count starts at 0; each class says what giving a reference back does.
#pragma once
#include "graphics/scene/GX_HeapObject.h"

class gxSharedObject : public gxHeapObject {
 public:
  int GetReferenceCount() const { return m_referenceCount; }
  void AddReference() { ++m_referenceCount; }
  // Drops one reference and destroys the object at 0.
  void Release();
  // Drops one reference and returns the count left; the caller decides what follows (the render device
  // dropping its own reference on a set).
  int DropReference() { return --m_referenceCount; }

 private:
  int m_referenceCount = 0;
};

// A shared object that the resource statistics count under `Kind`.
template <int Kind>
class gxSharedResource : public gxSharedObject {
 public:
  static constexpr int kResourceKind = Kind;
};
