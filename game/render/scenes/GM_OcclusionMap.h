// The level's baked visibility: for every observer cell a list entry naming the scene nodes (through the node
// map the markers build) and ecosystem quadtree nodes that cannot be seen from it. Its data also carries the
// observer volumes. Entries keep their lists' offsets; every index is checked when the map is read.
//
// An entry is 16 bytes: the list's offset in 16-bit units, the counts A (nodes hidden with their subtrees),
// B (nodes hidden alone), D (entries applied with this one), a reserved word, C (ecosystem nodes) and a
// reserved word. Its list holds the A, B, C and D indices in that order.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <vector>

class gmOcclusionMap : public gxSceneNode {
 public:
  // The ecosystem quadtree as the map sees it: a node's child per quadrant (null when absent) and its visible
  // flag. The vegetation's quadtree nodes are such nodes.
  class EcoNode {
   public:
    virtual EcoNode* GetOcclusionChild(int quadrant) const = 0;
    virtual void SetOcclusionVisible(bool visible) = 0;

   protected:
    ~EcoNode() = default;
  };

  static constexpr const char* c_className = "gmOcclusionMap";
  static constexpr int c_version = 1;
  static constexpr int c_entryBytes = 16;

  gmOcclusionMap();
  ~gmOcclusionMap() override;

  void SerialiseData(pkSerialiser& s) override;

  // Builds the node maps from the markers; false when the scene does not match the map.
  bool RuntimeInitialisation();
  void SetVisible(std::uint16_t entry, bool visible);
  // Numbers a quadtree into the ecosystem node map in pre-order; the nodes added.
  int AddEcoQuadtreeToNodeMap(EcoNode* node, int index);

  // What a baker fills before writing: the list entries' bytes followed by their index lists.
  void Set(std::vector<std::uint8_t> data, unsigned int listCount, std::uint16_t nodeMapSize,
           std::uint16_t ecoNodeMapSize);
  const std::vector<std::uint8_t>& GetData() const { return m_occlusionData; }
  unsigned int GetListCount() const { return m_listCount; }
  std::uint16_t GetNodeMapSize() const { return m_nodeMapSize; }
  std::uint16_t GetEcoNodeMapSize() const { return m_ecoNodeMapSize; }
  gxSceneNode* GetMappedNode(int index) const;
  bool EcoNodesIgnored() const { return m_ecoNodesIgnored; }
  int GetVersion() const { return m_version; }

  static gmOcclusionMap* s_firstInstance;
  // The level's ecosystem quadtree root, when the level has an ecosystem (null: none).
  static EcoNode* (*s_ecoQuadtreeRoot)();

 private:
  struct Entry {
    unsigned int listOffset;  // in 16-bit units from the start of the data
    std::uint16_t a, b, d, c;
  };
  Entry GetEntry(unsigned int entry) const;
  std::uint16_t GetIndex(unsigned int position) const;
  void SetVisible_True(std::uint16_t entry);
  void SetVisible_False(std::uint16_t entry);
  void Apply(std::uint16_t entry, bool visible);
  // Every entry's list inside the data, every index below its map or the entry count, no entry reached again
  // through its own D indices; else fatal.
  void CheckEntries(pkSerialiser& s) const;
  [[noreturn]] void Fault(const char* check) const;

  bool m_ecoNodesIgnored = false;
  int m_version = c_version;
  std::vector<std::uint8_t> m_occlusionData;
  unsigned int m_listCount = 0;
  std::vector<gxSceneNode*> m_nodeMap;
  std::uint16_t m_nodeMapSize = 0;
  std::vector<EcoNode*> m_ecoNodeMap;
  std::uint16_t m_ecoNodeMapSize = 0;
  gmOcclusionMap* m_next = nullptr;
  qorString m_fileName;
};

struct gmOcclusionMapMaker {
  static gxSceneNode* CreateInstance();
};
