// Any bytes as an animation scene stream, text or binary (the first byte's low bit chooses): the tree is read
// node by node as levels load it, its embedded actors are built, every actor is updated, the tree is copied
// and both trees are destroyed, in the order the scene holds them.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/scene/GX_SceneStreamConnection.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "tests/animation/AN_TestSource.h"

#include <vector>

namespace {

anAnimationSourceFactoryTemplate<an_test::TestSource> s_fzTestSourceFactory;
fzSerialiserInPlace g_fzAnimationSceneInput;

// Every tree that holds an animation object and is not held by another: the objects a run leaves when it
// ends in the fatal error are reached through the manager's lists.
std::vector<gxSceneNode*> fzAnimationScene_Roots() {
  std::vector<gxSceneNode*> roots;
  auto add = [&roots](gxSceneNode* node) {
    gxSceneNode* root = gxSceneUtil::GetSceneNodeRoot(node);
    for (gxSceneNode* known : roots) {
      if (known == root) return;
    }
    roots.push_back(root);
  };
  for (int i = 0; i < anAnimationManager::GetActorCount(); ++i) add(anAnimationManager::GetActor(i));
  for (anAnimationPrototype* p = anAnimationManager::GetFirstPrototype(); p;
       p = anAnimationManager::GetNextPrototype(p))
    add(p);
  for (anAnimationSourceSet* s = anAnimationManager::GetFirstSourceSet(); s;
       s = anAnimationManager::GetNextSourceSet(s))
    add(s);
  return roots;
}

void fzAnimationScene_DeleteAll() {
  // A root's destruction may destroy other roots' prototypes (a substitute goes with its last actor): the
  // roots are looked for again after each.
  for (std::vector<gxSceneNode*> roots = fzAnimationScene_Roots(); !roots.empty(); roots = fzAnimationScene_Roots()) {
    delete roots.front();
  }
}

// The scene read node by node, as levels load it; the connection and what it read so far go when a run ends
// in the fatal error.
class fzAnimationScene_Loading {
 public:
  explicit fzAnimationScene_Loading(pkSerialiser& s) : m_connection(gxSceneManager::CreateStreamConnection(&s)) {}
  ~fzAnimationScene_Loading() {
    if (m_connection == nullptr) return;
    if (!m_done) delete m_connection->GetSceneNode();
    gxSceneManager::DeleteStreamConnection(m_connection);
  }
  gxSceneNode* Read() {
    if (m_connection == nullptr) return nullptr;
    while (!m_connection->IsFinished()) m_connection->Update();
    m_done = true;
    return m_connection->GetSceneNode();
  }

 private:
  gxSceneStreamConnection* m_connection;
  bool m_done = false;
};

void fzAnimationScene_Run(const std::uint8_t* data, std::size_t size) {
  pkSerialiser& s = g_fzAnimationSceneInput.Open(data, size);
  gxSceneNode* root = fzAnimationScene_Loading(s).Read();
  anAnimationManager::BuildEmbeddedActors();
  for (int i = 0; i < anAnimationManager::GetActorCount(); ++i) {
    anAnimationActor* actor = anAnimationManager::GetActor(i);
    for (int c = 0; c < actor->GetControllerCount(); ++c) actor->GetController(c)->SetPlaying(true);
  }
  anAnimationManager::Update(0.25f);
  anAnimationManager::Update(1.5f);
  if (root) delete root->CloneTree();
  delete root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  anAnimationManager::Startup(0, 0, 0);
  fzRunSceneBody(fzAnimationScene_Run, data, size);
  g_fzAnimationSceneInput.Close();
  fzAnimationScene_DeleteAll();
  anAnimationManager::Shutdown();
  return 0;
}
