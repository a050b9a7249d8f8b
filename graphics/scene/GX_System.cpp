/*
 * Brings the graphics library up and down and hooks it to the render device. A static object
 * installs the callbacks; Startup then starts the managers and registers the node classes, while
 * the prototype archive and the scene manager wait until a device connects. Shutdown deletes the
 * device after the node factory has stopped but before the shader and resource managers do. The
 * format helpers turn packed numbers into text for the debug line written when a caller's version
 * or configuration does not match.
 */
#include "graphics/scene/GX_System.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_FatalErrorScreen.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "graphics/device/GX_ResourceManager.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Cell.h"
#include "graphics/scene/GX_CellManager.h"
#include "graphics/scene/GX_GBSPTree.h"
#include "graphics/scene/GX_InformationNode.h"
#include "graphics/scene/GX_Light.h"
#include "graphics/scene/GX_LightSoftImage.h"
#include "graphics/scene/GX_MeshElementBehaviour.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshVertexBlend.h"
#include "graphics/scene/GX_MeshVertexTween.h"
#include "graphics/scene/GX_NameRegistry.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_WireframeGrid.h"

#include <cstdio>

namespace {

// Configuration bits and the words they print as.
constexpr unsigned int kConfigurationDebug = 0x1;
constexpr unsigned int kConfigurationProfile = 0x2;
constexpr unsigned int kConfigurationLeanAndMean = 0x4;
constexpr unsigned int kConfigurationRetail = 0x10;

bool s_isRunning = false;

// Suits classes that gxSceneNodeMakerTemplate can create; the last three in RegisterSceneNodeTypes
// bring makers of their own.
template <class T>
void RegisterNodeClass(const char* name) {
  gxSceneNodeFactory::RegisterClass(name, typeid(T), &gxSceneNodeMakerTemplate<T>::CreateInstance);
}

// The library is linked in: its fatal-error screen shows the report, and devices connect through it.
struct gxSystemStaticInitialiser {
  // Runs during static initialisation, so it must not rely on any manager having been started.
  gxSystemStaticInitialiser() {
    qorDisplayFatalErrorSetCallback(&gxInternal_RenderFatalErrorScreen);
    gxRenderDeviceBase::SetSystemConnection(&gxSystem::ConnectRenderDevice, &gxSystem::DisconnectRenderDevice);
  }
} s_staticInitialiser;

}  // namespace

void RegisterSceneNodeTypes() {
  RegisterNodeClass<gxSceneNode>("SceneNode");
  RegisterNodeClass<gxCamera>("Camera");
  RegisterNodeClass<gxMeshSurface>("Mesh");
  RegisterNodeClass<gxLight>("Light");
  RegisterNodeClass<gxScene>("Scene");
  RegisterNodeClass<gxSceneNodeInstance>("Instance");
  RegisterNodeClass<gxInformationNode>("InformationNode");
  RegisterNodeClass<gxMeshVertexBlend>("MeshVertexBlend");
  RegisterNodeClass<gxMeshVertexTween>("MeshVertexTween");
  RegisterNodeClass<gxLightSoftImage>("LightSoftImage");
  RegisterNodeClass<gxxWireframeGrid>("WireframeGrid");
  gxSceneNodeFactory::RegisterClass("GBSPTree", typeid(gxxGBSPTree), &gxxGBSPTreeMaker::CreateInstance);
  gxSceneNodeFactory::RegisterClass("gxCellManager", typeid(gxCellManager), &gxCellManagerMaker::CreateInstance);
  gxSceneNodeFactory::RegisterClass("gxCell", typeid(gxCell), &gxCellMaker::CreateInstance);
}

qorString gxSystem::FormatVersion(unsigned int version) {
  char text[32];
  // The top four bits, the next four, the next eight and the low sixteen are printed in decimal:
  // 0x2112004C splits into 2, 1, 0x12 = 18 and 0x4C = 76.
  std::snprintf(text, sizeof text, "%d.%02d.%02d.%04d", static_cast<int>(version >> 28),
                static_cast<int>((version >> 24) & 0xF), static_cast<int>((version >> 16) & 0xFF),
                static_cast<int>(version & 0xFFFF));
  return text;
}

qorString gxSystem::FormatConfiguration(unsigned int configuration) {
  char text[64];
  // 1046 is 0x416: bit 0x1 is clear, giving "release", while 0x2, 0x4 and 0x10 are set; 0x400 has
  // no word. A word left out keeps its separating space, so 0 gives "release" followed by three
  // spaces.
  std::snprintf(text, sizeof text, "%s %s %s %s", (configuration & kConfigurationDebug) ? "debug" : "release",
                (configuration & kConfigurationProfile) ? "profile" : "",
                (configuration & kConfigurationLeanAndMean) ? "lean-and-mean" : "",
                (configuration & kConfigurationRetail) ? "retail" : "");
  return text;
}

void gxSystem::CheckVersion(unsigned int version, unsigned int configuration) {
  // Both numbers must match exactly; a newer caller is refused just like an older one.
  if (version == kLibraryVersion && configuration == kLibraryConfiguration) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gxSystem::CheckVersion: the caller has %s (%s), the library %s (%s)\n", FormatVersion(version).c_str(),
      FormatConfiguration(configuration).c_str(), FormatVersion(kLibraryVersion).c_str(),
      FormatConfiguration(kLibraryConfiguration).c_str()));
  qorFatalErrorMinimal();
}

bool gxSystem::Startup() {
  CheckVersion(kLibraryVersion, kLibraryConfiguration);
  return StartupInternal();
}

bool gxSystem::StartupInternal() {
  gxResourceManager::Startup();
  gxShaderManager::Startup();
  gxSceneNodeFactory::Startup();
  gxNameRegistry::Startup();
  // The node classes go in after the factory has started.
  RegisterSceneNodeTypes();
  gxPerformanceManager::Startup();
  s_isRunning = true;
  gxMeshElementBehaviour::s_defaultBehaviour = nullptr;
  return true;
}

void gxSystem::Shutdown() {
  gxPerformanceManager::Shutdown();
  gxNameRegistry::Shutdown();
  gxSceneNodeFactory::Shutdown();
  // The device is deleted while the shader and resource managers are still running; with no device
  // this step is skipped.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) gxRenderDeviceManager::DeleteDevice(device);
  gxShaderManager::Shutdown();
  gxResourceManager::Shutdown();
  s_isRunning = false;
}

bool gxSystem::IsRunning() {
  return s_isRunning;
}

void gxSystem::ConnectRenderDevice(gxRenderDeviceBase*) {
  // An existing archive is kept, so a second connection does not make another. The new pointer is
  // not stored here: DisconnectRenderDevice fetches it again through GetInstance.
  if (gxPrototypeArchive::GetInstance() == nullptr) new gxPrototypeArchive;
  gxSceneManager::Startup();
}

void gxSystem::DisconnectRenderDevice(gxRenderDeviceBase*) {
  // Undoes ConnectRenderDevice in reverse: the scene manager stops before the archive is deleted,
  // and the leak trace comes last, once both are gone. Deleting a null archive does nothing.
  gxSceneManager::Shutdown();
  delete gxPrototypeArchive::GetInstance();
  gxInternal_TraceNodeLeaks();
}

void gxSystemInternal_TraceVersionInfo() {
  (void)gxSystem::FormatVersion(gxSystem::kLibraryVersion);
  (void)gxSystem::FormatConfiguration(gxSystem::kLibraryConfiguration);
}
