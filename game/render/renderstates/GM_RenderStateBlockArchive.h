// The archive of reduced render-state blocks: named entries, each of some blocks made by its initialiser,
// all in one array. The effects manager makes it at its first start-up phase.
#pragma once
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

#include <vector>

class gmRenderStateBlockArchive {
 public:
  struct Record {
    const char* name;
  };
  struct Entry {
    const Record* record;
    int blockCount;
    void (*initialise)(gmGenericInterfaceReduced_RenderStateBlock& block, int index);
  };

  static constexpr std::size_t kReservedEntries = 32;

  // Sorts the entries by name, makes every entry's blocks in one array and initialises them in order.
  explicit gmRenderStateBlockArchive(std::vector<Entry> entries = {});
  ~gmRenderStateBlockArchive();
  gmRenderStateBlockArchive(const gmRenderStateBlockArchive&) = delete;
  gmRenderStateBlockArchive& operator=(const gmRenderStateBlockArchive&) = delete;

  static gmRenderStateBlockArchive* GetInstance() { return s_instance; }

  int GetBlockCount() const { return m_blockCount; }
  gmGenericInterfaceReduced_RenderStateBlock* GetBlocks() const { return m_blocks; }
  const std::vector<Entry>& GetEntries() const { return m_entries; }

 private:
  static gmRenderStateBlockArchive* s_instance;

  gmGenericInterfaceReduced_RenderStateBlock* m_blocks = nullptr;
  int m_blockCount = 0;
  std::vector<Entry> m_entries;
};
