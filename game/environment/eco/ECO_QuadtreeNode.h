// One square region of the forest's quadtree: its children by quadrant, the height range of the trees below
// it, and, for a group node, the sprite group of each vegetation type that holds the region's sprites; a
// node holding sprites has the range of each type's sprites in its group node's groups.
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_String.h"
#include "game/environment/eco/ECO_PromotionList.h"
#include "game/render/scenes/GM_OcclusionMap.h"

#include <cstdint>
#include <memory>

class ecoQuadtree;
class ecoRectangle;
class ecoVisitor;
class mlxSphere;
class pkSerialiser;

class ecoQuadtreeNode : public gmOcclusionMap::EcoNode {
 public:
  static constexpr int c_version = 3;
  static constexpr int c_typeCount = 10;
  // Quadrant 0 at smaller x and y, 1 smaller x and larger y, 2 larger x and smaller y, 3 larger both.
  enum Quadrant : int { kQuadrantSW = 0, kQuadrantSE = 1, kQuadrantNW = 2, kQuadrantNE = 3 };

  struct SpriteLookup {
    std::uint16_t first = 0;
    std::uint16_t count = 0;
    // The vertex iterator prepared for the type (FixVertexIterators).
    std::uint16_t iterator = 0;
  };

  // The trees promoted to meshes; started and shut down by the collection.
  static ecoPromotionList s_promotionList;
  // Candidates one leaf offers in a frame at most.
  static constexpr int c_candidateBuffer = 400;
  // Sprites looked at as candidates (statistics).
  static int s_examinedCandidates;

  ecoQuadtreeNode(const mlVector2D& centre, float halfSize);
  ~ecoQuadtreeNode();
  ecoQuadtreeNode(const ecoQuadtreeNode&) = delete;
  ecoQuadtreeNode& operator=(const ecoQuadtreeNode&) = delete;

  // The "ecoQuadtreeNode" block and those of its children. False when its version is newer than 3 (the
  // block is skipped) or the stream went bad; older versions are fatal, and so is a node that points past
  // the quadtree's sprite groups, a sprite range past its group's sprites or more than the query buffer's
  // sprites of one type (the file and the node's path are named).
  bool Serialise(pkSerialiser& s, ecoQuadtree& tree, const ecoQuadtreeNode* groupNode, const qorString& path);

  // Creates the child when missing.
  ecoQuadtreeNode* AddChild(Quadrant quadrant);
  int CountDescendents() const;

  // x-y: the node's square widened by the quadtree's overlap; z: the trees' height range, reaching from
  // 1.0 below the lowest base (the decrease, -1, is added) to 50 above the highest, so that a volume that holds
  // a tree's base always reaches its node.
  mlxAlignedBox GetBox(float overlap) const;

  // Query steps: false when the visitor stopped the query.
  bool Query(ecoVisitor* visitor, const mlxFrustum& frustum, const ecoQuadtreeNode* groupNode, const ecoQuadtree& tree) const;
  bool Query(ecoVisitor* visitor, const mlxSphere& sphere, const ecoQuadtreeNode* groupNode, const ecoQuadtree& tree) const;
  bool Query(ecoVisitor* visitor, const ecoRectangle& rectangle, const ecoQuadtreeNode* groupNode,
             const ecoQuadtree& tree) const;

  void FixVertexIterators(const ecoQuadtreeNode* groupNode);
  // A group node fixes its sprite groups up and stops; other nodes descend.
  void FixSpriteGroups(ecoQuadtree& tree);
  // Each group node builds its sprite groups for drawing; every node descends into all its children.
  void Optimise(ecoQuadtree& tree);

  // Culls the node against the frustum, passing the planes still to test down: a group node queues its
  // sprite groups; a leaf offers its near sprites for promotion (PromoteLeaf).
  void Cull(const mlxFrustum& frustum, const ecoQuadtreeNode* groupNode, mlxFrustum::ClipStatus clipStatus,
            const ecoQuadtree& tree);
  // The leaf's promotion step, `distance` from the camera to the node's box.
  void PromoteLeaf(float distance, const mlxFrustum& frustum, const ecoQuadtreeNode* groupNode,
                   const ecoQuadtree& tree) const;

  const mlVector2D& GetCentre() const { return m_centre; }
  float GetHalfSize() const { return m_halfSize; }
  ecoQuadtreeNode* GetChild(int quadrant) const { return m_children[quadrant].get(); }
  bool HasChildren() const;
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }
  // The level's occlusion map hides and shows the forest's regions through these.
  EcoNode* GetOcclusionChild(int quadrant) const override { return GetChild(quadrant); }
  void SetOcclusionVisible(bool visible) override { SetVisible(visible); }
  bool HasSpriteGroups() const { return m_spriteGroupIndex != nullptr; }
  std::uint16_t GetSpriteGroupIndex(int type) const { return m_spriteGroupIndex ? m_spriteGroupIndex[type] : 0; }
  bool HasSpriteLookup() const { return m_spriteLookup != nullptr; }
  const SpriteLookup& GetSpriteLookup(int type) const { return m_spriteLookup[type]; }
  float GetLowestHeight() const { return m_lowestHeight; }
  float GetHighestHeight() const { return m_highestHeight; }
  int GetObjectCount() const { return m_objectCount; }

  // For building a tree in memory.
  void SetHeightRange(float lowest, float highest) {
    m_lowestHeight = lowest;
    m_highestHeight = highest;
  }
  void SetSpriteGroupIndex(int type, std::uint16_t index);
  void SetSpriteLookup(int type, std::uint16_t first, std::uint16_t count);
  void SetObjectCount(int count) { m_objectCount = count; }

 private:
  template <class Volume>
  bool QueryVolume(ecoVisitor* visitor, const Volume& volume, const ecoQuadtreeNode* groupNode,
                   const ecoQuadtree& tree) const;

  mlVector2D m_centre;
  float m_halfSize;
  std::unique_ptr<ecoQuadtreeNode> m_children[4];
  int m_objectCount = 0;
  float m_lowestHeight = 3.4028234663852886e+37f;
  float m_highestHeight = -3.4028234663852886e+37f;
  std::unique_ptr<std::uint16_t[]> m_spriteGroupIndex;
  std::unique_ptr<SpriteLookup[]> m_spriteLookup;
  int m_vertexIteratorCount = 0;
  bool m_visible = true;
};

// Vertical extension of node boxes below the lowest and above the highest tree base.
extern float g_ecoQuadtreeNode_hackBoundingBoxDecrease;
extern float g_ecoQuadtreeNode_hackBoundingBoxIncrease;
// Query sampling: every element goes on with the defaults (batch 0, count 1).
extern int g_ecoQuadtreeNodeQueryBatch;
extern int g_ecoQuadtreeNodeQueryBatchCount;
extern int g_ecoQuadtreeNodeQueryElementCount;
