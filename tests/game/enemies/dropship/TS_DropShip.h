// What the drop-ship tests share: the melee strike tests' world (collision, weapons, sounds) with a ground of
// the test's own under it; drop-ship bodies worn by drop-ship creatures, without a model (they fly with their
// body rotation kept by the actor itself) or on the ship's model made in code ("AnimProto_Dropship": the root
// "God", the body "Dropship" with "Cargo_Hull" and the eight door leaves, and a 5 s "Opendoor" clip) with its
// three collision meshes on the test's disc; and the frames of flight. Header-only.
#pragma once
#include "game/enemies/dropship/GM_ActorDropShip.h"
#include "game/enemies/dropship/GM_ActorDropShipStaticData.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/enemies/dropship/GM_DropShipPath.h"
#include "game/enemies/dropship/GM_DropShipThruster.h"
#include "tests/game/enemies/commands/TS_MeleeStrike.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "tests/support/TS_CollisionMeshFile.h"
#include "tests/support/TS_SpiderTankModel.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tsDropShip {

inline constexpr float c_dt = 1.0f / 30.0f;

// A drop-ship creature wearing a body.
class Ship : public gmCreatureDropShip {
 public:
  Ship() : gmCreatureDropShip(nullptr) {}
  ~Ship() override {
    if (m_body != nullptr) m_body->Uninitialise();
    SetActor(nullptr);
  }
  void Wear(gmActorDropShip& body, const mlVector3D& at, const mlQuaternion& facing) {
    m_body = &body;
    body.Initialise(at, facing, this);
    SetActor(&body);
  }

 private:
  gmActorDropShip* m_body = nullptr;
};

// The door leaves' places in the body frame (the lower ones; the upper ones 3 higher).
inline const mlVector3D c_doorPlaces[4] = {mlVector3D(6, 4, -3), mlVector3D(-6, 4, -3), mlVector3D(6, -4, -3),
                                           mlVector3D(-6, -4, -3)};
inline constexpr float c_doorClipLength = 5.0f;

inline std::unique_ptr<anAnimationPrototype> MakeShipPrototype() {
  auto prototype = std::make_unique<anAnimationPrototype>();
  prototype->SetName("AnimProto_Dropship");
  gxSceneNode* root = tsSpiderTank::Node(prototype.get(), "God", mlVector3DZero);
  gxSceneNode* body = tsSpiderTank::Node(root, "Dropship", mlVector3DZero);
  tsSpiderTank::Node(body, "Cargo_Hull", mlVector3DZero);
  for (int i = 0; i < 4; ++i) {
    tsSpiderTank::Node(body, gmActorDropShipStaticData::c_lowerDoorNames[i], c_doorPlaces[i]);
    tsSpiderTank::Node(body, gmActorDropShipStaticData::c_upperDoorNames[i], c_doorPlaces[i] + mlVector3D(0, 0, 3));
  }
  prototype->RebuildNeutralData(false);
  return prototype;
}

inline const char* const c_collisionFiles[3] = {"animation/DropShip_Body_Collision.bin",
                                                "animation/DropShip_DoorTop_Collision.bin",
                                                "animation/DropShip_DoorBottom_Collision.bin"};

class Fixture : public tsMeleeStrike::Fixture {
 protected:
  explicit Fixture(bool withModel = false) {
    // The ship's engine, explosion and thruster sounds.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
    sound.reset();
    sound = std::make_unique<tsSoundGame>();
    std::vector<tsSoundDefinition> list;
    for (const char* name : {"Boom", "Boom_Near", "Explosion_Debris", "Explosion_Electrical_Low", "Explosion_Low_2",
                             "Explosion_Low_3", "Dropship", "DropShip_Idle", "Impact_DropshipThrusters"})
      list.emplace_back(name, 6.0f, 0.9f, 1.0f, 1.0f, 2, std::vector<std::string>{name});
    sound->Start(tsSoundListFile(list));
    gmSoundSystem3::BeginFrame();
    if (withModel) {
      // On the sound layer's disc, which takes the files from here on.
      for (const char* file : c_collisionFiles) Disc().Write(file, tsCollisionMeshFile::Deck(20.0f));
      m_archive = std::make_unique<gmModelArchive>();
      m_shipScene = std::make_unique<gxSceneNode>();
      auto* set = new anAnimationSourceSet;
      set->SetParent(m_shipScene.get(), gxSceneNode::kLastChild);
      set->SetName("AnimSourceSet_Dropship");
      set->AddAnimationSource(new an_test::TestSource("Opendoor", c_doorClipLength));
      m_shipPrototype = MakeShipPrototype();
    }
    gmActorDropShip::StaticStartup();
  }
  ~Fixture() override {
    if (m_ground != nullptr) plCollisionScene::DeregisterDatabase(m_ground.get());
    m_ships.clear();
    m_bodies.clear();
    gmActorDropShip::StaticShutdown();
    m_shipPrototype.reset();
    m_shipScene.reset();
    m_archive.reset();
  }

  const tsDiscSystem& Disc() const { return sound->sound.disc; }

  // A started body worn by a drop-ship creature, at `at` facing `facing`.
  gmActorDropShip& MakeShip(const mlVector3D& at = mlVector3D(0, 0, 40),
                            const mlQuaternion& facing = mlQuaternionIdentity) {
    m_bodies.push_back(std::make_unique<gmActorDropShip>());
    gmActorDropShip& body = *m_bodies.back();
    body.Startup();
    // Under a root, as a level's creatures are.
    body.GetAnimationActor()->SetParent(m_world.get(), gxSceneNode::kLastChild);
    m_ships.push_back(std::make_unique<Ship>());
    m_ships.back()->Wear(body, at, facing);
    return body;
  }

  void FlatGround(float height) {
    if (m_ground != nullptr) plCollisionScene::DeregisterDatabase(m_ground.get());
    m_ground = std::make_unique<tsSpiderTank::HeightFieldDatabase>([height](float, float, float& h) {
      h = height;
      return true;
    });
    plCollisionScene::RegisterDatabase(m_ground.get());
  }

  // Frames of the body's update; `each` (when given) after every frame, until it returns false.
  static int Fly(gmActorDropShip& ship, int frames, const std::function<bool(int)>& each = nullptr) {
    for (int i = 0; i < frames; ++i) {
      ship.Update(c_dt);
      if (each && !each(i)) return i + 1;
    }
    return frames;
  }

  static float Horizontal(const mlVector3D& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

  std::unique_ptr<gxSceneNode> m_world = std::make_unique<gxSceneNode>();
  std::unique_ptr<tsSpiderTank::HeightFieldDatabase> m_ground;
  std::unique_ptr<gmModelArchive> m_archive;
  std::unique_ptr<gxSceneNode> m_shipScene;
  std::unique_ptr<anAnimationPrototype> m_shipPrototype;
  std::vector<std::unique_ptr<gmActorDropShip>> m_bodies;
  std::vector<std::unique_ptr<Ship>> m_ships;
};

}  // namespace tsDropShip
