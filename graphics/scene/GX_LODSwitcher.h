// A node whose children are versions of one object at different levels of detail: culling measures the
// object's distance from the camera, picks one of the six detail levels from the shared view distances and
// culls only the children whose level mask holds that level. Class name "gxLODSwitcher".
#pragma once
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>

class gxLODSwitcher : public gxSceneNode {
 public:
  static constexpr int kLODSwitcherVersion = 0;
  // A stored child count above this is refused, as is a negative one.
  static constexpr int kMaximumChildCount = 1024;

  gxLODSwitcher() = default;
  ~gxLODSwitcher() override;

  // Nothing without flag bit 1. Children past the masks read are not culled.
  void Cull() override;
  // "LODSwitcher" and "LevelMasks" blocks: the child count and one mask per child, then the node data.
  void SerialiseData(pkSerialiser& s) override;

  int GetLevelMaskCount() const { return m_maskCount; }
  // 0 for an index outside the masks.
  unsigned int GetLevelMask(int child) const;
  // One mask per child, first child first (bit L: drawn at level L).
  void SetLevelMasks(const std::uint8_t* masks, int count);

  static void LinkMe() {}

 private:
  std::uint8_t* m_masks = nullptr;
  int m_maskCount = 0;
};

class gxLODSwitcherMaker {
 public:
  static gxSceneNode* CreateInstance();
};
