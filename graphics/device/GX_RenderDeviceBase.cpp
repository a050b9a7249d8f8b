/*
 * Supplies the default behaviour of a render device: it draws nothing, creates nothing and keeps
 * only a small record of what it was told. Creation calls return null and most settings are
 * dropped, so callers must be ready for null objects and zero values. Textures, targets, display
 * mode and video partition are remembered and can be read back. Startup and Shutdown bracket the
 * device's running time, BeginFrame and EndFrame each frame within it. The latest device
 * constructed is the one gxInternal_GetRenderDevice returns.
 */
#include "graphics/device/GX_RenderDeviceBase.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_Profiler.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceExtension.h"
#include "graphics/device/GX_ResourceManager.h"

#include <typeinfo>

namespace {

constexpr int kRenderDeviceTextureStages = 2;
// The resource counters sampled at each frame start, in this order.
constexpr gxResourceCounter kRenderDeviceFrameCounters[] = {gxResourceCounter_Cull, gxResourceCounter_Render,
                                                            gxResourceCounter_FrameBytes};
// The base device's texture-memory status: the second word of each group of five.
constexpr std::uint32_t kRenderDeviceTextureMemoryWord = 0x20000000;
// GetClipPlane answers with this plane for every index, since SetClipPlane stores nothing.
constexpr gxPlaneEquation kRenderDeviceClipPlane = {0.0f, 0.0f, 1.0f, 0.0f};

// These hooks are shared by all devices and stay null until SetSystemConnection is called; a null
// hook is skipped. To take part in Startup they have to be set before it.
gxRenderDeviceBase::SystemConnection g_renderDeviceConnect = nullptr;
gxRenderDeviceBase::SystemConnection g_renderDeviceDisconnect = nullptr;

// Bits per pixel of a frame buffer: formats 0, 1 and 3 are 16-bit, 2 and 4 24-bit, the rest 32-bit.
int FrameBufferBits(gxFrameBufferFormat format) {
  switch (static_cast<int>(format)) {
    case 0:
    case 1:
    case 3:
      return 16;
    case 2:
    case 4:
      return 24;
    default:
      return 32;
  }
}

// Bits per texel of a texture render surface: 4 is 32-bit, 3 24-bit, 0-2 16-bit, the rest 32-bit.
int TextureSurfaceBits(gxTextureFormat format) {
  switch (static_cast<int>(format)) {
    case 3:
      return 24;
    case 0:
    case 1:
    case 2:
      return 16;
    default:
      return 32;
  }
}

}  // namespace

// The device owns this record but not what its pointers refer to: the destructor deletes the
// record alone, so textures, surfaces and the partition must be freed by whoever made them.
struct gxRenderDeviceBase::State {
  const gxTexture* textures[kRenderDeviceTextureStages] = {nullptr, nullptr};
  bool running = false;
  bool rendering = false;
  gxRenderSurface* renderTarget = nullptr;
  gxFrameBuffer* displayTarget = nullptr;
  int displayMode = 0;
  gxVideoMemoryPartition* videoPartition = nullptr;
};

gxRenderDeviceBase* gxRenderDeviceBase::s_instance = nullptr;

gxRenderDeviceBase::gxRenderDeviceBase() : m_state(new State) {
  // A newly constructed device replaces the current one without touching it.
  s_instance = this;
}

gxRenderDeviceBase::~gxRenderDeviceBase() {
  if (m_state->running) {
    // Inside this destructor the object's dynamic type is already the base, so IsExactlyBase is
    // true even when a derived device is being destroyed. A derived device that is still running
    // is therefore disconnected here; after a Shutdown running is false and the block is skipped.
    if (IsExactlyBase()) DisconnectDevice();
    m_state->running = false;
  }
  delete m_state;
  m_state = nullptr;
  // Destroying an older device leaves a newer one in place. Destroying the current one leaves
  // null, without going back to an earlier device.
  if (s_instance == this) s_instance = nullptr;
}

bool gxRenderDeviceBase::IsExactlyBase() const {
  // Compares the exact dynamic type, so any derived class gives false. Startup and Shutdown then
  // leave the connection alone, and the derived device has to call ConnectDevice and
  // DisconnectDevice itself.
  return typeid(*this) == typeid(gxRenderDeviceBase);
}

void gxRenderDeviceBase::SetSystemConnection(SystemConnection connect, SystemConnection disconnect) {
  g_renderDeviceConnect = connect;
  g_renderDeviceDisconnect = disconnect;
}

void gxRenderDeviceBase::ConnectDevice() {
  if (g_renderDeviceConnect) g_renderDeviceConnect(this);
}

