// Loads the input as a soldier's hit-location file ("collision/HitLocation/HitLocation_LightGrunt.tdb", the
// text form, over the disc's fixed dictionary), builds the volumes on a small figure named "LightGrunt",
// enables them in the collision manager, moves them and asks the queries a weapon asks.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionSubEntity.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// The dictionary the disc's hit-location files include.
const char* const c_dictionary =
    "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~HitLocation\n\t{\n"
    "\t\tString \"False\" \"Name\" \"Invalid\" \"\"\n"
    "\t\tPoint \"False\" \"Centre\" 0 0 0 \"\"\n"
    "\t\tPoint \"False\" \"Radii\" 0 0 0 \"\"\n"
    "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
    "\t\tString \"False\" \"ModelType\" \"Invalid\" \"\"\n"
    "\t\tString \"False\" \"MaterialType\" \"\" \"\"\n"
    "\t\tString \"False\" \"AttachNodeName\" \"\" \"\"\n"
    "\t}\n}\n";

// A grunt-like figure: hips, spine and head up the middle, a forearm to the side.
anAnimationPrototype* Figure() {
  static anAnimationPrototype* prototype = [] {
    gxSystem::Startup();
    gxSceneManager::Startup();
    auto* p = new anAnimationPrototype;
    p->SetName("AnimProto_LightGrunt");
    const struct {
      const char* name;
      mlVector3D at;
    } nodes[] = {{"Hips", mlVector3D(0, 0, 1)}, {"Spine", mlVector3D(0, 0, 1.3f)}, {"Head", mlVector3D(0, 0, 1.7f)},
                 {"LeftForearm", mlVector3D(0, 0.3f, 1.2f)}};
    for (const auto& n : nodes) {
      auto* node = new gxSceneNode;
      node->SetName(n.name);
      node->SetPosition(n.at);
      node->SetParent(p, gxSceneNode::kLastChild);
    }
    p->EnsureNeutralData();
    return p;
  }();
  return prototype;
}

class FuzzActor : public gmActorBase {
 public:
  FuzzActor() {
    auto* model = new anAnimationActor(Figure(), false);
    model->SetName("LightGrunt");
    model->SetParent(&m_world, gxSceneNode::kLastChild);
    SetAnimationActor(model);
  }
  gmHitLocationCollisionHelper* Build() {
    gmHitLocationDatabaseInfo* info = gmHitLocationManager::FindDatabaseInfo(GetAnimationActor(), "");
    SetHitLocationCollision(gmHitLocationManager::CreateHitLocation(this, info));
    return GetHitLocationCollision();
  }
  ~FuzzActor() override {
    gmHitLocationManager::ReleaseHitLocation(HitLocationCollisionSlot());
    anAnimationActor* model = GetAnimationActor();
    model->SetParent(nullptr, 0);
    delete model;
    SetAnimationActor(nullptr);
  }

 private:
  gxSceneNode m_world;
};

// The collision manager (with the hit-location manager) for one run, also one a fatal error unwound.
struct CollisionRun {
  CollisionRun() { gmCollisionManager::Startup(); }
  ~CollisionRun() { gmCollisionManager::Shutdown(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fixedServed =
      (fz::ServeFixedFiles({{"collision/HitLocation/hitlocation.tmd", c_dictionary}}), true);
  (void)fixedServed;
  fz::RunWithFiles({{"collision/HitLocation/HitLocation_LightGrunt.tdb", fz::Input(data, size)}}, [] {
    CollisionRun run;
    FuzzActor actor;
    gmHitLocationCollisionHelper* helper = actor.Build();
    int user = 0;
    helper->Enable();
    helper->SetUserData(&user);
    actor.SetPosition(mlVector3D(3, 2, 0));
    helper->Update();
    helper->Teleport();
    helper->UpdateSubEntities();
    helper->SetImmovable(true);
    // Every body part is one of the table's, on the figure or on the actor, and can be found by its bit.
    for (int i = 0; i < helper->GetHitLocationCount(); ++i) {
      const gmHitLocationCollisionSubEntity* sub = helper->GetHitLocation(i);
      if (sub == nullptr || sub->GetBodyPart() < gmHitLocationTypes::c_idFirstBodyPart) __builtin_trap();
      if (helper->GetHitLocation(sub->GetBodyPart(), 0) == nullptr) __builtin_trap();
      if (sub->userData != &user && helper->GetContainer() != nullptr) __builtin_trap();
    }
    plCollisionEntity* entity = nullptr;
    plCollisionSubEntity* sub = nullptr;
    float t = 1.0f;
    plCollisionManager::TestLine(entity, t, mlVector3D(-5, 2, 1.7f), mlVector3D(10, 2, 1.7f), 0x7FFFFFFF, nullptr, &sub);
    helper->Disable();
  });
  return 0;
}
