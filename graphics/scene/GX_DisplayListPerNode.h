// The display list with one entry per queued node: the node, its clip flags and its model-to-camera matrix.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/scene/GX_DisplayList.h"

#include <vector>

struct gxSceneNodeBinEntry {
  gxSceneNode* node;
  unsigned int flags;
  mlMatrix3x4 transform;
};

class gxDisplayListPerNode : public gxDisplayList {
 public:
  // Room for `count` entries.
  explicit gxDisplayListPerNode(int count);
  ~gxDisplayListPerNode() override;

  void Clear() override;
  // No allocation: adding past the reserved room is fatal.
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  // While display-list rendering is switched on: the list's behaviour, then each entry in queue order with
  // its matrix and the node's own render behaviour around its drawing.
  void Render() override;
  // Room for `count` entries; the list is left empty.
  void Reserve(int count) override;
  void Release() override;
  int GetNodeCount() const override { return static_cast<int>(m_entries.size()); }

  const gxSceneNodeBinEntry& GetEntry(int index) const { return m_entries[static_cast<std::size_t>(index)]; }

 private:
  std::vector<gxSceneNodeBinEntry> m_entries;
  int m_reserved = 0;
};