void gxRenderDeviceBase::DisconnectDevice() {
  if (g_renderDeviceDisconnect) g_renderDeviceDisconnect(this);
}

bool gxRenderDeviceBase::IsRunning() const {
  return m_state->running;
}

bool gxRenderDeviceBase::IsRendering() const {
  return m_state->rendering;
}

void gxRenderDeviceBase::Startup() {
  // Set before the hook is called, so the hook already sees a running device; Shutdown mirrors
  // this by disconnecting before it clears the flag.
  m_state->running = true;
  if (IsExactlyBase()) ConnectDevice();
}

void gxRenderDeviceBase::Shutdown() {
  if (IsExactlyBase()) DisconnectDevice();
  m_state->running = false;
}

void gxRenderDeviceBase::BeginFrame() {
  // A frame starts with no render target selected, so a target chosen before BeginFrame is lost
  // and must be set again after it.
  SetRenderTarget(nullptr);
  m_state->rendering = true;
  for (gxResourceCounter counter : kRenderDeviceFrameCounters) gxResourceManager::BeginSamplingPeriod(counter);
}

void gxRenderDeviceBase::EndFrame() {
  m_state->rendering = false;
  // The profiler's period restarts at the end of a frame, so one period runs from frame end to
  // frame end and includes the time between frames.
  gxPerformanceManager::s_profiler.StartSamplingPeriod();
}

// Runs two complete empty frames and ignores its argument. It leaves rendering false and the
// render target null, so it belongs between frames, not inside one.
void gxRenderDeviceBase::Flush(unsigned int) {
  BeginFrame();
  EndFrame();
  BeginFrame();
  EndFrame();
}

gxVertexSet* gxRenderDeviceBase::CreateVertexSet(int, unsigned int) {
  return nullptr;
}
void gxRenderDeviceBase::DeleteVertexSet(gxVertexSet*) {}
gxGeometrySet* gxRenderDeviceBase::CreateGeometrySet(gxVertexSet&, gxFaceSet&, const gxGeometrySetInfo&) {
  return nullptr;
}
void gxRenderDeviceBase::DeleteGeometrySet(gxGeometrySet*) {}
gxGeometrySet* gxRenderDeviceBase::CreateGeometrySetFromSerialiser(pkSerialiser& s) {
  // Nothing is built, but the block must still be passed over; otherwise the serialiser would stay
  // at its start and the caller's next read would take geometry data for something else.
  s.SkipBlock();
  return nullptr;
}
void* gxRenderDeviceBase::CreateStateBlock() {
  return nullptr;
}
void gxRenderDeviceBase::DeleteStateBlock(void*) {}
void* gxRenderDeviceBase::CloneStateBlock(void*) {
  return nullptr;
}
gxShader* gxRenderDeviceBase::CreateShader(const char*) {
  return nullptr;
}
void gxRenderDeviceBase::DeleteShader(gxShader*) {}
gxRenderDeviceExtension* gxRenderDeviceBase::CreateExtension(const char*) {
  return nullptr;
}
void gxRenderDeviceBase::DeleteExtension(gxRenderDeviceExtension* extension) {
  // Unlike the other delete calls here this one does free its object, although the base creates
  // none: an extension made by a derived device can be released through it. Null is accepted, as
  // delete ignores it.
  delete extension;
}

// The texture, frame buffer and depth buffer calls below all end here, with their format turned
// into a bit count and a surface type.
gxRenderSurface* gxRenderDeviceBase::CreateRenderSurface(int, int, int, gxRenderSurfaceType,
                                                         gxVideoObjectAllocationContext*) {
  return nullptr;
}

gxRenderSurface* gxRenderDeviceBase::CreateTextureRenderSurface(int width, int height, gxTextureFormat format,
                                                                gxVideoObjectAllocationContext* context) {
  // Texture and frame buffer formats are numbered differently, so each has its own conversion:
  // format 4 is 32-bit for a texture but 24-bit for a frame buffer.
  return CreateRenderSurface(width, height, TextureSurfaceBits(format), gxRenderSurfaceType_Texture, context);
}

gxRenderSurface* gxRenderDeviceBase::CreateFrameBuffer(int width, int height, gxFrameBufferFormat format,
                                                       gxVideoObjectAllocationContext* context) {
  return CreateRenderSurface(width, height, FrameBufferBits(format), gxRenderSurfaceType_FrameBuffer, context);
}

