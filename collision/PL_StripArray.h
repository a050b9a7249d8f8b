// The strips of a mesh collision model, held once and shared by every copy of the model through a
// reference count. plStripArrayNull is the empty set that new models refer to until they get strips.
#pragma once
#include <memory>
#include <vector>

class plCollisionStrip;

class plStripArray {
 public:
  // No strips; the reference count is that of the one taking it.
  plStripArray();
  ~plStripArray();
  plStripArray(const plStripArray&) = delete;
  plStripArray& operator=(const plStripArray&) = delete;

  int GetStripCount() const { return static_cast<int>(strips.size()); }
  const plCollisionStrip& GetStrip(int i) const { return *strips[static_cast<std::size_t>(i)]; }
  // Triangles the strips hold: position count - 2 for each strip of three or more positions.
  int GetTriangleCount() const;
  // Appends an empty strip and returns it.
  plCollisionStrip& AddStrip();

  plStripArray* AddReference();
  // Drops one reference; the last deletes the set. The empty set is never deleted.
  void DropReference();

  std::vector<std::unique_ptr<plCollisionStrip>> strips;
  int referenceCount;
};

extern plStripArray plStripArrayNull;
