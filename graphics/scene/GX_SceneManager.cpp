/*
 * Builds node trees by running a stream connection until it finishes, and keeps the list of scenes
 * that Shutdown deletes. Both loading calls share one helper that owns its connection, while
 * CreateStreamConnection leaves the caller to drive the connection and hand it to
 * DeleteStreamConnection. The scene list, the leak list and the default optimisations are shared
 * by the whole program.
 */
#include "graphics/scene/GX_SceneManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneStreamConnection.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr int kSceneRegistryReserve = 10;
constexpr const char* kExtensionBinary = ".gbin";
constexpr const char* kExtensionText = ".gtxt";
constexpr const char* kExtensionNone = "";

// Allocated on first use and not deleted, so scenes destroyed while the program exits still find a
// list to unregister from.
std::vector<gxScene*>& SceneRegistry() {
  static std::vector<gxScene*>* s_scenes = new std::vector<gxScene*>;
  return *s_scenes;
}

std::vector<gxSceneNode*>& NodeLeakRegistry() {
  static std::vector<gxSceneNode*>* s_nodes = new std::vector<gxSceneNode*>;
  return *s_nodes;
}

unsigned int s_defaultOptimisations = 0;

// A tree read in part: freed when a fatal stop unwinds the load, unless its root is a scene, which the scene
// manager holds.
struct gxSceneManagerPartialTree {
  explicit gxSceneManagerPartialTree(const gxSceneStreamConnection& connection) : connection(connection) {}
  ~gxSceneManagerPartialTree() {
    // Without an exception in flight the load has ended normally and the tree goes to the caller.
    if (!std::uncaught_exceptions()) return;
    gxSceneNode* root = connection.GetSceneNode();
    if (root && !(root->GetFlags() & gxSceneNode::kNodeIsScene)) delete root;
  }
  const gxSceneStreamConnection& connection;
};

// Drives a connection to the end and hands its tree over.
gxSceneNode* LoadThroughConnection(gxSceneStreamConnection* created) {
  const std::unique_ptr<gxSceneStreamConnection> connection(created);
  if (connection->GetStatus() == gxSceneStreamConnection::kStatusFailed) return nullptr;
  // Declared after the connection so that it is destroyed first, while the connection can still
  // give it the root.
  const gxSceneManagerPartialTree partial(*connection);
  while (!connection->IsFinished()) connection->Update();
  return connection->GetSceneNode();
}

}  // namespace

void gxSceneManager::Startup() {
  SceneRegistry().reserve(kSceneRegistryReserve);
}

void gxSceneManager::Shutdown() {
  std::vector<gxScene*>& scenes = SceneRegistry();
  // Deleting a scene can change the list, so the front is read afresh in each round instead of
  // keeping an iterator.
  while (!scenes.empty()) {
    gxScene* first = scenes.front();
    delete first;
    // A scene unregisters itself; one that did not must not stop the loop.
    if (!scenes.empty() && scenes.front() == first) scenes.erase(scenes.begin());
  }
  scenes.clear();
}

void gxSceneManager::RegisterScene(gxScene* scene) {
  SceneRegistry().push_back(scene);
}

// A scene that is not in the list is ignored.
void gxSceneManager::UnregisterScene(gxScene* scene) {
  std::vector<gxScene*>& scenes = SceneRegistry();
  const auto found = std::find(scenes.begin(), scenes.end(), scene);
  if (found != scenes.end()) scenes.erase(found);
}

int gxSceneManager::GetSceneCount() {
  return static_cast<int>(SceneRegistry().size());
}

gxScene* gxSceneManager::GetScene(int index) {
  const std::vector<gxScene*>& scenes = SceneRegistry();
  // Indices shift down when an earlier scene is unregistered, so they do not last as handles; one
  // out of range gives null.
  return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<std::size_t>(index)] : nullptr;
}

unsigned int gxSceneManager::GetDefaultOptimisations() {
  return s_defaultOptimisations;
}

void gxSceneManager::SetDefaultOptimisations(unsigned int options) {
  s_defaultOptimisations = options;
}

gxSceneStreamConnection* gxSceneManager::CreateStreamConnection(pkSerialiser* serialiser) {
  auto* connection = new gxSceneStreamConnection(serialiser);
  // A failed connection is deleted here, so a caller that gets null has nothing to release.
  if (connection->GetStatus() == gxSceneStreamConnection::kStatusFailed) {
    delete connection;
    return nullptr;
  }
  return connection;
}

void gxSceneManager::DeleteStreamConnection(gxSceneStreamConnection* connection) {
  delete connection;
}

gxSceneNode* gxSceneManager::LoadSceneNode(pkSerialiser* serialiser) {
  return LoadThroughConnection(new gxSceneStreamConnection(serialiser));
}

gxSceneNode* gxSceneManager::LoadSceneNode(const char* name, gxSceneFileFormat format) {
  if (format == gxSceneFileFormat_Refused) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxSceneManager::LoadSceneNode: \"%s\" in format 2\n", name ? name : ""));
    qorFatalErrorMinimal();
  }
  return LoadThroughConnection(new gxSceneStreamConnection(name, format));
}

const char* gxInternal_GetGlintorExtensionForFileFormat(gxSceneFileFormat format) {
  switch (format) {
    case gxSceneFileFormat_Binary:
      return kExtensionBinary;
    case gxSceneFileFormat_Text:
      return kExtensionText;
    default:
      return kExtensionNone;
  }
}

pkStream* gxInternal_CreateGlintorFileStream(const char* name, gxSceneFileFormat format, bool create) {
  if (!create) return nullptr;
  // A null name counts as empty. The extension is added here, so "level" in format 1 becomes
  // "level.gtxt" and the name should come without one.
  qorString path = name ? name : "";
  path += gxInternal_GetGlintorExtensionForFileFormat(format);
  if (format == gxSceneFileFormat_Text) return new pkTextFileInputStream(path);
  if (format == gxSceneFileFormat_Binary) return new pkBinaryFileInputStream(path);
  return nullptr;
}

void gxInternal_TraceNodeLeaks() {
  std::vector<gxSceneNode*>& nodes = NodeLeakRegistry();
  if (nodes.empty()) return;
  // The nodes are only described, not deleted.
  for (gxSceneNode* node : nodes) {
    gxSceneUtil::TraceSceneNode(node);
    qorMemoryManager::TraceDetailsForBlock(node);
  }
  nodes.clear();
  // Clearing keeps the capacity, so giving back the memory has to be asked for separately.
  nodes.shrink_to_fit();
}
