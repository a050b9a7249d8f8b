// The console's render device: builds each frame into one of two display lists, hands the finished list to
// DMA channel 1 at the next frame's start while it fills the other, and puts the frame drawn by the previous
// list on the display at the vertical blank. Owns the start-up and shutdown of the video hardware.
#pragma once
#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

extern int g_newFrameCount;
// Setting a render scheme stops the frames in flight from changing the display.
extern bool g_invalidatePipelines;
// Render value 18 at start-up while dual-field rendering is on.
extern float g_gxPS2_dualFieldAntialiasSampleRatioY;
extern int g_displayMode;
extern int g_defaultPALDisplayMode;
extern int g_forceDisplayMode;  // -1: none
extern float g_ps2RefreshRate;
extern float g_ps2RefreshPeriod;
extern int g_frameOfLastDisplayModeChange;
extern int g_ps2PreviousDisplaySignal;
extern bool g_ps2GraphicsHardwareStateUnknown;
extern bool g_clearVideoMemoryOnStartup;
extern bool g_clearVideoMemoryFirstTimeOnly;
extern bool g_gxPS2_easyDualFieldEnabled;
extern bool g_enablePALTest;
extern bool g_ps2ResetHardwareEachStartup;
extern int g_ps2StartupSequenceFrameCount;
extern bool g_hackDisableClear;
extern bool g_enableSetHardwareDisplayEnvironment;
// On (the default): the device's console text draws the built-in font through the device; off: the debug
// font's packets go straight into the frame's list.
extern bool g_useLargeConsoleFont;

// Screen to GS coordinates (1/16 pixel), from the current display mode.
extern int g_ps2ScreenToDevice_OffsetX;
extern int g_ps2ScreenToDevice_OffsetY;
extern float g_renderPrimitiveScaleX;
extern float g_renderPrimitiveScaleY;
extern float g_renderPrimitiveOffsetX;
extern float g_renderPrimitiveOffsetY;
extern float g_renderPrimitiveOffsetX_snap;
extern float g_renderPrimitiveOffsetY_snap;
int gxPS2_ConvertScreenXToNative(float x);
int gxPS2_ConvertScreenYToNative(float y);

// Zeroes GS memory from block `firstBlock` up to (not including) `endBlock`, 256-byte blocks.
void gxPS2Internal_ClearVideoMemory(int firstBlock, int endBlock);

class gxDefaultTextureRegion;
class gxDeviceMicrocodePrimitive;
class gxTexturePS2;
class gxFrameBufferPS2;
class gxGeometrySet;

// The default shader group and the device's named shader blocks (see InitialiseShaderManagement).
extern gxShaderGroup* g_defaultShaderGroup;
extern unsigned int g_shadersForPNT;
extern unsigned int g_shadersForPCT;
extern unsigned int g_shadersForRenderPrimitiveSprite;
extern unsigned int g_shadersForDualPCT;
extern unsigned int g_shadersForDualPNT;
extern unsigned int g_shadersForMeshEnvelopePNT;
extern unsigned int g_shadersForMeshVertexTweenPNT;
extern unsigned int g_shadersForTrackDualPCTT;
extern unsigned int g_shadersForTrackDualPNTT;

// State blocks are made while either is set (a texture group's compilation sets the first around it).
extern bool g_ps2StateBlocksEnabled;
// Forces every state block to carry its material colour.
extern bool g_glintorInternal_forceMaterialEnabled;
// The flags word of a geometry set (bit 2: colour from the material, bit 3: vertex colours), from the
// library that makes the device's geometry sets; none registered reads 0.
using gxPS2_GeometrySetFlagsReader = unsigned int (*)(const gxGeometrySet* geometrySet);
void gxPS2Internal_SetGeometrySetFlagsReader(gxPS2_GeometrySetFlagsReader reader);
class gxVideoMemoryObject;
class gxVideoMemoryPartition;
struct gxVideoMemoryRange;

// Video memory: the root ("Video Memory (4MB)") with its "User" and "System" partitions while the device
// runs, the palette area in 256-byte blocks, and the free range between the user and system partitions'
// used ranges that the default texture region takes.
extern gxVideoMemoryPartition* g_videoMemoryRoot;
extern gxVideoMemoryPartition* g_videoMemoryUserPartition;
extern gxVideoMemoryPartition* g_videoMemorySystemPartition;
extern int g_gxPS2_DefaultTextureRegionSizeOverride;  // -1: none
extern int g_high8PaletteAreaBase;
extern int g_high8PaletteAreaPtr;
extern int g_high8PaletteAreaTop;
extern int g_gxPS2_defaultTextureRegionStart;
extern int g_gxPS2_defaultTextureRegionEnd;

