/*
 * Tracks which shaders VU1 runs for a draw and sends again only what has gone stale.
 * LoadShaderGroup has to come first: it uploads the programs and gives each distinct context
 * source one change bit, and the indices inside a shader block refer to that group. PrepareDraw
 * then turns a block into the active list, sends the list if its valid flag is off, and sends
 * contexts where a force flag or a change bit asks for it. Changing the group or the active list
 * clears the valid flag, so the next draw rebuilds what depends on it.
 */
#include "graphics/device/GX_ShaderManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_Shader.h"
#include "graphics/device/GX_ShaderGroup.h"

#include <algorithm>

namespace {

// A mask, not a number of bits: 7 keeps bits 0 to 2. Four 6-bit indices above them end at bit 26,
// so gxShaderBlockNone (bit 31) equals no block built from valid indices.
constexpr int kBlockCountBits = 7;
constexpr int kBlockIndexShift = 3;
constexpr int kBlockIndexBits = 6;
constexpr unsigned int kBlockIndexMask = 63;
constexpr std::uint32_t kShaderListDmaCnt = 0x10000000;
constexpr std::uint32_t kShaderListStcycl = 0x01000404;
constexpr std::uint32_t kShaderListUnpackV2_32 = 0x64000000;

bool s_started = false;

[[noreturn]] void ShaderManagerFatal(const char* text) {
  qorPlatformOutputDebugString(text);
  qorFatalErrorMinimal();
}

}  // namespace

unsigned int g_shaderSourceChanges = 0;
gxShaderGroup* g_currentShaderGroup = nullptr;
unsigned int g_currentShaderBlock = gxShaderBlockNone;
gxShaderContextSourceBase* g_loadedSourceArray[gxShaderManager_maximumSources];
int g_loadedSourceCount = 0;
gxShader* g_loadedShaderArray[gxShaderManager_maximumShaders];
int g_loadedShaderCount = 0;
// One entry more than the maximum, so that a full list of four still has room for its closing
// null.
gxShader* g_activeShaderArray[gxShaderManager_maximumActiveShaders + 1];
int g_activeShaderCount = 0;
bool g_forceContextLoadForActiveShader[gxShaderManager_maximumActiveShaders + 1];
bool g_forceContextLoadForAnyShaders = false;
int g_extraFixedContextSpaceInBytes = 0;
bool g_isShaderJumpTableValid = false;
unsigned int g_activeShaderSources = 0;
int g_gxShaderManagerInternal_vertexShaderDebugMode = 0;
gxShaderGroup g_nullShaderGroup;

void gxShaderManager::Startup() {
  g_currentShaderBlock = gxShaderBlockNone;
  g_extraFixedContextSpaceInBytes = 0;
  s_started = true;
}

void gxShaderManager::Shutdown() {
  g_currentShaderGroup = nullptr;
  g_loadedShaderCount = g_loadedSourceCount = g_activeShaderCount = 0;
  std::fill(std::begin(g_activeShaderArray), std::end(g_activeShaderArray), nullptr);
  s_started = false;
}

bool gxShaderManager::IsStarted() {
  return s_started;
}

void gxShaderManager::LoadShaderGroup(gxShaderGroup& group) {
  // Because of this early return, shaders added to a group after it became current are not
  // uploaded or numbered by loading it again.
  if (g_currentShaderGroup == &group) return;
  if (g_currentShaderGroup != nullptr && vu1MicroManager != nullptr) {
    for (int i = 0; i < g_currentShaderGroup->GetShaderCount(); ++i) {
      vu1MicroManager->Flush(g_currentShaderGroup->GetShader(i)->GetID());
    }
  }
  // The old sources give up their bits before the new group is numbered; one that kept its bit
  // would share it with another source.
  for (int i = 0; i < g_loadedSourceCount; ++i) g_loadedSourceArray[i]->SetChangeBit(0);
  std::fill(std::begin(g_loadedSourceArray), std::end(g_loadedSourceArray), nullptr);
  std::fill(std::begin(g_loadedShaderArray), std::end(g_loadedShaderArray), nullptr);
  std::fill(std::begin(g_activeShaderArray), std::end(g_activeShaderArray), nullptr);
  g_loadedSourceCount = 0;
  g_currentShaderGroup = &group;
  for (int i = 0; i < group.GetShaderCount(); ++i) {
    gxShader* shader = group.GetShader(i);
    g_loadedShaderArray[i] = shader;
    if (vu1MicroManager != nullptr) shader->SetProgramAddress(vu1MicroManager->Upload(shader->GetID()));
    unsigned int mask = 0;
    for (int k = 0; k < shader->GetContextSourceCount(); ++k) {
      gxShaderContextSourceBase* source = shader->GetContextSource(k);
      int index = FindIndexInArray(g_loadedSourceArray, g_loadedSourceCount, source);
      // FindIndexInArray returns the count when the source is absent, and that is also the slot
      // the source takes next. The third distinct source gets index 2 and change bit 4; a source
      // shared by several shaders keeps its first bit. The limit is 32 because the bits live in
      // one 32-bit word.
      if (index == g_loadedSourceCount) {
        if (g_loadedSourceCount == gxShaderManager_maximumSources) {
          ShaderManagerFatal("gxShaderManager::LoadShaderGroup: the group uses more than 32 context sources\n");
        }
        g_loadedSourceArray[g_loadedSourceCount++] = source;
        source->SetChangeBit(1u << index);
      }
      mask |= source->GetChangeBit();
    }
    shader->SetSourceMask(mask);
  }
  g_loadedShaderCount = group.GetShaderCount();
  g_isShaderJumpTableValid = false;
  // Every source counts as changed, since nothing of the new group has been sent yet.
  g_shaderSourceChanges = ~0u;
  // The same block number now means shaders of another group, so the next PrepareDraw must decode
  // it afresh.
  g_currentShaderBlock = gxShaderBlockNone;
  g_activeShaderCount = 0;
  std::fill(std::begin(g_forceContextLoadForActiveShader), std::end(g_forceContextLoadForActiveShader), false);
  g_forceContextLoadForAnyShaders = false;
}

