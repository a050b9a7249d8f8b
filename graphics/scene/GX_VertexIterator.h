// A walk over one attribute array of a locked vertex set: the first vertex's element and the byte stride
// from one vertex to the next; a null pointer means the set has no such array.
#pragma once

template <typename T>
struct gxVertexIterator {
  T* pointer = nullptr;
  int stride = 0;

  bool IsValid() const { return pointer != nullptr; }
  void Zero() {
    pointer = nullptr;
    stride = 0;
  }
  T& operator[](int index) const {
    return *reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(pointer) + static_cast<long>(index) * stride);
  }
};
