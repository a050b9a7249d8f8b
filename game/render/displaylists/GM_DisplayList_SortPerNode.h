// A display list of a fixed number of bins, drawn back to front by the camera-space depth of each node's
// own volume centre.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/scene/GX_DisplayList.h"

#include <cstdint>

class gmDisplayList_SortPerNode : public gxDisplayList {
 public:
  struct BinEntry {
    gxSceneNode* node;
    alignas(16) mlMatrix3x4 modelToCamera;
    std::uint32_t clipFlags;
    float depth;
  };

  explicit gmDisplayList_SortPerNode(int capacity);
  ~gmDisplayList_SortPerNode() override;

  void Clear() override { m_binEnd = m_binTable; }
  // Fatal when the list already holds its capacity.
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  void Render() override;
  // New bins for `count` entries; the list is left empty.
  void Reserve(int count) override;
  void Release() override {}
  int GetNodeCount() const override { return static_cast<int>(m_binEnd - m_binTable); }

  int GetCapacity() const { return m_capacity; }
  // Slot i of the table (in sorted order after Render).
  const BinEntry& GetBin(int slot) const { return *m_binTable[slot]; }
  // Orders the used slots furthest first; equal depths in either order.
  void SortFurthestToClosest();

 private:
  void Allocate(int capacity);

  BinEntry* m_bins = nullptr;
  BinEntry** m_binTable = nullptr;
  int m_capacity = 0;
  BinEntry** m_binEnd = nullptr;
};
