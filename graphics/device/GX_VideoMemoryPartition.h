// A partition of GS local memory: a video memory object whose children are placed relative to one another
// by allocation contexts (no free list, no search), and whose layout handler hears of their changes.
#pragma once
#include "graphics/device/GX_VideoMemoryObject.h"

#include <vector>

class gxVideoMemoryLayoutHandler;

class gxVideoMemoryPartition : public gxVideoMemoryObject {
 public:
  // Covers the parent's range, or all 4 MiB without a parent.
  explicit gxVideoMemoryPartition(gxVideoMemoryPartition* parent);
  // Destroys the children first.
  ~gxVideoMemoryPartition() override;

  const char* GetTypeName() const override;
  // Its own line, then its children's in address order.
  void Trace() override;
  void ShrinkToFit() override;

  // A range of `size` bytes placed by the context (changes nothing; a range that does not fit is traced
  // and clamped to the partition).
  gxVideoMemoryRange AllocateRange(int size, const gxVideoObjectAllocationContext& context);
  // {smallest child start, largest child end}; {start, start} without children.
  gxVideoMemoryRange GetMemoryRangeUsed() const;
  void SetLayoutHandler(gxVideoMemoryLayoutHandler* handler) { m_layoutHandler = handler; }
  gxVideoMemoryLayoutHandler* GetLayoutHandler() const { return m_layoutHandler; }

  void AddChild(gxVideoMemoryObject* child);
  void RemoveChild(gxVideoMemoryObject* child);
  const std::vector<gxVideoMemoryObject*>& GetChildren() const { return m_children; }

 private:
  std::vector<gxVideoMemoryObject*> m_children;
  gxVideoMemoryLayoutHandler* m_layoutHandler;
};

bool VideoObjectPreceedsInMemory(gxVideoMemoryObject* a, gxVideoMemoryObject* b);
