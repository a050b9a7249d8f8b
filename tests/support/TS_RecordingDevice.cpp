/*
 * Turns calls on a render device into lines of text, so a test can compare what was drawn or set
 * without graphics hardware. Each override writes its record first; after that it stops, answers
 * from a field or a constant, keeps the argument for a later getter, or passes the call on to
 * gxRenderDeviceBase. Because the record comes first, calls that the base makes back into the
 * device are listed after the call that caused them. Register packets reach the same log by
 * another path: the constructor installs a static packet writer, which finds the device through
 * s_packetLog.
 */
#include "tests/support/TS_RecordingDevice.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PS2GSRegisters.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The result is a temporary string, so callers take its c_str() inside the Record call, where it
// lives until the whole expression ends.
std::string P(const void* pointer) {
  return tsRecordingDevice::Pointer(pointer);
}

// %g drops trailing zeros: position 10, 20 with colour 0xff and texture coordinates 0.5, 1 becomes
// "{10, 20, 0x000000ff, 0.5, 1}". It keeps six significant digits, so values that differ beyond
// them print alike.
std::string Vertex(const gxScreenVertex& v) {
  // %g writes at most 13 characters for a number, so four of them, the 10 of the colour and the
  // punctuation fit.
  char text[96];
  std::snprintf(text, sizeof text, "{%g, %g, 0x%08x, %g, %g}", v.x, v.y, v.colour, v.u, v.v);
  return text;
}

// Semicolons part the four rows, so an identity with a zero last row reads "[1 0 0; 0 1 0; 0 0 1;
// 0 0 0]".
std::string Matrix(const mlMatrix3x4& m) {
  char text[256];
  std::snprintf(text, sizeof text, "[%g %g %g; %g %g %g; %g %g %g; %g %g %g]", m.row0.x, m.row0.y, m.row0.z, m.row1.x,
                m.row1.y, m.row1.z, m.row2.x, m.row2.y, m.row2.z, m.row3.x, m.row3.y, m.row3.z);
  return text;
}

}  // namespace

// Register packets land in the log of the recording device that exists, as "SetGSRegister(reg, value)".
tsRecordingDevice* tsRecordingDevice::s_packetLog = nullptr;

// The writer is a plain function with no device argument, so it reaches the log through
// s_packetLog. It accepts the fixed form of a single register write and takes the register and its
// value from the third quadword.
void tsRecordingDevice::RecordGSPacket(const gxPS2_GSPacketQuadword* packet, int quadwords) {
  // Null once the device that receives packets has gone; a packet that still arrives here is
  // dropped.
  if (s_packetLog == nullptr) {
    return;
  }
  // The size is compared first and && stops there when it differs, so the tags of a packet of
  // another size are not read.
  const bool wellFormed = quadwords == gxPS2_GSRegisterPacketQuadwords &&
                          packet[0].low == gxPS2_GSRegisterPacketDmaTag &&
                          packet[0].high == gxPS2_GSRegisterPacketVifCodes &&
                          packet[1].low == gxPS2_GSRegisterPacketGifTag && packet[1].high == gxPS2_GSRegisterPacketAD;
  // A packet of another form is logged with its size, as in "GSPacket(malformed, 1)", so a test
  // that compares the calls notices it.
  if (!wellFormed) {
    s_packetLog->Record("GSPacket(malformed, %d)", quadwords);
    return;
  }
  // The register number is in the high half and the value in the low half: high 0x42 and low 0x44
  // give "SetGSRegister(0x42, 0x44)". The casts give %llx the exact type it needs.
  s_packetLog->Record("SetGSRegister(0x%llx, 0x%llx)", static_cast<unsigned long long>(packet[2].high),
                      static_cast<unsigned long long>(packet[2].low));
}

// The earlier writer is read in the initialiser list, before the body installs this class's own,
// so the destructor can restore it. The display mode call names the base class because the
// override here would write to m_calls, which is declared last and not yet constructed at that
// point.
tsRecordingDevice::tsRecordingDevice()
    : displayModeInfo(gxRenderDeviceBase::GetDisplayModeInfo(-1)), m_previousPacketWriter(gxPS2_GetGSPacketWriter()) {
  for (mlMatrix4x4& m : transforms) m = mlMatrix4x4Identity;
  // A newer device takes the packets over from one made before it.
  s_packetLog = this;
  gxPS2_SetGSPacketWriter(&RecordGSPacket);
}

