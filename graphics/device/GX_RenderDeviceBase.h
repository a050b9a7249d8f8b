// The render device: the one object every drawing path goes through. This base is the abstract device with
// what every device does (frames, the stored targets and textures, surface creation by format); a console
// device replaces the rest of its operations.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

class mlMatrix3x4;
class mlMatrix4x4;
class gxDeviceDepthLayer;
class gxFaceSet;
class gxFrameBuffer;
class gxGeometrySet;
struct gxGeometrySetInfo;
class gxMaterial;
class gxRenderDeviceExtension;
class gxRenderDevicePrimitive;
class gxRenderScheme;
class gxRenderSurface;
class gxShader;
class gxShaderGroup;
class gxTexture;
class gxTextureGroupRegion;
class gxTextureRegion;
class gxVertexSet;
class gxVideoMemoryPartition;
struct gxVideoObjectAllocationContext;
class pkSerialiser;

class gxRenderDeviceBase {
 public:
  // Becomes the one device (a second construction replaces the first as the singleton).
  gxRenderDeviceBase();
  gxRenderDeviceBase(const gxRenderDeviceBase&) = delete;
  gxRenderDeviceBase& operator=(const gxRenderDeviceBase&) = delete;

  // When still running, disconnects and stops; then the singleton is cleared.
  virtual ~gxRenderDeviceBase();
  virtual void Startup();
  virtual void Shutdown();
  // Render target null, rendering on, and a new sampling period of the resource counters Cull, Render and 1.
  virtual void BeginFrame();
  // Rendering off and a new sampling period of the performance manager's profiler.
  virtual void EndFrame();
  virtual gxVertexSet* CreateVertexSet(int vertexCount, unsigned int componentFlags);
  virtual void DeleteVertexSet(gxVertexSet* vertexSet);
  virtual gxGeometrySet* CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info);
  virtual void DeleteGeometrySet(gxGeometrySet* geometrySet);
  // A geometry set read from the "GeometrySet" block at the serialiser's position, reference count 1. The
  // base keeps no geometry sets: it skips the block and gives null.
  virtual gxGeometrySet* CreateGeometrySetFromSerialiser(pkSerialiser& s);
  virtual void* CreateStateBlock();
  virtual void DeleteStateBlock(void* stateBlock);
  virtual void* CloneStateBlock(void* stateBlock);
  virtual gxShader* CreateShader(const char* standardName);
  virtual void DeleteShader(gxShader* shader);
  virtual gxRenderDeviceExtension* CreateExtension(const char* id);
  virtual void DeleteExtension(gxRenderDeviceExtension* extension);
  virtual gxRenderSurface* CreateRenderSurface(int width, int height, int bitsPerPixel, gxRenderSurfaceType type,
                                               gxVideoObjectAllocationContext* context);
  virtual gxRenderSurface* CreateTextureRenderSurface(int width, int height, gxTextureFormat format,
                                                      gxVideoObjectAllocationContext* context);
  virtual gxRenderSurface* CreateFrameBuffer(int width, int height, gxFrameBufferFormat format,
                                             gxVideoObjectAllocationContext* context);
  virtual gxRenderSurface* CreateDepthBuffer(int width, int height, gxDepthBufferFormat format,
                                             gxVideoObjectAllocationContext* context);
  virtual void DeleteRenderSurface(gxRenderSurface* surface);
  virtual gxTextureGroupRegion* CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext* context);
  virtual void DeleteTextureGroupRegion(gxTextureGroupRegion* region);
  virtual void Render(gxVertexSet& vertexSet, gxFaceSet& faceSet);
  virtual void ProcessVertexSet(gxVertexSet& vertexSet);
  virtual void RenderGeometrySet(gxGeometrySet& geometrySet, void* unused);
  virtual void RenderLine2D(const gxScreenVertex& a, const gxScreenVertex& b);
  virtual void RenderTriangle2D(const gxScreenVertex& a, const gxScreenVertex& b, const gxScreenVertex& c);
  virtual void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b);
  virtual void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int vertexCount);
  virtual gxRenderDevicePrimitive* GetPrimitiveRenderer();
  virtual void RenderPrimitiveIndexed(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int vertexCount,
                                      const unsigned short* indices, int indexCount);
  virtual void SetLight(int index, const gxDeviceLight& light);
  virtual void SetLightEnabled(int index, bool enabled);
  virtual void SetViewport(const gxDeviceViewport& viewport);
  virtual void ClearViewport(unsigned int flags, unsigned int colour, float depth, int stencil);
  virtual void SetMaterial(const gxMaterial& material);
  // Stored for stages 0 and 1; other stages are ignored.
  virtual void SetTexture(int stage, const gxTexture* texture);
  virtual void GetStateBlock(void* stateBlock);
  virtual void SetStateBlock(void* stateBlock);
  virtual void ApplyGeometrySetToStateBlock(void* stateBlock, gxGeometrySet* geometrySet);
  virtual int OptimiseStateBlock(void* previous, void* next);
  virtual void SetClipPlane(int index, const gxPlaneEquation& plane);
  virtual void SetDisplayMode(int mode);
  virtual void SetRenderState(gxRenderState state, int value);
  virtual void SetRenderStateClipStatus(int clipStatus);
  virtual void SetRenderOption(gxRenderOption option, bool value);
  virtual void SetRenderValue(gxRenderValue value, float number);
  virtual int GetRenderState(gxRenderState state) const;
  virtual bool GetRenderOption(gxRenderOption option) const;
  virtual float GetRenderValue(gxRenderValue value) const;
  virtual void SetDepthLayer(int index, const gxDeviceDepthLayer& layer);
  virtual void SetTransform(gxRenderTransformState state, const mlMatrix4x4& matrix);
  virtual void SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned int flags);
  virtual gxPlaneEquation GetClipPlane(int index) const;
  virtual void GetTransform(gxRenderTransformState state, mlMatrix4x4* out) const;
  virtual void GetViewport(gxDeviceViewport& out) const;
  // Null for stages other than 0 and 1.
  virtual const gxTexture* GetTexture(int stage) const;
  virtual const gxMaterial* GetMaterial() const;
  virtual void SetShader(int slot, gxShader* shader);
  virtual gxShader* GetShader(int slot) const;
  virtual void SetShaderBlock(unsigned int block);
  virtual unsigned int GetShaderBlock() const;
  virtual void LoadShaderGroup(gxShaderGroup* group);
  virtual gxShaderGroup* GetShaderGroup() const;
  virtual void SetTextureRegion(gxTextureRegion* region);
  virtual void FlushTextureMemory();
  virtual gxTextureRegion* GetTextureRegion() const;
  virtual gxTextureMemoryStatus GetTextureMemoryStatus() const;
  virtual void SetRenderScheme(gxRenderScheme* scheme);
  virtual gxRenderScheme* GetRenderScheme() const;
  virtual void SetVideoPartition(gxVideoMemoryPartition* partition);
  virtual gxVideoMemoryPartition* GetVideoPartition() const;
  virtual void SetRenderTarget(gxRenderSurface* target);
  virtual gxRenderSurface* GetRenderTarget() const;
  virtual void SetDisplayTarget(gxFrameBuffer* target);
  virtual gxFrameBuffer* GetDisplayTarget() const;
  virtual int GetDisplayMode() const;
  virtual int GetDisplayModeCount() const;
  // -1: the current mode.
  virtual gxDisplayModeInfo GetDisplayModeInfo(int mode) const;
  virtual gxFramePipelineStatus GetFramePipelineStatus() const;
  virtual bool IsCapabilitySupported(gxDeviceCapability capability, int value) const;
  virtual void SetEventCallback(gxRenderDeviceEvent event, gxRenderDeviceEventCallback callback);
  virtual gxRenderDeviceEventCallback GetEventCallback(gxRenderDeviceEvent event) const;
  // Runs two empty frames through the virtual operations; the flags are ignored.
  virtual void Flush(unsigned int flags);

  // The device, null before construction and after destruction.
  static gxRenderDeviceBase* GetInstance() { return s_instance; }
  bool IsRunning() const;
  bool IsRendering() const;
  // Tell the graphics system that this device is the one to use, or no longer.
  void ConnectDevice();
  void DisconnectDevice();
  void FlushState() {}

  // The graphics system, which lives above the device, registers how a device connects to it.
  using SystemConnection = void (*)(gxRenderDeviceBase* device);
  static void SetSystemConnection(SystemConnection connect, SystemConnection disconnect);

  static gxRenderDeviceBase* s_instance;

 private:
  struct State;
  bool IsExactlyBase() const;

  State* m_state;
};

// The device for code that draws while a scene renders: a missing device is fatal, after a debug line
// naming the caller.
gxRenderDeviceBase& gxInternal_GetRenderDevice(const char* caller);
