// Decides what VU1 runs on every batch: the loaded shader group (programs uploaded, sources numbered), the
// active list of up to four shaders as a shader block, and when that list and the shaders' contexts must be
// sent again. Its state lives in scratchpad-speed globals; everything runs on the main thread.
#pragma once

class gxShader;
class gxShaderContextSourceBase;
class gxShaderGroup;

// Change bits of the context sources modified since the active shaders' contexts were last sent.
extern unsigned int g_shaderSourceChanges;

inline constexpr unsigned int gxShaderBlockNone = 0x80000000;
inline constexpr int gxShaderManager_maximumActiveShaders = 4;
inline constexpr int gxShaderManager_maximumSources = 32;
inline constexpr int gxShaderManager_maximumShaders = 64;
// Active list header and entries in VU1 data memory; packed contexts start above the fixed ones.
inline constexpr int gxShaderManager_activeListAddress = 4;
inline constexpr int gxShaderManager_firstPackedContextAddress = 53;

extern gxShaderGroup* g_currentShaderGroup;
extern unsigned int g_currentShaderBlock;
extern gxShaderContextSourceBase* g_loadedSourceArray[gxShaderManager_maximumSources];
extern int g_loadedSourceCount;
extern gxShader* g_loadedShaderArray[gxShaderManager_maximumShaders];
extern int g_loadedShaderCount;
extern gxShader* g_activeShaderArray[gxShaderManager_maximumActiveShaders + 1];
extern int g_activeShaderCount;
extern bool g_forceContextLoadForActiveShader[gxShaderManager_maximumActiveShaders + 1];
extern bool g_forceContextLoadForAnyShaders;
extern int g_extraFixedContextSpaceInBytes;
extern bool g_isShaderJumpTableValid;
extern unsigned int g_activeShaderSources;
extern int g_gxShaderManagerInternal_vertexShaderDebugMode;
// The empty group: loading it flushes the current group's programs.
extern gxShaderGroup g_nullShaderGroup;

class gxShaderManager {
 public:
  // No block current, no extra context space.
  static void Startup();
  // No group current.
  static void Shutdown();
  static bool IsStarted();

  // Nothing when the group is current. Else: the old group's programs flushed, the new group's uploaded and
  // its distinct sources numbered (more than 32 is fatal); every context is sent at the next draw.
  static void LoadShaderGroup(gxShaderGroup& group);
  // Active list from a block: count in bits 0-2, 6-bit group indices from bit 3 (a count above 4 or an index
  // outside the group is fatal).
  static void SetShaderBlock(unsigned int block);
  // The active list as a block; an active shader that is not loaded is fatal.
  static unsigned int GetShaderBlock();
  // A slot outside 0..3 is fatal.
  static void SetActiveShader(int slot, gxShader* shader);
  static gxShader* GetActiveShader(int slot);
  // The active list to VU1 (data address 4), context addresses assigned, every context forced.
  static void FlushActiveShaderList();
  // Each active shader's context when forced or when one of its sources changed; the change bits cleared.
  static void FlushActiveShaderContexts();
  // The per-draw sequence: the block when it differs, the list when stale, the contexts when needed.
  static void PrepareDraw(unsigned int block);

  template <class T>
  static int FindIndexInArray(T* const* array, int count, const T* value) {
    for (int i = 0; i < count; ++i) {
      if (array[i] == value) return i;
    }
    return count;
  }
};
