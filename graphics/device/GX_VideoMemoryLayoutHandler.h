// What a partition tells about its children's ranges: an object got a new range, or was placed.
#pragma once

class gxVideoMemoryObject;

class gxVideoMemoryLayoutHandler {
 public:
  virtual ~gxVideoMemoryLayoutHandler() = default;
  virtual void HandleAllocation(gxVideoMemoryObject* object) = 0;
  virtual void HandleResize(gxVideoMemoryObject* object) = 0;
};
