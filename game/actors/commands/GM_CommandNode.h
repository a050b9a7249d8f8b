// A command node placed in the level's creature database: a point with an orientation, a hint that says
// what it is for (one bit of the hint mask) and links to other nodes, forming the AI's patrol routes,
// waypoints, places to stand and the paths of scripted vehicles. One creature at a time may hold it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <memory>
#include <set>

class dbObject;
class gmCreatureBase;

class gmCommandNode {
 public:
  // Reads "Position", "Orientation", "ReservedForBunker" and "Hint" (which must be present and 0 to 31);
  // free and without links.
  explicit gmCommandNode(const dbObject& object);
  ~gmCommandNode();
  gmCommandNode(const gmCommandNode&) = delete;
  gmCommandNode& operator=(const gmCommandNode&) = delete;

  // Resolves "Links" against the loaded nodes; a link to anything but a loaded node is fatal.
  void Startup(const dbObject& object);

  std::int32_t GetID() const { return m_id; }
  const mlVector3D& GetPosition() const { return m_position; }
  const mlQuaternion& GetOrientation() const { return m_orientation; }
  int GetNumLinks() const { return m_linkCount; }
  // Link i of 0 to GetNumLinks() - 1; any other index is fatal.
  gmCommandNode* GetLinkN(int i) const;
  std::uint32_t GetHintBits() const { return m_hintBits; }
  bool IsReservedForBunker() const { return m_reservedForBunker; }
  // Any bit of the mask is among the node's hint bits.
  bool HasHintType(std::uint32_t mask) const { return (m_hintBits & mask) != 0; }

  // Frees `previous` when the creature holds it, then gives this node to the creature.
  void Allocate(gmCreatureBase* creature, gmCommandNode* previous);
  // Frees the node when that creature holds it.
  void Release(gmCreatureBase* creature);
  gmCreatureBase* CurrentlyAllocatedTo() const { return m_allocatedTo; }

  // The smallest squared distance from the position to a node reachable over the links (this one
  // included) that carries every bit of the mask, visiting at most maxNodes nodes; -1 when none does.
  float GetBestDistanceSquaredToPosition(const mlVector3D& position, std::uint32_t mask,
                                         std::set<std::int32_t>& visited, int maxNodes) const;
  // The link whose reach (5 nodes) comes closest to the position with a node carrying the mask; null when
  // none reaches one. The first wins ties.
  gmCommandNode* GetLinkWithClosestChild(const mlVector3D& position, std::uint32_t mask) const;

 private:
  std::uint32_t m_hintBits;
  gmCreatureBase* m_allocatedTo;
  std::int32_t m_id;
  mlVector3D m_position;
  mlQuaternion m_orientation;
  int m_linkCount;
  std::unique_ptr<gmCommandNode*[]> m_links;
  bool m_reservedForBunker;
};