// Example: block 0x42A is 1066. Its low three bits give 2 shaders, bits 3 to 8 give index 5 and
// bits 9 to 14 give index 2, so the list becomes shaders 5 and 2 of the group. GetShaderBlock
// packs the same list back as 2 | 5 << 3 | 2 << 9.
void gxShaderManager::SetShaderBlock(unsigned int block) {
  const int count = static_cast<int>(block & kBlockCountBits);
  if (count > gxShaderManager_maximumActiveShaders) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxShaderManager::SetShaderBlock: block 0x%x asks for %d active shaders\n", block, count));
    qorFatalErrorMinimal();
  }
  for (int k = 0; k < count; ++k) {
    const int index = static_cast<int>((block >> (kBlockIndexShift + kBlockIndexBits * k)) & kBlockIndexMask);
    if (g_currentShaderGroup == nullptr || index >= g_currentShaderGroup->GetShaderCount()) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gxShaderManager::SetShaderBlock: block 0x%x names shader %d outside the loaded group\n", block, index));
      qorFatalErrorMinimal();
    }
    g_activeShaderArray[k] = g_currentShaderGroup->GetShader(index);
  }
  // SetActiveShader's recount stops at this null. With a count of 4 it lands in the fifth entry.
  g_activeShaderArray[count] = nullptr;
  g_activeShaderCount = count;
  // Only PrepareDraw records a block as current. After a direct call the next PrepareDraw
  // therefore applies its own block again.
  g_currentShaderBlock = gxShaderBlockNone;
  g_isShaderJumpTableValid = false;
}

unsigned int gxShaderManager::GetShaderBlock() {
  unsigned int block = static_cast<unsigned int>(g_activeShaderCount);
  for (int k = 0; k < g_activeShaderCount; ++k) {
    gxShader* shader = g_activeShaderArray[k];
    if (FindIndexInArray(g_loadedShaderArray, g_loadedShaderCount, shader) == g_loadedShaderCount) {
      ShaderManagerFatal("gxShaderManager::GetShaderBlock: an active shader is not in the loaded group\n");
    }
    const int shift = kBlockIndexShift + kBlockIndexBits * k;
    const int index = g_currentShaderGroup->FindShader(shader);
    block |= index < g_currentShaderGroup->GetShaderCount() ? static_cast<unsigned int>(index) << shift : ~0u << shift;
  }
  return block;
}

// The list ends at the first null, so the slot given decides how many shaders run: clearing slot 1
// of a full list leaves one active shader, although slots 2 and 3 keep their pointers. Membership
// in the loaded group is not checked here; GetShaderBlock does that.
void gxShaderManager::SetActiveShader(int slot, gxShader* shader) {
  if (slot < 0 || slot >= gxShaderManager_maximumActiveShaders) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxShaderManager::SetActiveShader: slot %d is outside 0..3\n", slot));
    qorFatalErrorMinimal();
  }
  g_activeShaderArray[slot] = shader;
  g_activeShaderCount = gxShaderManager_maximumActiveShaders;
  for (int k = 0; k < gxShaderManager_maximumActiveShaders; ++k) {
    if (g_activeShaderArray[k] == nullptr) {
      g_activeShaderCount = k;
      break;
    }
  }
  // PrepareDraw will replace a list set by hand with the block it is given, so drawing with this
  // list means passing it the value of GetShaderBlock.
  g_currentShaderBlock = gxShaderBlockNone;
  g_isShaderJumpTableValid = false;
}