tsRecordingDevice::~tsRecordingDevice() {
  // Only the device that still receives the packets undoes the hook-up. If device A is made, then
  // B, and A is destroyed first, the test fails for A and B goes on logging.
  if (s_packetLog == this) {
    s_packetLog = nullptr;
    gxPS2_SetGSPacketWriter(m_previousPacketWriter);
  }
}

// Prints through an integer and %llx because the text of %p differs between C libraries. Null
// reads "0x0", and a test can build its expected text with this same function.
std::string tsRecordingDevice::Pointer(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
  return text;
}

// Gives copies in the order of the calls, and an empty list when none match.
std::vector<std::string> tsRecordingDevice::CallsNamed(const std::string& name) const {
  std::vector<std::string> named;
  for (const std::string& call : m_calls) {
    // The character after the name must be '(', so "SetTexture" finds "SetTexture(0, 0x0)" but not
    // "SetTextureRegion(0x0)". A record no longer than the name is ruled out before the character
    // is read.
    if (call.compare(0, name.size(), name) == 0 && call.size() > name.size() && call[name.size()] == '(') {
      named.push_back(call);
    }
  }
  return named;
}

// Formats as printf does. vsnprintf stops at 511 characters and the ending zero, so a longer
// record is cut short and does not overrun the buffer.
void tsRecordingDevice::Record(const char* format, ...) const {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  m_calls.emplace_back(text);
}

