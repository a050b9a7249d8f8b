// The reference-counted base of objects that several owners share (prototypes, shaders, context sources,
// vertex and geometry sets): each holder adds a reference and removes it when done; the last one to go
// destroys the object, or the class says what giving the last reference back does.
#pragma once

class gxSharedObject {
 public:
  gxSharedObject() = default;
  virtual ~gxSharedObject();
  gxSharedObject(const gxSharedObject&) = delete;
  gxSharedObject& operator=(const gxSharedObject&) = delete;

  int GetReferenceCount() const { return m_referenceCount; }
  void AddReference() { ++m_referenceCount; }
  // The count after removing one.
  int RemoveReference() { return --m_referenceCount; }
  // Removes one reference and destroys the object when none is left.
  void Release();

 private:
  int m_referenceCount = 0;
};

// A shared object that the resource statistics count under `Kind`.
template <int Kind>
class gxSharedResource : public gxSharedObject {
 public:
  static constexpr int kResourceKind = Kind;
};
