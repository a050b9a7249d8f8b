/*
 * Maps names to prototypes and builds them from scene files or from a tree handed in.
 * LoadPrototype answers from the map first; failing that it reads the file or, in deferred mode,
 * enters an empty placeholder and queues it. LoadDeferredPrototypes later moves each loaded tree
 * into its placeholder, so pointers handed out earlier stay valid. A new prototype is taken off
 * the name it was constructed with before it is entered under its own.
 */
#include "graphics/scene/GX_PrototypeArchive.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr const char* kPrototypeExtensionBinary = ".gbin";
constexpr const char* kPrototypeExtensionText = ".gtxt";

// The archive constructed last. Destroying it leaves null here and does not bring back an earlier
// archive.
gxPrototypeArchive* s_instance = nullptr;

}  // namespace

struct gxPrototypeArchive::InternalData {
  std::map<qorString, gxSceneNodePrototype*> map;
  // Created by the first deferred load.
  std::unique_ptr<std::vector<gxSceneNodePrototype*>> deferred;
  // Names whose files are being read, innermost last.
  std::vector<qorString> loading;
};

gxPrototypeArchive::gxPrototypeArchive() : m_data(new InternalData) {
  s_instance = this;
}

gxPrototypeArchive::~gxPrototypeArchive() {
  // Runs while m_data and s_instance are still set, because deleting a prototype reaches back into
  // the map.
  UnloadPrototypes();
  delete m_data;
  m_data = nullptr;
  if (s_instance == this) s_instance = nullptr;
}

gxPrototypeArchive* gxPrototypeArchive::GetInstance() {
  return s_instance;
}

gxSceneNodePrototype* gxPrototypeArchive::FindPrototype(const qorString& name) const {
  const auto found = m_data->map.find(name);
  return found == m_data->map.end() ? nullptr : found->second;
}

void gxPrototypeArchive::EnterPrototype(const qorString& name, gxSceneNodePrototype* prototype) {
  // Replaces an entry of the same name without releasing the prototype that was there.
  m_data->map[name] = prototype;
}

void gxPrototypeArchive::RemoveEntry(const qorString& name, const gxSceneNodePrototype* prototype) {
  const auto found = m_data->map.find(name);
  // The pointer is compared so that another prototype which has since taken the name keeps its
  // entry.
  if (found != m_data->map.end() && found->second == prototype) m_data->map.erase(found);
}

int gxPrototypeArchive::GetPrototypeCount() const {
  return static_cast<int>(m_data->map.size());
}

int gxPrototypeArchive::GetDeferredCount() const {
  return m_data->deferred ? static_cast<int>(m_data->deferred->size()) : 0;
}

bool gxPrototypeArchive::HasDeferredList() const {
  return m_data->deferred != nullptr;
}

void gxPrototypeArchive::UnloadPrototypes() {
  // Placeholders still waiting go with the rest.
  m_data->deferred.reset();
  // The pointers are copied first because deleting a prototype changes the map, which would break
  // a walk over the map itself.
  std::vector<gxSceneNodePrototype*> snapshot;
  for (const auto& entry : m_data->map) snapshot.push_back(entry.second);
  for (gxSceneNodePrototype* prototype : snapshot) {
    if (prototype->RemoveReference() <= 0) delete prototype;
  }
  // What is left is still referenced, for example by instances in other trees. Each turn drops one
  // reference of the first entry until it can be deleted. Nothing here erases the entry, so the
  // loop ends only because the deletion does.
  while (!m_data->map.empty()) {
    gxSceneNodePrototype* prototype = m_data->map.begin()->second;
    if (prototype->RemoveReference() <= 0) {
      delete prototype;
    }
  }
  m_data->map.clear();
}

gxSceneNodePrototype* gxPrototypeArchive::LoadPrototype(const qorString& name) {
  if (gxSceneNodePrototype* known = FindPrototype(name)) return known;
  if (m_loadingMode == kPrototypeLoadDeferred) {
    auto* placeholder = new gxSceneNodePrototype(nullptr);
    RemoveEntry(placeholder->GetName(), placeholder);
    placeholder->SetName(name);
    EnterPrototype(name, placeholder);
    if (!m_data->deferred) m_data->deferred = std::make_unique<std::vector<gxSceneNodePrototype*>>();
    m_data->deferred->push_back(placeholder);
    return placeholder;
  }
  return LoadPrototypeFile(name);
}