gxShader* gxShaderManager::GetActiveShader(int slot) {
  return slot >= 0 && slot < gxShaderManager_maximumActiveShaders ? g_activeShaderArray[slot] : nullptr;
}

void gxShaderManager::FlushActiveShaderList() {
  const int count = g_activeShaderCount;
  // The data is a header pair (count, debug mode) and one pair per shader, two pairs to a
  // quadword, rounded up: 3 shaders make 4 pairs in 2 quadwords, 4 shaders make 5 pairs in 3.
  const int quadwords = (count >> 1) + 1;
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1 + quadwords);
  at[0] = kShaderListDmaCnt | static_cast<std::uint32_t>(quadwords);
  at[1] = 0;
  at[2] = kShaderListStcycl;
  // The unpack writes count + 1 pairs, one VU1 quadword each: the header at address 4 and shader k
  // at 5 + k.
  at[3] = kShaderListUnpackV2_32 | (static_cast<std::uint32_t>(count + 1) << 16) |
          static_cast<std::uint32_t>(gxShaderManager_activeListAddress);
  std::uint32_t* data = at + 4;
  // With an even count the last pair is left over after the unpack, and VIF1 reads it as commands;
  // zero is a NOP.
  std::fill(data, data + 4 * quadwords, 0u);
  data[0] = static_cast<std::uint32_t>(count);
  data[1] = static_cast<std::uint32_t>(g_gxShaderManagerInternal_vertexShaderDebugMode);
  // Addresses count quadwords, hence the division: 32 extra bytes move the first packed context
  // from 53 to 55.
  int packed = gxShaderManager_firstPackedContextAddress + g_extraFixedContextSpaceInBytes / 16;
  g_activeShaderSources = 0;
  for (int k = 0; k < count; ++k) {
    gxShader* shader = g_activeShaderArray[k];
    // A fixed address of 0 means none. The other contexts are laid end to end, so sizes 2 and 1
    // starting at 53 go to 53 and 55.
    if (shader->GetFixedContextAddress() != 0) {
      shader->SetContextSlot(shader->GetFixedContextAddress());
    } else {
      shader->SetContextSlot(packed);
      packed += shader->GetContextSize();
    }
    data[2 + 2 * k] = static_cast<std::uint32_t>(shader->GetProgramAddress());
    data[3 + 2 * k] = static_cast<std::uint32_t>(shader->GetContextSlot());
    // A context slot may have moved or now hold another shader's data, so unchanged sources are no
    // reason to skip the send.
    g_forceContextLoadForActiveShader[k] = true;
    g_activeShaderSources |= shader->GetSourceMask();
  }
  g_forceContextLoadForAnyShaders = true;
  g_isShaderJumpTableValid = true;
}

void gxShaderManager::FlushActiveShaderContexts() {
  for (int k = 0; k < g_activeShaderCount; ++k) {
    gxShader* shader = g_activeShaderArray[k];
    if (g_forceContextLoadForActiveShader[k]) {
      // While a forced context loads, every source reads as changed, so a LoadContext that tests
      // the bits sends everything. The real bits are put back because the shaders after it still
      // test them.
      const unsigned int changes = g_shaderSourceChanges;
      g_shaderSourceChanges = ~0u;
      shader->LoadContext();
      g_shaderSourceChanges = changes;
      g_forceContextLoadForActiveShader[k] = false;
    } else if ((shader->GetSourceMask() & g_shaderSourceChanges) != 0) {
      shader->LoadContext();
    }
  }
  // Cleared only after the loop, since several shaders can share a source. Bits of sources that no
  // active shader uses go too; a shader joining the list later is forced by FlushActiveShaderList
  // and does not need them.
  g_shaderSourceChanges = 0;
  g_forceContextLoadForAnyShaders = false;
}

void gxShaderManager::PrepareDraw(unsigned int block) {
  if (block != g_currentShaderBlock) {
    SetShaderBlock(block);
    // Must follow SetShaderBlock, which resets the current block to gxShaderBlockNone; in the
    // other order every draw would decode its block again.
    g_currentShaderBlock = block;
  }
  // The list goes before the contexts: it assigns the slots they are written to and gathers
  // g_activeShaderSources, which the next test reads.
  if (!g_isShaderJumpTableValid) FlushActiveShaderList();
  if ((g_activeShaderSources & g_shaderSourceChanges) != 0 || g_forceContextLoadForAnyShaders) {
    FlushActiveShaderContexts();
  }
}