void tsRecordingDevice::Startup() {
  Record("Startup()");
  gxRenderDeviceBase::Startup();
}
void tsRecordingDevice::Shutdown() {
  Record("Shutdown()");
  gxRenderDeviceBase::Shutdown();
}
void tsRecordingDevice::BeginFrame() {
  Record("BeginFrame()");
  gxRenderDeviceBase::BeginFrame();
}
void tsRecordingDevice::EndFrame() {
  Record("EndFrame()");
  gxRenderDeviceBase::EndFrame();
}
// Builds nothing: the code under test gets null, and the arguments survive only in the record.
// CreateGeometrySet, CreateStateBlock and CreateTextureGroupRegion answer the same way.
gxVertexSet* tsRecordingDevice::CreateVertexSet(int vertexCount, unsigned int componentFlags) {
  Record("CreateVertexSet(%d, 0x%x)", vertexCount, componentFlags);
  return nullptr;
}
// Frees nothing, so a test that passes in its own object still owns it afterwards.
void tsRecordingDevice::DeleteVertexSet(gxVertexSet* vertexSet) {
  Record("DeleteVertexSet(%s)", P(vertexSet).c_str());
}
// References are logged by address: a test can tell which objects were passed, but not what they
// held.
gxGeometrySet* tsRecordingDevice::CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet,
                                                    const gxGeometrySetInfo& info) {
  Record("CreateGeometrySet(%s, %s, %s)", P(&vertexSet).c_str(), P(&faceSet).c_str(), P(&info).c_str());
  return nullptr;
}
void tsRecordingDevice::DeleteGeometrySet(gxGeometrySet* geometrySet) {
  Record("DeleteGeometrySet(%s)", P(geometrySet).c_str());
}
void* tsRecordingDevice::CreateStateBlock() {
  Record("CreateStateBlock()");
  return nullptr;
}
void tsRecordingDevice::DeleteStateBlock(void* stateBlock) {
  Record("DeleteStateBlock(%s)", P(stateBlock).c_str());
}
// Answers null whichever block it is given, so no copy exists after the call.
void* tsRecordingDevice::CloneStateBlock(void* stateBlock) {
  Record("CloneStateBlock(%s)", P(stateBlock).c_str());
  return nullptr;
}
// A null name is logged as an empty string, since %s must not be given a null pointer. The answer
// is the same shader for every name.
gxShader* tsRecordingDevice::CreateShader(const char* standardName) {
  Record("CreateShader(\"%s\")", standardName ? standardName : "");
  return shaderAnswer;
}
void tsRecordingDevice::DeleteShader(gxShader* shader) {
  Record("DeleteShader(%s)", P(shader).c_str());
}
gxRenderDeviceExtension* tsRecordingDevice::CreateExtension(const char* id) {
  Record("CreateExtension(\"%s\")", id ? id : "");
  // The maker gets the id as it came, null included, although the record shows a null id as an
  // empty string.
  if (extensionMaker) {
    if (gxRenderDeviceExtension* made = extensionMaker(*this, id)) return made;
  }
  return extensionAnswer;
}
// Unlike DeleteShader and DeleteRenderSurface, this goes on to the base, which decides what
// becomes of the extension.
void tsRecordingDevice::DeleteExtension(gxRenderDeviceExtension* extension) {
  Record("DeleteExtension(%s)", P(extension).c_str());
  gxRenderDeviceBase::DeleteExtension(extension);
}
// The same surface is answered for every size and type, so asking twice gives the same pointer
// twice.
gxRenderSurface* tsRecordingDevice::CreateRenderSurface(int width, int height, int bitsPerPixel,
                                                        gxRenderSurfaceType type,
                                                        gxVideoObjectAllocationContext* context) {
  Record("CreateRenderSurface(%d, %d, %d, %d, %s)", width, height, bitsPerPixel, static_cast<int>(type),
         P(context).c_str());
  return renderSurfaceAnswer;
}
// The base makes the result here and in the frame and depth buffer creators below;
// renderSurfaceAnswer is not read in these three.
gxRenderSurface* tsRecordingDevice::CreateTextureRenderSurface(int width, int height, gxTextureFormat format,
                                                               gxVideoObjectAllocationContext* context) {
  Record("CreateTextureRenderSurface(%d, %d, %d, %s)", width, height, static_cast<int>(format), P(context).c_str());
  return gxRenderDeviceBase::CreateTextureRenderSurface(width, height, format, context);
}
gxRenderSurface* tsRecordingDevice::CreateFrameBuffer(int width, int height, gxFrameBufferFormat format,
                                                      gxVideoObjectAllocationContext* context) {
  Record("CreateFrameBuffer(%d, %d, %d, %s)", width, height, static_cast<int>(format), P(context).c_str());
  return gxRenderDeviceBase::CreateFrameBuffer(width, height, format, context);
}
gxRenderSurface* tsRecordingDevice::CreateDepthBuffer(int width, int height, gxDepthBufferFormat format,
                                                      gxVideoObjectAllocationContext* context) {
  Record("CreateDepthBuffer(%d, %d, %d, %s)", width, height, static_cast<int>(format), P(context).c_str());
  return gxRenderDeviceBase::CreateDepthBuffer(width, height, format, context);
}
void tsRecordingDevice::DeleteRenderSurface(gxRenderSurface* surface) {
  Record("DeleteRenderSurface(%s)", P(surface).c_str());
}
gxTextureGroupRegion* tsRecordingDevice::CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext* context) {
  Record("CreateTextureGroupRegion(%d, %s)", size, P(context).c_str());
  return nullptr;
}
void tsRecordingDevice::DeleteTextureGroupRegion(gxTextureGroupRegion* region) {
  Record("DeleteTextureGroupRegion(%s)", P(region).c_str());
}
void tsRecordingDevice::Render(gxVertexSet& vertexSet, gxFaceSet& faceSet) {
  Record("Render(%s, %s)", P(&vertexSet).c_str(), P(&faceSet).c_str());
}
void tsRecordingDevice::ProcessVertexSet(gxVertexSet& vertexSet) {
  Record("ProcessVertexSet(%s)", P(&vertexSet).c_str());
}
// The second argument is logged despite its name, so a test can see what callers pass.
void tsRecordingDevice::RenderGeometrySet(gxGeometrySet& geometrySet, void* unused) {
  Record("RenderGeometrySet(%s, %s)", P(&geometrySet).c_str(), P(unused).c_str());
}
// Screen vertices are written out by value here and in the two calls below, so positions and
// colours can be checked from the text alone.
void tsRecordingDevice::RenderLine2D(const gxScreenVertex& a, const gxScreenVertex& b) {
  Record("RenderLine2D(%s, %s)", Vertex(a).c_str(), Vertex(b).c_str());
}
void tsRecordingDevice::RenderTriangle2D(const gxScreenVertex& a, const gxScreenVertex& b, const gxScreenVertex& c) {
  Record("RenderTriangle2D(%s, %s, %s)", Vertex(a).c_str(), Vertex(b).c_str(), Vertex(c).c_str());
}
void tsRecordingDevice::RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) {
  Record("RenderRect(%s, %s)", Vertex(a).c_str(), Vertex(b).c_str());
}
// Logs the address and the count but not the vertices, which may be gone when the test looks at
// the record. tsPrimitiveRecordingDevice calls this first and then copies them itself.
void tsRecordingDevice::RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices,
                                        int vertexCount) {
  Record("RenderPrimitive(%d, %s, %d)", static_cast<int>(type), P(vertices).c_str(), vertexCount);
}
// tsQuadDevice replaces this with one that returns its own batcher and adds no record.
gxRenderDevicePrimitive* tsRecordingDevice::GetPrimitiveRenderer() {
  Record("GetPrimitiveRenderer()");
  return primitiveRendererAnswer;
}
// Neither array is read; they appear as two addresses, each followed by its count.
void tsRecordingDevice::RenderPrimitiveIndexed(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices,
                                               int vertexCount, const unsigned short* indices, int indexCount) {
  Record("RenderPrimitiveIndexed(%d, %s, %d, %s, %d)", static_cast<int>(type), P(vertices).c_str(), vertexCount,
         P(indices).c_str(), indexCount);
}
// Only the light's type is logged, so two lights of one type at the same index give equal records.
void tsRecordingDevice::SetLight(int index, const gxDeviceLight& light) {
  Record("SetLight(%d, %d)", index, light.type);
}
// The bool is promoted to int: switching light 2 on reads "SetLightEnabled(2, 1)".
void tsRecordingDevice::SetLightEnabled(int index, bool enabled) {
  Record("SetLightEnabled(%d, %d)", index, enabled);
}
// The copy lets code that saves, changes and restores the viewport read back its own values
// through GetViewport.
void tsRecordingDevice::SetViewport(const gxDeviceViewport& viewport) {
  Record("SetViewport(%d, %d, %d, %d)", viewport.x, viewport.y, viewport.width, viewport.height);
  viewportAnswer = viewport;
}
// Flags are decimal and the colour is eight hex digits: flags 3, colour 0, depth 1 and stencil 0
// read "ClearViewport(3, 0x00000000, 1, 0)".
void tsRecordingDevice::ClearViewport(unsigned int flags, unsigned int colour, float depth, int stencil) {
  Record("ClearViewport(%u, 0x%08x, %g, %d)", flags, colour, depth, stencil);
}
void tsRecordingDevice::SetMaterial(const gxMaterial& material) {
  Record("SetMaterial(%s)", P(&material).c_str());
}
// The base gets the texture as well, and GetTexture asks the base, so this class needs no copy of
// its own.
void tsRecordingDevice::SetTexture(int stage, const gxTexture* texture) {
  Record("SetTexture(%d, %s)", stage, P(texture).c_str());
  gxRenderDeviceBase::SetTexture(stage, texture);
}
void tsRecordingDevice::GetStateBlock(void* stateBlock) {
  Record("GetStateBlock(%s)", P(stateBlock).c_str());
}
void tsRecordingDevice::SetStateBlock(void* stateBlock) {
  Record("SetStateBlock(%s)", P(stateBlock).c_str());
}
void tsRecordingDevice::ApplyGeometrySetToStateBlock(void* stateBlock, gxGeometrySet* geometrySet) {
  Record("ApplyGeometrySetToStateBlock(%s, %s)", P(stateBlock).c_str(), P(geometrySet).c_str());
}
// The answer is 0 for any pair of blocks, and neither block is looked into.
int tsRecordingDevice::OptimiseStateBlock(void* previous, void* next) {
  Record("OptimiseStateBlock(%s, %s)", P(previous).c_str(), P(next).c_str());
  return 0;
}
void tsRecordingDevice::SetClipPlane(int index, const gxPlaneEquation& plane) {
  Record("SetClipPlane(%d, %g, %g, %g, %g)", index, plane.a, plane.b, plane.c, plane.d);
}
// The cast is for %x, which takes an unsigned value; a mode of -1 reads 0xffffffff.
void tsRecordingDevice::SetDisplayMode(int mode) {
  Record("SetDisplayMode(0x%x)", static_cast<unsigned>(mode));
  gxRenderDeviceBase::SetDisplayMode(mode);
}
// The value is not stored, and GetRenderState goes on giving renderStateAnswer. A subclass that
// needs the last value keeps it itself, as tsPrimitiveRecordingDevice does for the pixel blend.
void tsRecordingDevice::SetRenderState(gxRenderState state, int value) {
  Record("SetRenderState(%d, %d)", static_cast<int>(state), value);
}
void tsRecordingDevice::SetRenderStateClipStatus(int clipStatus) {
  Record("SetRenderStateClipStatus(%d)", clipStatus);
}
void tsRecordingDevice::SetRenderOption(gxRenderOption option, bool value) {
  Record("SetRenderOption(%d, %d)", static_cast<int>(option), value);
}
void tsRecordingDevice::SetRenderValue(gxRenderValue value, float number) {
  Record("SetRenderValue(%d, %g)", static_cast<int>(value), number);
}
int tsRecordingDevice::GetRenderState(gxRenderState state) const {
  Record("GetRenderState(%d)", static_cast<int>(state));
  return renderStateAnswer;
}
bool tsRecordingDevice::GetRenderOption(gxRenderOption option) const {
  Record("GetRenderOption(%d)", static_cast<int>(option));
  return renderOptionAnswer;
}
float tsRecordingDevice::GetRenderValue(gxRenderValue value) const {
  Record("GetRenderValue(%d)", static_cast<int>(value));
  return renderValueAnswer;
}
void tsRecordingDevice::SetDepthLayer(int index, const gxDeviceDepthLayer& layer) {
  Record("SetDepthLayer(%d, %s)", index, P(&layer).c_str());
}
void tsRecordingDevice::SetTransform(gxRenderTransformState state, const mlMatrix4x4& matrix) {
  Record("SetTransform(%d, %s)", static_cast<int>(state), P(&matrix).c_str());
  // As an unsigned number a negative state becomes very large, so one comparison guards both ends
  // of the array: state 15 is stored, while 16 or -1 is only recorded.
  if (static_cast<unsigned>(state) < static_cast<unsigned>(kTransformStates)) transforms[state] = matrix;
}
// The matrix is written out by value, and the record is the only place that keeps it; transforms
// does not change.
void tsRecordingDevice::SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned int flags) {
  Record("SetTransformModelToCamera(%s, 0x%x)", Matrix(matrix).c_str(), flags);
}
gxPlaneEquation tsRecordingDevice::GetClipPlane(int index) const {
  Record("GetClipPlane(%d)", index);
  return gxRenderDeviceBase::GetClipPlane(index);
}
void tsRecordingDevice::GetTransform(gxRenderTransformState state, mlMatrix4x4* out) const {
  Record("GetTransform(%d, %s)", static_cast<int>(state), P(out).c_str());
  // With a null pointer or a state outside the array nothing is written, and the caller's matrix
  // keeps what it held.
  if (out && static_cast<unsigned>(state) < static_cast<unsigned>(kTransformStates)) *out = transforms[state];
}
void tsRecordingDevice::GetViewport(gxDeviceViewport& out) const {
  Record("GetViewport()");
  out = viewportAnswer;
}
const gxTexture* tsRecordingDevice::GetTexture(int stage) const {
  Record("GetTexture(%d)", stage);
  return gxRenderDeviceBase::GetTexture(stage);
}
const gxMaterial* tsRecordingDevice::GetMaterial() const {
  Record("GetMaterial()");
  return nullptr;
}
void tsRecordingDevice::SetShader(int slot, gxShader* shader) {
  Record("SetShader(%d, %s)", slot, P(shader).c_str());
}
// Reads the field that CreateShader also answers from, whichever slot is asked for and whatever
// SetShader was given.
gxShader* tsRecordingDevice::GetShader(int slot) const {
  Record("GetShader(%d)", slot);
  return shaderAnswer;
}
void tsRecordingDevice::SetShaderBlock(unsigned int block) {
  Record("SetShaderBlock(0x%x)", block);
}
unsigned int tsRecordingDevice::GetShaderBlock() const {
  Record("GetShaderBlock()");
  return shaderBlockAnswer;
}
void tsRecordingDevice::LoadShaderGroup(gxShaderGroup* group) {
  Record("LoadShaderGroup(%s)", P(group).c_str());
}
// tsPrimitiveRecordingDevice calls this for its record, ignores the null and returns a group of
// its own.
gxShaderGroup* tsRecordingDevice::GetShaderGroup() const {
  Record("GetShaderGroup()");
  return nullptr;
}
void tsRecordingDevice::SetTextureRegion(gxTextureRegion* region) {
  Record("SetTextureRegion(%s)", P(region).c_str());
}
void tsRecordingDevice::FlushTextureMemory() {
  Record("FlushTextureMemory()");
}
gxTextureRegion* tsRecordingDevice::GetTextureRegion() const {
  Record("GetTextureRegion()");
  return nullptr;
}
gxTextureMemoryStatus tsRecordingDevice::GetTextureMemoryStatus() const {
  Record("GetTextureMemoryStatus()");
  return gxRenderDeviceBase::GetTextureMemoryStatus();
}
void tsRecordingDevice::SetRenderScheme(gxRenderScheme* scheme) {
  Record("SetRenderScheme(%s)", P(scheme).c_str());
}
// Gives the test's own scheme; one passed to SetRenderScheme is recorded but does not replace it.
gxRenderScheme* tsRecordingDevice::GetRenderScheme() const {
  Record("GetRenderScheme()");
  return renderSchemeAnswer;
}
void tsRecordingDevice::SetVideoPartition(gxVideoMemoryPartition* partition) {
  Record("SetVideoPartition(%s)", P(partition).c_str());
  gxRenderDeviceBase::SetVideoPartition(partition);
}
gxVideoMemoryPartition* tsRecordingDevice::GetVideoPartition() const {
  Record("GetVideoPartition()");
  return gxRenderDeviceBase::GetVideoPartition();
}
void tsRecordingDevice::SetRenderTarget(gxRenderSurface* target) {
  Record("SetRenderTarget(%s)", P(target).c_str());
  gxRenderDeviceBase::SetRenderTarget(target);
}
gxRenderSurface* tsRecordingDevice::GetRenderTarget() const {
  Record("GetRenderTarget()");
  return gxRenderDeviceBase::GetRenderTarget();
}
void tsRecordingDevice::SetDisplayTarget(gxFrameBuffer* target) {
  Record("SetDisplayTarget(%s)", P(target).c_str());
  gxRenderDeviceBase::SetDisplayTarget(target);
}
gxFrameBuffer* tsRecordingDevice::GetDisplayTarget() const {
  Record("GetDisplayTarget()");
  return gxRenderDeviceBase::GetDisplayTarget();
}
int tsRecordingDevice::GetDisplayMode() const {
  Record("GetDisplayMode()");
  return gxRenderDeviceBase::GetDisplayMode();
}
// Code that loops over the modes sees none until the test raises the count, and then gets the same
// info for each of them.
int tsRecordingDevice::GetDisplayModeCount() const {
  Record("GetDisplayModeCount()");
  return displayModeCount;
}
gxDisplayModeInfo tsRecordingDevice::GetDisplayModeInfo(int mode) const {
  Record("GetDisplayModeInfo(%d)", mode);
  return displayModeInfo;
}
gxFramePipelineStatus tsRecordingDevice::GetFramePipelineStatus() const {
  Record("GetFramePipelineStatus()");
  return gxRenderDeviceBase::GetFramePipelineStatus();
}
// Says no to every question, so the code under test takes its path for a device without the
// feature.
bool tsRecordingDevice::IsCapabilitySupported(gxDeviceCapability capability, int value) const {
  Record("IsCapabilitySupported(%d, %d)", static_cast<int>(capability), value);
  return false;
}
// Logs just whether a callback was given, because a function pointer does not convert to the const
// void* that Pointer takes. The callback is not kept, so nothing here calls it.
void tsRecordingDevice::SetEventCallback(gxRenderDeviceEvent event, gxRenderDeviceEventCallback callback) {
  Record("SetEventCallback(%d, %s)", static_cast<int>(event), callback ? "set" : "null");
}
gxRenderDeviceEventCallback tsRecordingDevice::GetEventCallback(gxRenderDeviceEvent event) const {
  Record("GetEventCallback(%d)", static_cast<int>(event));
  return nullptr;
}
void tsRecordingDevice::Flush(unsigned int flags) {
  Record("Flush(%u)", flags);
  gxRenderDeviceBase::Flush(flags);
}
