// A named byte range of GS local memory, kept in the book of a video memory partition: the base of render
// surfaces, texture regions and the device's reserved areas.
#pragma once
#include <string>

class gxVideoMemoryObject;
class gxVideoMemoryPartition;

struct gxVideoMemoryRange {
  int start;
  int end;  // one past the last byte
};

enum gxVideoObjectPlacement : int {
  gxVideoObjectPlacement_PlaceAtStart = 0,
  gxVideoObjectPlacement_PlaceAtEnd = 1,
  gxVideoObjectPlacement_PlaceBefore = 2,
  gxVideoObjectPlacement_PlaceAfter = 3,
};

// Flags 1 (colour buffer) and 2 (depth buffer) ask for page alignment; the partition ignores the others.
struct gxVideoObjectAllocationContext {
  gxVideoMemoryObject* reference;
  int placement;
  unsigned int flags;
};

class gxVideoMemoryObject {
 public:
  // Joins the partition's children when one is given.
  explicit gxVideoMemoryObject(gxVideoMemoryPartition* partition);
  virtual ~gxVideoMemoryObject();
  gxVideoMemoryObject(const gxVideoMemoryObject&) = delete;
  gxVideoMemoryObject& operator=(const gxVideoMemoryObject&) = delete;

  virtual const char* GetTypeName() const;
  // Writes the object's trace line to the debug output.
  virtual void Trace();
  virtual void Validate() {}
  // Stores the range, then HandleResize.
  virtual void SetMemoryRange(const gxVideoMemoryRange& range);
  virtual void ShrinkToFit() {}
  // Tells the partition's layout handler, when there is one.
  virtual void HandleResize();
  // A range from the partition, then the layout handler hears of a resize and of an allocation.
  virtual void Allocate(int size, const gxVideoObjectAllocationContext& context);

  void SetName(const std::string& name) { m_name = name; }
  const std::string& GetName() const { return m_name; }
  const gxVideoMemoryRange& GetMemoryRange() const { return m_range; }
  gxVideoMemoryPartition* GetPartition() const { return m_partition; }
  int GetDepth() const { return m_depth; }
  bool IsFixed() const { return m_isFixed; }
  void SetFixed(bool fixed) { m_isFixed = fixed; }
  // The trace line: indented type name and quoted name in 42 columns, size in KiB, start and end in hex.
  std::string FormatTraceLine() const;
  void TraceText(const std::string& line) const;

 private:
  bool m_isFixed;
  gxVideoMemoryPartition* m_partition;
  int m_depth;
  std::string m_name;
  gxVideoMemoryRange m_range;
};
