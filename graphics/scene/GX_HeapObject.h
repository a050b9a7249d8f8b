// Root base of the graphics library's polymorphic heap objects (scene nodes, behaviours, shared objects).
#pragma once

class gxHeapObject {
 public:
  gxHeapObject() = default;
  virtual ~gxHeapObject();
};