gxRenderSurface* gxRenderDeviceBase::CreateDepthBuffer(int width, int height, gxDepthBufferFormat format,
                                                       gxVideoObjectAllocationContext* context) {
  // The depth format is its own bit count.
  return CreateRenderSurface(width, height, static_cast<int>(format), gxRenderSurfaceType_DepthBuffer, context);
}

void gxRenderDeviceBase::DeleteRenderSurface(gxRenderSurface*) {}
gxTextureGroupRegion* gxRenderDeviceBase::CreateTextureGroupRegion(int, gxVideoObjectAllocationContext*) {
  return nullptr;
}
void gxRenderDeviceBase::DeleteTextureGroupRegion(gxTextureGroupRegion*) {}
void gxRenderDeviceBase::Render(gxVertexSet&, gxFaceSet&) {}
void gxRenderDeviceBase::ProcessVertexSet(gxVertexSet&) {}
void gxRenderDeviceBase::RenderGeometrySet(gxGeometrySet&, void*) {}
void gxRenderDeviceBase::RenderLine2D(const gxScreenVertex&, const gxScreenVertex&) {}
void gxRenderDeviceBase::RenderTriangle2D(const gxScreenVertex&, const gxScreenVertex&, const gxScreenVertex&) {}
void gxRenderDeviceBase::RenderRect(const gxScreenVertex&, const gxScreenVertex&) {}
void gxRenderDeviceBase::RenderPrimitive(gxRenderPrimitiveType, const gxPrimitiveVertex*, int) {}
gxRenderDevicePrimitive* gxRenderDeviceBase::GetPrimitiveRenderer() {
  return nullptr;
}
void gxRenderDeviceBase::RenderPrimitiveIndexed(gxRenderPrimitiveType, const gxPrimitiveVertex*, int,
                                                const unsigned short*, int) {}
void gxRenderDeviceBase::SetLight(int, const gxDeviceLight&) {}
void gxRenderDeviceBase::SetLightEnabled(int, bool) {}
void gxRenderDeviceBase::SetViewport(const gxDeviceViewport&) {}
void gxRenderDeviceBase::ClearViewport(unsigned int, unsigned int, float, int) {}
void gxRenderDeviceBase::SetMaterial(const gxMaterial&) {}

void gxRenderDeviceBase::SetTexture(int stage, const gxTexture* texture) {
  // A stage other than 0 or 1 is ignored, and GetTexture returns null for it. Only the pointer is
  // kept, so the texture must outlive its stay in the stage or be replaced by null.
  if (stage >= 0 && stage < kRenderDeviceTextureStages) m_state->textures[stage] = texture;
}

void gxRenderDeviceBase::GetStateBlock(void*) {}
void gxRenderDeviceBase::SetStateBlock(void*) {}
void gxRenderDeviceBase::ApplyGeometrySetToStateBlock(void*, gxGeometrySet*) {}
int gxRenderDeviceBase::OptimiseStateBlock(void*, void*) {
  return 0;
}
void gxRenderDeviceBase::SetClipPlane(int, const gxPlaneEquation&) {}

void gxRenderDeviceBase::SetDisplayMode(int mode) {
  // The mode is stored unchecked and has no effect beyond being returned by GetDisplayMode.
  m_state->displayMode = mode;
}

void gxRenderDeviceBase::SetRenderState(gxRenderState, int) {}
void gxRenderDeviceBase::SetRenderStateClipStatus(int) {}
void gxRenderDeviceBase::SetRenderOption(gxRenderOption, bool) {}
void gxRenderDeviceBase::SetRenderValue(gxRenderValue, float) {}
// The setters above keep nothing, so a value that was set does not read back: states give 0,
// options false and values 0.0.
int gxRenderDeviceBase::GetRenderState(gxRenderState) const {
  return 0;
}
bool gxRenderDeviceBase::GetRenderOption(gxRenderOption) const {
  return false;
}
float gxRenderDeviceBase::GetRenderValue(gxRenderValue) const {
  return 0.0f;
}
void gxRenderDeviceBase::SetDepthLayer(int, const gxDeviceDepthLayer&) {}
void gxRenderDeviceBase::SetTransform(gxRenderTransformState, const mlMatrix4x4&) {}
void gxRenderDeviceBase::SetTransformModelToCamera(const mlMatrix3x4&, unsigned int) {}
gxPlaneEquation gxRenderDeviceBase::GetClipPlane(int) const {
  return kRenderDeviceClipPlane;
}
// The output is left untouched, here and in GetViewport, so a caller must initialise its matrix or
// viewport before asking.
void gxRenderDeviceBase::GetTransform(gxRenderTransformState, mlMatrix4x4*) const {}
void gxRenderDeviceBase::GetViewport(gxDeviceViewport&) const {}

