// The list creatures and actors are culled into. It sorts what the traversal adds into seven effect phases,
// each drawn by its own proxy list of the layout. A creature with a render effect has a switcher above its
// nodes that captures them into a sub-list and files the sub-list into the phases of its effect; while the
// switcher's render mode is set the list draws every mesh surface's elements with that mode's passes.
#pragma once
#include "game/render/displaylists/GM_DisplayListBase.h"
#include "graphics/scene/GX_MeshSurface.h"

#include <cstdint>
#include <vector>

class gmCreatureEffectSwitcher;
class gxGeometrySet;
class gxMeshElement;

using gmCreatureEffectPhase = int;

class gmDisplayList_CreatureEffects : public gmDisplayListBase, public gxMeshSurface::Renderer {
 public:
  static constexpr int c_phaseCount = 7;
  // The phase a node lands in when no sub-list is open.
  static constexpr int c_defaultPhase = 1;
  static constexpr std::uint8_t c_kindSubList = 0;
  static constexpr std::uint8_t c_kindNode = 1;

  // One item of the phase lists and of the node list: a node entry (kind 1) or a sub-list entry (kind 0).
  // The kind lives in the spare word of the matrix's translation row, so that an item keeps the lists'
  // 80-byte stride beside 64-bit pointers.
  struct Item {
    alignas(16) mlMatrix3x4 matrix;
    union {
      gxSceneNode* node;
      gmCreatureEffectSwitcher* switcher;
    };
    union {
      float detailLevel;
      int switcherIndex;
    };
    union {
      std::uint32_t clipFlags;
      std::uint16_t subList;
    };
    std::uint8_t GetKind() const { return matrix.row3.spare != 0.0f ? c_kindNode : c_kindSubList; }
    // After the matrix is written.
    void SetKind(std::uint8_t kind) { matrix.row3.spare = kind == c_kindNode ? 1.0f : 0.0f; }
  };
  explicit gmDisplayList_CreatureEffects(int subListCapacity);
  ~gmDisplayList_CreatureEffects() override;

  // While a sub-list is open the node is captured into it; otherwise it goes to phase 1.
  void Add(gxSceneNode& node, const mlMatrix3x4& matrix, unsigned int clipFlags) override;
  void AddToPhase(gmCreatureEffectPhase phase, gxSceneNode& node, const mlMatrix3x4& matrix, unsigned int clipFlags);
  void AddToPhase(gmCreatureEffectPhase phase, unsigned short subList, gmCreatureEffectSwitcher* switcher,
                  int switcherIndex);
  // Opens a sub-list (fatal when the table is full) and returns its index.
  unsigned short BeginSubList();
  // Closes it and returns the nodes it captured.
  int EndSubList();

  void RenderPhase(gmCreatureEffectPhase phase);
  void ClearPhase(gmCreatureEffectPhase phase);
  int GetPhaseNodeCount(gmCreatureEffectPhase phase) const;
  void ReservePhase(gmCreatureEffectPhase, int) {}
  void ReleasePhase(gmCreatureEffectPhase) {}

  void Clear() override;
  int GetNodeCount() const override;
  // The phases are drawn through the proxies.
  void Render() override {}
  void Reserve(int) override {}
  void Release() override {}

  void RenderMeshSurface(gxMeshSurface* surface, int first, int end) override;

  // Written by the switchers around their nodes.
  void SetRenderMode(int mode) { m_renderMode = mode; }
  int GetRenderMode() const { return m_renderMode; }
  void SetTextureTransformStateBlock(void* block) { m_textureTransformStateBlock = block; }
  bool IsCapturing() const { return m_capturing; }
  int GetSubListCount() const { return static_cast<int>(m_subLists.size()); }
  int GetSubListCapacity() const { return m_subListCapacity; }
  float GetEffectOpacity() const { return m_effectOpacity; }
  void SetEffectOpacity(float opacity) { m_effectOpacity = opacity; }
  void* GetTextureTransformStateBlock() const { return m_textureTransformStateBlock; }
  float GetMembraneSpeed() const { return m_membraneSpeed; }
  // The membrane offset at the game clock's time (also written to its context source).
  void SetMembraneOffset();

 private:
  // A list of 80-byte items with the base's operations.
  class PhaseDisplayList : public gmDisplayListBase {
   public:
    PhaseDisplayList() : gmDisplayListBase(kEntrySize) {}
    Item* Append() { return static_cast<Item*>(AddItem()); }
  };
  // A position in the node list: the chunk that held the item before it (null at the start) and the
  // item's number in the list.
  struct Position {
    void* chunk;
    std::uint32_t index;
  };
  struct SubListEntry {
    Position begin;
    Position end;
  };

  Position NodeListEnd() const;
  void RenderNode(const Item& entry);
  void RenderSubList(const SubListEntry& subList);
  // Draws an element's geometry set with the block in place of its own.
  void DrawWithBlock(gxMeshElement& element, unsigned int block);
  void RenderElectricShock(gxMeshSurface* surface, int first, int end, int effect, unsigned int block);
  void RenderTranslucent(gxMeshSurface* surface, int first, int end);
  void RenderMotionBlur(gxMeshSurface* surface, int first, int end);
  void RenderAlphaMembrane(gxMeshSurface* surface, int first, int end);
  void RenderDepthOnly(gxMeshSurface* surface, int first, int end);
  void RenderTextureTransform(gxMeshSurface* surface, int first, int end);

  PhaseDisplayList m_phaseLists[c_phaseCount];
  PhaseDisplayList m_nodeList;
  std::vector<SubListEntry> m_subLists;
  int m_subListCapacity;
  bool m_capturing = false;
  int m_renderMode = 0;
  int m_currentPhase = 0;
  unsigned int m_crystalBlock;
  unsigned int m_constantMaterialBlock;
  unsigned int m_electricShockBlock;
  unsigned int m_electricShockBlockOpaque;
  unsigned int m_motionBlurBlock;
  unsigned int m_membraneBlock;
  float m_effectOpacity = 0.5f;
  float m_membraneSpeed = 0.5f;
  unsigned int m_phaseConstantMaterialBlock[c_phaseCount];
  unsigned int m_phaseDualPassBlock[c_phaseCount];
  unsigned int m_phaseTextureTransformBlock[c_phaseCount];
  void* m_textureTransformStateBlock = nullptr;
};

// The nodes captured since the last BeginSubList.
extern int g_capturedNodes;
// The boss head surface that render mode 18 alone draws (null while no such boss is loaded).
extern gxSceneNode* g_hulloxHeadNode;

static_assert(sizeof(gmDisplayList_CreatureEffects::Item) <= gmDisplayListBase::kEntrySize);
