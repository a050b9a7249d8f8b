// One cell of a level (a room or an outdoor area): its subtree is the cell's geometry; its boxes tell which
// points lie in it, its portals lead to the neighbouring cells. Class name "gxCell".
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_OrientedBox.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <vector>

class mlxSphere;
struct gxPortal;
struct gxPortalCullInfo;

class gxCell : public gxSceneNode {
 public:
  static constexpr int kVersion = 1;
  // A point this far outside an oriented-box face still counts as inside.
  static constexpr float kOrientedBoxTolerance = 0.01f;
  // Stored portal and excluded-cell counts beyond this (or negative) are refused.
  static constexpr int kMaximumListCount = 65536;

  gxCell();
  ~gxCell() override;

  // The cell's data ("Cell" block), then the node data. Portal indices are resolved against the current
  // cell manager.
  void SerialiseData(pkSerialiser& s) override;

  // One step of the portal walk: lists the cell, then goes on through every open portal the view passes.
  void PortalCull(gxPortalCullInfo& info);
  // The cell's subtree, culled as an ordinary node.
  void GeometryCull();

  // Inside both boxes (the oriented one with its tolerance).
  bool ContainsPoint(const mlVector3D& point) const;
  // The sphere reaches the aligned box and lies within its radius of the oriented box's faces.
  bool HoldsSphere(const mlxSphere& sphere) const;

  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = static_cast<std::uint16_t>(index); }
  const mlxAlignedBox& GetAlignedBox() const { return m_alignedBox; }
  const mlxOrientedBox& GetOrientedBox() const { return m_orientedBox; }
  void SetBoxes(const mlxAlignedBox& aligned, const mlxOrientedBox& oriented) {
    m_alignedBox = aligned;
    m_orientedBox = oriented;
  }
  const std::vector<gxPortal*>& GetPortals() const { return m_portals; }
  void AddPortal(gxPortal* portal) { m_portals.push_back(portal); }
  const std::vector<std::uint16_t>& GetExcludedCells() const { return m_excludedCells; }
  void AddExcludedCell(int index) { m_excludedCells.push_back(static_cast<std::uint16_t>(index)); }

  static void LinkMe() {}

 private:
  // The point, relative to the oriented box's centre, along the box's axes.
  mlVector3D ToBoxSpace(const mlVector3D& point) const;
  // The portal's sphere and corners against every frustum on the stack.
  static bool PortalInView(const gxPortal& portal, const gxPortalCullInfo& info);

  std::uint16_t m_index = 0;
  mlxAlignedBox m_alignedBox{mlVector3D(0, 0, 0), mlVector3D(0, 0, 0)};
  mlxOrientedBox m_orientedBox;
  std::vector<gxPortal*> m_portals;
  std::vector<std::uint16_t> m_excludedCells;
};

class gxCellMaker {
 public:
  static gxSceneNode* CreateInstance();
};
