// A render device for tests: records every virtual call with its arguments, in order, as text such as
// "CreateRenderSurface(640, 448, 24, 1, 0x0)", and every GS register packet as "SetGSRegister(0x4a, 0x1)";
// answers queries from settable values, and keeps the base device's own behaviour.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <string>
#include <vector>

// Lets a test watch how code drives a renderer. The test makes a device, sets the answers the code
// will ask for, runs the code, and compares Calls or CallsNamed with the text it expects;
// ClearCalls in between drops the records of the set-up. Queries are recorded as well as changes,
// so an added getter call also alters the list. The device made last receives the register
// packets, which mix with the calls in the order they arrive. A subclass that keeps more calls the
// override here first and then stores what it needs.
class tsRecordingDevice : public gxRenderDeviceBase {
 public:
  // Packets are received from this moment on, before any Startup or BeginFrame.
  tsRecordingDevice();
  // Gives the packet writer back, provided this device is still the one that receives packets.
  ~tsRecordingDevice() override;

  // The calls recorded so far, oldest first; Clear forgets them.
  const std::vector<std::string>& Calls() const { return m_calls; }
  // Only the text goes: the answers, the viewport and the transforms stay as they were.
  void ClearCalls() { m_calls.clear(); }
  // The recorded calls whose name (the text before '(') is `name`.
  std::vector<std::string> CallsNamed(const std::string& name) const;
  // How a pointer argument appears in a record.
  static std::string Pointer(const void* pointer);
  // Adds a record made elsewhere (an extension's call).
  void RecordCall(const std::string& text) { m_calls.push_back(text); }

  // Answers.
  gxDisplayModeInfo displayModeInfo;
  // Set apart from displayModeInfo: changing one does not adjust the other.
  int displayModeCount = 0;
  // One value for all render states, since GetRenderState does not look at which state is asked
  // for.
  int renderStateAnswer = 0;
  // Given for every option, whatever SetRenderOption was told before.
  bool renderOptionAnswer = false;
  // Given for every render value, whatever SetRenderValue was told before.
  float renderValueAnswer = 0.0f;
  // SetShaderBlock leaves this alone; a test that wants the block read back sets it here.
  unsigned int shaderBlockAnswer = 0;
  // Belongs to the test: DeleteShader only records, so the same shader can be handed out again
  // after it.
  gxShader* shaderAnswer = nullptr;
  // Answers CreateRenderSurface. It also stays with the test, as DeleteRenderSurface frees
  // nothing.
  gxRenderSurface* renderSurfaceAnswer = nullptr;
  // Null until the test sets it, so code that asks for the scheme has to cope with none or be
  // given one.
  gxRenderScheme* renderSchemeAnswer = nullptr;
  // The same extension for any id. DeleteExtension passes it to the base, so take care with one
  // that the test owns itself.
  gxRenderDeviceExtension* extensionAnswer = nullptr;
  // Code that draws through the batcher needs one set here, or a subclass that supplies it as
  // tsQuadDevice does.
  gxRenderDevicePrimitive* primitiveRendererAnswer = nullptr;
  // When set, asked first for the extension an id names (null: extensionAnswer instead);
  // tsRecordingExtension::Make gives the recording animation extension.
  gxRenderDeviceExtension* (*extensionMaker)(tsRecordingDevice& device, const char* id) = nullptr;
  // The last viewport set (SetViewport keeps it), answered by GetViewport.
  gxDeviceViewport viewportAnswer = {};
  // Each transform state as last set (the identity before), answered by GetTransform.
  static constexpr int kTransformStates = 16;
  // Indexed by the state's own number. tsPrimitiveRecordingDevice reads the model-to-camera entry
  // straight from here, which adds no GetTransform record.
  mlMatrix4x4 transforms[kTransformStates];

