// The polygons a GBSP tree found visible this frame, in walk order; allocated once and refilled every
// frame. It holds one fewer than its capacity: further polygons are dropped for the frame.
#pragma once

struct gxxGBSPLeaf;

class gxxGBSPDisplayList {
 public:
  static constexpr int kDefaultCapacity = 4000;

  explicit gxxGBSPDisplayList(int capacity = kDefaultCapacity);
  ~gxxGBSPDisplayList();
  gxxGBSPDisplayList(const gxxGBSPDisplayList&) = delete;
  gxxGBSPDisplayList& operator=(const gxxGBSPDisplayList&) = delete;

  void Clear() { m_count = 0; }
  // Appends while count + 1 is below the capacity.
  void Add(const gxxGBSPLeaf* leaf) {
    if (m_count + 1 < m_capacity) m_leaves[m_count++] = leaf;
  }
  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  const gxxGBSPLeaf* GetLeaf(int index) const { return m_leaves[index]; }

 private:
  int m_capacity;
  int m_count = 0;
  const gxxGBSPLeaf** m_leaves;
};