gxSceneNodePrototype* gxPrototypeArchive::LoadPrototypeFile(const qorString& name) {
  // A prototype enters the map only after its tree is read, so a file that instances itself,
  // directly or through another file, would recurse without end. For A, B, A the list holds A and
  // B when A is asked for again, and the load stops here.
  if (std::find(m_data->loading.begin(), m_data->loading.end(), name) != m_data->loading.end()) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxPrototypeArchive: prototype \"%s\" instances itself\n", name.c_str()));
    qorFatalErrorMinimal();
  }
  std::unique_ptr<pkInputStream> stream(new pkBinaryFileInputStream(name + kPrototypeExtensionBinary));
  if (!stream->Good()) stream.reset(new pkTextFileInputStream(name + kPrototypeExtensionText));
  if (!stream->Good()) return nullptr;

  // The prototype's file is read whole, also from inside a node-by-node connection.
  const bool connection = gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress;
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  m_data->loading.push_back(name);
  gxSceneNode* root;
  {
    pkSerialiser s(*stream);
    root = gxInternal_CreateSceneNodeFromSerialiser(s);
  }
  m_data->loading.pop_back();
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = connection;
  if (root == nullptr) return nullptr;

  gxSceneOptimiser::Optimise(root, gxSceneNodePrototype::s_defaultOptimiserOptions, nullptr);
  auto* prototype = new gxSceneNodePrototype(root);
  RemoveEntry(prototype->GetName(), prototype);
  prototype->SetName(name);
  EnterPrototype(name, prototype);
  return prototype;
}

gxSceneNodePrototype* gxPrototypeArchive::CreatePrototype(gxSceneNode* root) {
  auto* prototype = new gxSceneNodePrototype(root);
  RemoveEntry(prototype->GetName(), prototype);
  const qorString name = root ? root->GetName() : "";
  EnterPrototype(name, prototype);
  // When another archive is in use, the prototype is entered there as well, so lookups through
  // GetInstance find it.
  if (s_instance && s_instance != this) s_instance->EnterPrototype(name, prototype);
  prototype->SetName(name);
  prototype->AddReference();
  return prototype;
}

void gxPrototypeArchive::LoadDeferredPrototypes() {
  if (!m_data->deferred) return;
  const gxPrototypeLoadingMode previousMode = m_loadingMode;
  // Prototypes instanced by the files read below must load at once; in deferred mode they would
  // start a new list that this pass does not visit.
  m_loadingMode = kPrototypeLoadImmediate;
  std::unique_ptr<std::vector<gxSceneNodePrototype*>> deferred = std::move(m_data->deferred);
  std::sort(deferred->begin(), deferred->end(), [](const gxSceneNodePrototype* a, const gxSceneNodePrototype* b) {
    return qorStringCompareNoCase(a->GetName(), b->GetName()) < 0;
  });
  for (gxSceneNodePrototype* placeholder : *deferred) {
    const qorString name = placeholder->GetName();
    // The placeholder leaves the map while its own file is read. Otherwise a file that instances
    // itself would find the placeholder, and the check in LoadPrototypeFile would not see it.
    RemoveEntry(name, placeholder);
    gxSceneNodePrototype* loaded = LoadPrototypeFile(name);
    if (loaded == nullptr) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gxPrototypeArchive: deferred prototype \"%s\" did not load\n", name.c_str()));
      qorFatalErrorMinimal();
    }
    RemoveEntry(loaded->GetName(), loaded);
    // The loaded prototype gives up its tree to the placeholder, whose former root, null for one
    // made by LoadPrototype, is deleted. The loaded shell can then go without taking the tree with
    // it.
    delete placeholder->ReplaceRoot(loaded->ReplaceRoot(nullptr));
    delete loaded;
    EnterPrototype(name, placeholder);
  }
  m_loadingMode = previousMode;
}