  void Startup() override;
  void Shutdown() override;
  void BeginFrame() override;
  void EndFrame() override;
  gxVertexSet* CreateVertexSet(int vertexCount, unsigned int componentFlags) override;
  void DeleteVertexSet(gxVertexSet* vertexSet) override;
  gxGeometrySet* CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info) override;
  void DeleteGeometrySet(gxGeometrySet* geometrySet) override;
  void* CreateStateBlock() override;
  void DeleteStateBlock(void* stateBlock) override;
  void* CloneStateBlock(void* stateBlock) override;
  gxShader* CreateShader(const char* standardName) override;
  void DeleteShader(gxShader* shader) override;
  gxRenderDeviceExtension* CreateExtension(const char* id) override;
  void DeleteExtension(gxRenderDeviceExtension* extension) override;
  gxRenderSurface* CreateRenderSurface(int width, int height, int bitsPerPixel, gxRenderSurfaceType type,
                                       gxVideoObjectAllocationContext* context) override;
  gxRenderSurface* CreateTextureRenderSurface(int width, int height, gxTextureFormat format,
                                              gxVideoObjectAllocationContext* context) override;
  gxRenderSurface* CreateFrameBuffer(int width, int height, gxFrameBufferFormat format,
                                     gxVideoObjectAllocationContext* context) override;
  gxRenderSurface* CreateDepthBuffer(int width, int height, gxDepthBufferFormat format,
                                     gxVideoObjectAllocationContext* context) override;
  void DeleteRenderSurface(gxRenderSurface* surface) override;
  gxTextureGroupRegion* CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext* context) override;
  void DeleteTextureGroupRegion(gxTextureGroupRegion* region) override;
  void Render(gxVertexSet& vertexSet, gxFaceSet& faceSet) override;
  void ProcessVertexSet(gxVertexSet& vertexSet) override;
  void RenderGeometrySet(gxGeometrySet& geometrySet, void* unused) override;
  void RenderLine2D(const gxScreenVertex& a, const gxScreenVertex& b) override;
  void RenderTriangle2D(const gxScreenVertex& a, const gxScreenVertex& b, const gxScreenVertex& c) override;
  void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) override;
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int vertexCount) override;
  gxRenderDevicePrimitive* GetPrimitiveRenderer() override;
  void RenderPrimitiveIndexed(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int vertexCount,
                              const unsigned short* indices, int indexCount) override;
  void SetLight(int index, const gxDeviceLight& light) override;
  void SetLightEnabled(int index, bool enabled) override;
  // Has effect beyond the record: viewportAnswer is overwritten, so a test that sets its own
  // answer must do so after the last call to this.
  void SetViewport(const gxDeviceViewport& viewport) override;
  void ClearViewport(unsigned int flags, unsigned int colour, float depth, int stencil) override;
  void SetMaterial(const gxMaterial& material) override;
  void SetTexture(int stage, const gxTexture* texture) override;
  void GetStateBlock(void* stateBlock) override;
  void SetStateBlock(void* stateBlock) override;
  void ApplyGeometrySetToStateBlock(void* stateBlock, gxGeometrySet* geometrySet) override;
  int OptimiseStateBlock(void* previous, void* next) override;
  void SetClipPlane(int index, const gxPlaneEquation& plane) override;
  void SetDisplayMode(int mode) override;
  void SetRenderState(gxRenderState state, int value) override;
  void SetRenderStateClipStatus(int clipStatus) override;
  void SetRenderOption(gxRenderOption option, bool value) override;
  void SetRenderValue(gxRenderValue value, float number) override;
  int GetRenderState(gxRenderState state) const override;
  bool GetRenderOption(gxRenderOption option) const override;
  float GetRenderValue(gxRenderValue value) const override;
  void SetDepthLayer(int index, const gxDeviceDepthLayer& layer) override;
  // Copies the matrix, so the caller's may change or go away afterwards.
  void SetTransform(gxRenderTransformState state, const mlMatrix4x4& matrix) override;
  void SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned int flags) override;
  gxPlaneEquation GetClipPlane(int index) const override;
  void GetTransform(gxRenderTransformState state, mlMatrix4x4* out) const override;
  void GetViewport(gxDeviceViewport& out) const override;
  const gxTexture* GetTexture(int stage) const override;
  const gxMaterial* GetMaterial() const override;
  void SetShader(int slot, gxShader* shader) override;
  gxShader* GetShader(int slot) const override;
  void SetShaderBlock(unsigned int block) override;
  unsigned int GetShaderBlock() const override;
  void LoadShaderGroup(gxShaderGroup* group) override;
  gxShaderGroup* GetShaderGroup() const override;
  void SetTextureRegion(gxTextureRegion* region) override;
  void FlushTextureMemory() override;
  gxTextureRegion* GetTextureRegion() const override;
  gxTextureMemoryStatus GetTextureMemoryStatus() const override;
  void SetRenderScheme(gxRenderScheme* scheme) override;
  gxRenderScheme* GetRenderScheme() const override;
  void SetVideoPartition(gxVideoMemoryPartition* partition) override;
  gxVideoMemoryPartition* GetVideoPartition() const override;
  void SetRenderTarget(gxRenderSurface* target) override;
  gxRenderSurface* GetRenderTarget() const override;
  void SetDisplayTarget(gxFrameBuffer* target) override;
  gxFrameBuffer* GetDisplayTarget() const override;
  int GetDisplayMode() const override;
  int GetDisplayModeCount() const override;
  gxDisplayModeInfo GetDisplayModeInfo(int mode) const override;
  gxFramePipelineStatus GetFramePipelineStatus() const override;
  // The answer is fixed and has no field; a test that needs a supported capability overrides this.
  bool IsCapabilitySupported(gxDeviceCapability capability, int value) const override;
  void SetEventCallback(gxRenderDeviceEvent event, gxRenderDeviceEventCallback callback) override;
  gxRenderDeviceEventCallback GetEventCallback(gxRenderDeviceEvent event) const override;
  void Flush(unsigned int flags) override;

 private:
  // The attribute makes the compiler check the arguments against the format. The positions are 2
  // and 3 because the hidden this pointer counts as the first.
  void Record(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // Static, so that it can be installed as a plain function pointer.
  static void RecordGSPacket(const gxPS2_GSPacketQuadword* packet, int quadwords);

  // One pointer shared by all recording devices. The constructor sets it, and only the device it
  // points at clears it.
  static tsRecordingDevice* s_packetLog;
  // The writer that was in place when this device was made; it may be the one of another recording
  // device.
  gxPS2_GSPacketWriter m_previousPacketWriter;

  // Mutable because the const getters add records too.
  mutable std::vector<std::string> m_calls;
};