class gxRenderDevicePS2 : public gxRenderDeviceBase {
 public:
  // Allocation kinds of AllocDMAMemWords.
  enum DMAAlignType { DMAAlign_None = 0, DMAAlign_Quadword128 = 1, DMAAlign_64 = 2 };

  gxRenderDevicePS2();
  ~gxRenderDevicePS2() override;

  void Startup() override;
  void Shutdown() override;
  void BeginFrame() override;
  void EndFrame() override;
  // Bit 2 (4): free the deferred memory now. Else two frames without clearing (bit 1 keeps clearing on) and,
  // with bit 0, without waiting for the vertical blank.
  void Flush(unsigned int flags) override;
  // Bit 0 clears the colour, bit 1 the depth (to 0).
  void ClearViewport(unsigned int flags, unsigned int colour, float depth, int stencil) override;
  // 2-D drawing straight to the GS as GIF packets: a sprite, or a strip of 32-pixel columns when wide.
  void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) override;
  void RenderLine2D(const gxScreenVertex& a, const gxScreenVertex& b) override;
  void RenderTriangle2D(const gxScreenVertex& a, const gxScreenVertex& b, const gxScreenVertex& c) override;
  // Screen types (7, 10, 11) go straight to the GS, lines are clipped and projected here, the others through
  // a temporary VU1 client; a whole-array draw of more than 1,024 records is fatal.
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) override;
  gxRenderDevicePrimitive* GetPrimitiveRenderer() override;
  // Null binds the "<NULL>" system texture (white), an unloaded or unplaceable one the "<INVALID>" texture
  // (magenta).
  void SetTexture(int stage, const gxTexture* texture) override;
  // Null for an empty stage (the "<NULL>" texture).
  const gxTexture* GetTexture(int stage) const override;
  // The texture the stage really holds, the "<NULL>" texture for an empty stage.
  const gxTexture* GetBoundTexture(int stage);
  // Before a draw that samples an empty stage: the "<NULL>" texture placed and bound on the GS.
  void BindNullTextureIfEmpty(int stage);
  // Whether a screen-space draw samples the stage: a texture set on it, or one a state block bound there
  // since (the device's own record of the stage may then still be empty).
  bool IsStageTextured(int stage) const;
  const gxTexture* GetNullTexture();
  const gxTexture* GetInvalidTexture();
  // The console's constant record: 0x40000000 in the second and seventh words.
  gxTextureMemoryStatus GetTextureMemoryStatus() const override;
  // Whether the stage holds an indexed texture, and the stage whose palette is loaded.
  bool IsStageIndexed(int stage) const;
  int GetPaletteStage() const { return m_paletteStage; }
  // Transforms 1, 2, 5 and 11; others only mark the model-to-camera context stale.
  void SetTransform(gxRenderTransformState state, const mlMatrix4x4& matrix) override;
  // CameraToProjection gives the camera-to-screen product; kinds not kept leave `out` untouched.
  void GetTransform(gxRenderTransformState state, mlMatrix4x4* out) const override;
  // The per-draw path: compares before it copies.
  void SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned int clipStatus) override;
  // Clip planes are not supported: fatal.
  gxPlaneEquation GetClipPlane(int index) const override;
  // The projection-to-screen mapping, guard band, scissor and depth constant of the viewport.
  void SetViewport(const gxDeviceViewport& viewport) override;
  void GetViewport(gxDeviceViewport& out) const override;
  // Layers share the depth range by weight, stacked down from the top in index order.
  void SetDepthLayer(int index, const gxDeviceDepthLayer& layer) override;
  // Depth test and dithering follow the surface; its device viewport becomes the viewport.
  void SetRenderTarget(gxRenderSurface* target) override;
  // One directional light: the index is ignored.
  void SetLight(int index, const gxDeviceLight& light) override;
  void SetLightEnabled(int index, bool enabled) override;
  // Takes the diffuse colour; its alpha is the opacity.
  void SetMaterial(const gxMaterial& material) override;
  // The projection-to-device mapping of the rectangle (x0, y0)-(x1, y1) into `out` and the guard band.
  static void SetViewportMatrix(mlMatrix4x4& out, float x0, float y0, float x1, float y1, float w);
  void SetRenderState(gxRenderState state, int value) override;
  int GetRenderState(gxRenderState state) const override;
  void SetRenderStateClipStatus(int clipStatus) override;
  void SetRenderOption(gxRenderOption option, bool value) override;
  bool GetRenderOption(gxRenderOption option) const override;
  void SetRenderValue(gxRenderValue value, float number) override;
  float GetRenderValue(gxRenderValue value) const override;
  // Null unless state blocks are enabled (g_ps2StateBlocksEnabled or the simple mode).
  void* CreateStateBlock() override;
  void* CloneStateBlock(void* stateBlock) override;
  // While running: freed when the list of this parity comes back; else at once.
  void DeleteStateBlock(void* stateBlock) override;
  void GetStateBlock(void* stateBlock) override;
  void SetStateBlock(void* stateBlock) override;
  int OptimiseStateBlock(void* previous, void* next) override;
  void ApplyGeometrySetToStateBlock(void* stateBlock, gxGeometrySet* geometrySet) override;
  // Vertex and geometry sets, their drawing and the animation extension, through the operations the
  // geometry library registered (gxPS2Internal_SetGeometryOperations); without them, as the base device.
  gxVertexSet* CreateVertexSet(int vertexCount, unsigned int componentFlags) override;
  void DeleteVertexSet(gxVertexSet* vertexSet) override;
  gxGeometrySet* CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info) override;
  void DeleteGeometrySet(gxGeometrySet* geometrySet) override;
  gxGeometrySet* CreateGeometrySetFromSerialiser(pkSerialiser& s) override;
  void RenderGeometrySet(gxGeometrySet& geometrySet, void* unused) override;
  // The less frequent states, after SetRenderState stored the value.
  void SetRenderStateUncommon(gxRenderState state, int value);
  // Start of every frame: the non-persistent states to 0xDEADBEEF (the old values kept as previous), the
  // alpha references to their defaults.
  void InitialiseRenderStateArray();
  void InitialiseRenderStateMultistageInfo();
  void DeleteStateBlockMemoryInList(std::vector<void*>& list);
  // A registered shader by standard name with one more reference, or null.
  gxShader* CreateShader(const char* standardName) override;
  void DeleteShader(gxShader* shader) override;
  void SetShader(int slot, gxShader* shader) override;
  gxShader* GetShader(int slot) const override;
  // Only when the block differs from the current one.
  void SetShaderBlock(unsigned int block) override;
  unsigned int GetShaderBlock() const override;
  // Null loads the empty group.
  void LoadShaderGroup(gxShaderGroup* group) override;
  gxShaderGroup* GetShaderGroup() const override;
  // The micro manager and the registry, the default shaders and the default group with its blocks.
  void InitialiseShaderManagement();
  void CreateShaders();
  void DeleteShaders();
  void SetDisplayMode(int mode) override;
  // The display request of the frame being built: the buffer's display environment, shown at the flip after
  // this frame's list has drawn it (null turns the display off then).
  void SetDisplayTarget(gxFrameBuffer* frameBuffer) override;
  int GetDisplayModeCount() const override;
  gxDisplayModeInfo GetDisplayModeInfo(int mode) const override;
  gxFramePipelineStatus GetFramePipelineStatus() const override;
  // "ConsoleText": the device's own console text (never deleted through DeleteExtension); the geometry
  // library's extensions (the animation extension) while it is registered.
  gxRenderDeviceExtension* CreateExtension(const char* id) override;
  void DeleteExtension(gxRenderDeviceExtension* extension) override;

  // Memory a display list may reference by address, freed only once no list in flight can read it.
  void* AllocDMAMemWords(int words, int alignType);
  void FreeDMAMem(void* pointer, int alignType);
  void FreeAllDeferred();
  // Blocks waiting in the deferred-free list of a list parity.
  int GetDeferredFreeCount(int parity) const { return static_cast<int>(m_deferredDMA[parity & 1].size()); }

  // PAL exactly when "PAL.TXT" opens (with the test switch on), else the GS reset's output mode.
  static bool DetectPal();
  static void SetupScreenToDeviceCoordinateOffsets();
  static void InitialiseGraphicsHardware(int signal);
  gxVideoMemoryPartition* GetVideoPartition() const override;
  gxRenderSurface* CreateRenderSurface(int width, int height, int bitsPerPixel, gxRenderSurfaceType type,
                                       gxVideoObjectAllocationContext* context) override;
  void DeleteRenderSurface(gxRenderSurface* surface) override;
  // Null context: after the last object of the current partition.
  gxTextureGroupRegion* CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext* context) override;
  void DeleteTextureGroupRegion(gxTextureGroupRegion* region) override;
  // Null selects the default region; GetTextureRegion gives null while the default one is current.
  void SetTextureRegion(gxTextureRegion* region) override;
  gxTextureRegion* GetTextureRegion() const override;
  // Both texture stages unbound, the default region evicted and the layout handler told.
  void FlushTextureMemory() override;
  // Null selects the device's own scheme; the display mode follows the scheme's.
  void SetRenderScheme(gxRenderScheme* scheme) override;
  gxRenderScheme* GetRenderScheme() const override;
  // The device's own scheme for the display size: supersampling when a sample ratio exceeds 1 or dual-field
  // rendering is on, else the default scheme; bit depths from the buffer-format render states.
  void InitialiseDisplay(int width, int height);
  gxDefaultTextureRegion* DefaultTextureRegion() const { return m_defaultTextureRegion; }
  gxTextureGroupRegion* SystemTextureRegion() const { return m_systemTextureRegion; }
  // Any allocation or resize in the user partition: the default texture region takes the space between
  // the user partition's used range (less the size override) and the system partition's.
  void HandleVideoMemoryLayoutChange(gxVideoMemoryObject* object);

 private:
  struct Stage {
    int frameIndex;
    bool set;
    bool change;
    int displayMode;
    gxGSDisplayEnvironment environment;
    gxFrameBuffer* frameBuffer;
  };
  static constexpr int kStageCount = 6;

  void SwitchDisplayTarget();
  // Start-up: the model-to-clip transform stale, the null viewport, the depth layers with layer 0 alone on.
  void InitialiseTransformState();
  // Start-up: the light's defaults, marked changed for the shaders.
  void ResetLightState();
  void SetAlphaEnv();
  void SetRenderEnvironment();
  void InitialiseTimingGlobals();
  void FreeDeferred(std::vector<void*>& blocks);
  void RunEmptyFrames(int count);
  void CreateVideoMemory();
  void CreateHigh8PaletteArea();
  void DeleteVideoMemory();
  void WriteTestRegister(int stage);
  void SetDefaultRenderStates();
  void SetStartupRenderStates();
  void CarryOverRenderStates();
  unsigned int MakeShaderBlock(std::initializer_list<int> shaders);
  // 2-D primitives of already projected vertices.
  void RenderScreenSprites(const gxPrimitiveVertex* vertices, int count);
  void RenderScreenPrimitive(unsigned int gsPrim, const gxPrimitiveVertex* vertices, int count);
  // 3-D lines: clipped against the view volume on the CPU and drawn as screen lines.
  void RenderLinePrimitives(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count);
  void RenderLineProjectionSpace(const float p0[4], const float p1[4], unsigned int c0, unsigned int c1);
  void RenderLine(const float p0[4], const float p1[4], unsigned int c0, unsigned int c1);
  void RenderThroughClient(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count);
  // The "<NULL>" and "<INVALID>" textures, resident in the "SystemTextures" region for the device's life.
  void CreateSystemTextures();
  void DeleteSystemTextures();
  void DeleteSystemTextureObjects();
  // The system textures' group into the open list unless it is loaded there already.
  void LoadSystemTextures();
  const gxTexture* Placed(const gxTexture* texture);

  Stage m_stages[kStageCount];
  std::vector<void*> m_deferredDMA[2];
  std::vector<void*>* m_currentDeferred;
  std::vector<void*> m_deferredStateBlocks[2];
  std::vector<void*>* m_currentDeferredStateBlocks;
  int m_paletteStage;
  gxDisplayModeInfo m_displayModeInfo;
  gxDeviceViewport m_viewport;
  int m_refreshHistory[20];
  int m_refreshHistoryIndex;
  gxVideoMemoryObject* m_systemPalettes;
  gxDefaultTextureRegion* m_defaultTextureRegion;
  gxTextureRegion* m_textureRegion;
  gxRenderScheme* m_renderScheme;
  gxRenderScheme* m_defaultRenderScheme;
  const gxTexture* m_stageTexture[2] = {nullptr, nullptr};
  bool m_stageIndexed[2] = {false, false};
  // The stage's TEX0 was last written by a state block (which binds the white texture where it has none).
  bool m_stageFromBlock[2] = {false, false};
  gxTexturePS2* m_nullTexture = nullptr;
  gxTexturePS2* m_invalidTexture = nullptr;
  gxTextureGroupRegion* m_systemTextureRegion = nullptr;
  gxDeviceMicrocodePrimitive* m_primitive = nullptr;
  gxRenderDeviceExtension* m_consoleText = nullptr;
  // Cycle counter at the end of the last frame and at the end of the last BeginFrame.
  std::uint32_t m_frameEndCycles = 0;
  std::uint32_t m_frameBeginCycles = 0;
};

// Draws the device's triangle strips through its microcode primitive (the water sets it).
extern bool g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip;
// Pulls 3-D lines in front of coplanar surfaces (depth times this).
extern float g_gxPS2Internal_wireframeBias;
// Line clipping of one inequality t·p ≥ q on [t0, t1]; false rejects the segment.
bool ClipSegment(float& t0, float& t1, float p, float q);
// The default texture region's size in blocks, kept at the end of its range; Unset gives the region back
// the standard layout.
void gxPS2Internal_SetDefaultTextureRegionSize(int blocks);
void gxPS2Internal_UnsetDefaultTextureRegionSize();
