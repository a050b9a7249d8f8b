// The node over a level's cells: holds the portals between them, decides each frame which cells the camera
// can see by walking from its cell through the open portals in view, culls only those, and answers the
// game's questions about cells and visibility. Class name "gxCellManager".
#pragma once
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_Portal.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class mlxSphere;
class gxCell;

class gxCellManager : public gxSceneNode {
 public:
  static constexpr int kVersion = 0;
  static constexpr int kPortalVersion = 0;
  static constexpr int kMaximumVisibleCells = 64;
  // Cells looked for around the camera.
  static constexpr int kMaximumCameraCells = 10;
  // Portal and cell indices are 16-bit.
  static constexpr int kMaximumPortalCount = 65536;
  static constexpr int kMaximumCellCount = 65536;
  static constexpr const char* kOutsideCellName = "Cell_Outside";

  // Linked at the head of the list of managers and made current.
  gxCellManager();
  ~gxCellManager() override;

  // Portal culling on: the walk from the stored camera view.
  void Cull() override;
  // The "CellManager" block with the portals, then the node data (the cells among the children).
  void SerialiseData(pkSerialiser& s) override;

  // The portal walk from the view, then the geometry cull of the cells it reached.
  void Cull(const mlxFrustum& frustum, const mlVector3D& position, const mlVector3D& direction);
  // The cells, in index order, whose boxes hold the point, less those another found cell excludes.
  int GetCells(const mlVector3D& point, gxCell** result, int maximum);
  // True when the sphere lies in no cell but the outside cell.
  bool IsOutside(const mlxSphere& sphere);
  bool IsVisible(const mlxSphere& sphere, bool ignoreOutside);
  bool IsVisible(const gxCell* cell) const;
  gxCell* GetOutsideCell();
  // The first cell in index order whose name equals `name` ignoring case.
  gxCell* FindCell(const char* name);
  // The first portal in array order from one cell to the other.
  gxPortal* FindPortal(int fromCell, int toCell);
  void BuildCellLookupArray();
  // Through the lookup array, built first when empty; null for an index without a cell.
  gxCell* GetCell(int index);
  bool GetIsCameraUpdateEnabled() const { return m_cameraUpdate; }

  // The view the next cull is made from; the game copies its camera's in.
  void SetCameraView(const mlxFrustum& frustum, const mlVector3D& position, const mlVector3D& direction);
  const mlVector3D& GetCameraPosition() const { return m_cameraPosition; }
  const mlVector3D& GetCameraDirection() const { return m_cameraDirection; }
  // Opens or closes the portal and its opposite.
  void SetPortalOpen(int index, bool open);
  std::vector<gxPortal>& GetPortals() { return m_portals; }
  const std::vector<gxCell*>& GetVisibleCells() const { return m_visibleCells; }
  // How many cell steps the last walk took (at most the walk's budget).
  int GetLastWalkStepCount() const { return m_lastWalkSteps; }
  // True when the cell is in the visible list or was appended now; false when it is not and the list is full.
  bool ListVisibleCell(gxCell* cell);

  static gxCellManager* GetFirstInstance() { return s_firstInstance; }
  static gxCellManager* GetCurrentInstance() { return s_currentInstance; }
  gxCellManager* GetNextInstance() const { return m_nextInstance; }

  static void LinkMe() {}

 private:
  void SerialisePortal(pkSerialiser& s, gxPortal& portal);
  // Cell indices outside 0..cells - 1, repeated ones and excluded indices that name no cell are fatal.
  void CheckCellIndices(pkSerialiser& s);
  const std::vector<gxCell*>& LookupArray();

  std::vector<gxCell*> m_cellLookup;
  gxCell* m_outsideCell = nullptr;
  std::vector<gxPortal> m_portals;
  mlxFrustum m_cameraFrustum;
  mlVector3D m_cameraPosition{0.0f, 0.0f, 0.0f};
  mlVector3D m_cameraDirection{1.0f, 0.0f, 0.0f};
  std::vector<gxCell*> m_visibleCells;
  bool m_portalCulling = true;
  bool m_cameraUpdate = true;
  bool m_cameraCellsOnly = false;
  gxCellManager* m_nextInstance = nullptr;
  int m_lastWalkSteps = 0;

  static gxCellManager* s_firstInstance;
  static gxCellManager* s_currentInstance;
};

class gxCellManagerMaker {
 public:
  static gxSceneNode* CreateInstance();
};