const gxTexture* gxRenderDeviceBase::GetTexture(int stage) const {
  return stage >= 0 && stage < kRenderDeviceTextureStages ? m_state->textures[stage] : nullptr;
}

const gxMaterial* gxRenderDeviceBase::GetMaterial() const {
  return nullptr;
}
void gxRenderDeviceBase::SetShader(int, gxShader*) {}
gxShader* gxRenderDeviceBase::GetShader(int) const {
  return nullptr;
}
void gxRenderDeviceBase::SetShaderBlock(unsigned int) {}
unsigned int gxRenderDeviceBase::GetShaderBlock() const {
  return 0;
}
void gxRenderDeviceBase::LoadShaderGroup(gxShaderGroup*) {}
gxShaderGroup* gxRenderDeviceBase::GetShaderGroup() const {
  return nullptr;
}
void gxRenderDeviceBase::SetTextureRegion(gxTextureRegion*) {}
void gxRenderDeviceBase::FlushTextureMemory() {}
gxTextureRegion* gxRenderDeviceBase::GetTextureRegion() const {
  return nullptr;
}

gxTextureMemoryStatus gxRenderDeviceBase::GetTextureMemoryStatus() const {
  gxTextureMemoryStatus status = {};
  // Words 1 and 6 are the second words of the first two groups of five; the rest stay 0.
  status.words[1] = kRenderDeviceTextureMemoryWord;
  status.words[6] = kRenderDeviceTextureMemoryWord;
  return status;
}

void gxRenderDeviceBase::SetRenderScheme(gxRenderScheme*) {}
gxRenderScheme* gxRenderDeviceBase::GetRenderScheme() const {
  return nullptr;
}

void gxRenderDeviceBase::SetVideoPartition(gxVideoMemoryPartition* partition) {
  m_state->videoPartition = partition;
}

gxVideoMemoryPartition* gxRenderDeviceBase::GetVideoPartition() const {
  return m_state->videoPartition;
}

void gxRenderDeviceBase::SetRenderTarget(gxRenderSurface* target) {
  // Null is a valid value, and is what BeginFrame sets; the surface is neither owned nor checked.
  m_state->renderTarget = target;
}

gxRenderSurface* gxRenderDeviceBase::GetRenderTarget() const {
  return m_state->renderTarget;
}

void gxRenderDeviceBase::SetDisplayTarget(gxFrameBuffer* target) {
  m_state->displayTarget = target;
}

gxFrameBuffer* gxRenderDeviceBase::GetDisplayTarget() const {
  return m_state->displayTarget;
}

int gxRenderDeviceBase::GetDisplayMode() const {
  return m_state->displayMode;
}

int gxRenderDeviceBase::GetDisplayModeCount() const {
  // With no modes to list, a caller's loop over the modes does not run.
  return 0;
}

gxDisplayModeInfo gxRenderDeviceBase::GetDisplayModeInfo(int) const {
  gxDisplayModeInfo info = {};
  // The index is ignored and everything else is zero; a ratio of 1.0 lets a caller scale or divide
  // by it without changing the result.
  info.pixelAspectRatio = 1.0f;
  return info;
}

gxFramePipelineStatus gxRenderDeviceBase::GetFramePipelineStatus() const {
  gxFramePipelineStatus status = {};
  // No frame is ever in flight here, so the pipeline reports idle at once. The frame indices are
  // set to gxFrameIndexNull one by one, because the empty initialiser only gives zeros.
  status.idle = true;
  for (int& index : status.frameIndex) index = gxFrameIndexNull;
  return status;
}

bool gxRenderDeviceBase::IsCapabilitySupported(gxDeviceCapability, int) const {
  return false;
}
void gxRenderDeviceBase::SetEventCallback(gxRenderDeviceEvent, gxRenderDeviceEventCallback) {}
// SetEventCallback drops what it is given, so this returns null even after a callback was set.
gxRenderDeviceEventCallback gxRenderDeviceBase::GetEventCallback(gxRenderDeviceEvent) const {
  return nullptr;
}

// The caller's name is used only in the debug line, to show who asked before a device was
// constructed or after it was destroyed. The reference holds only as long as that device lives, so
// it should not be kept across a change of device.
gxRenderDeviceBase& gxInternal_GetRenderDevice(const char* caller) {
  if (gxRenderDeviceBase::s_instance == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: no render device\n", caller));
    qorFatalErrorMinimal();
  }
  return *gxRenderDeviceBase::s_instance;
}
