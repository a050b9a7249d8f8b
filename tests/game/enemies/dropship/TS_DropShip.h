// What the drop-ship tests share: the melee strike tests' world (collision, weapons, sounds) with a ground of
// the test's own under it, drop-ship bodies without a model (they fly with their body rotation kept by the
// actor itself) worn by drop-ship creatures, and the frames of flight. Header-only.
#pragma once
#include "game/enemies/dropship/GM_ActorDropShip.h"
#include "game/enemies/dropship/GM_ActorDropShipStaticData.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/enemies/dropship/GM_DropShipPath.h"
#include "game/enemies/dropship/GM_DropShipThruster.h"
#include "tests/game/enemies/commands/TS_MeleeStrike.h"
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

class Fixture : public tsMeleeStrike::Fixture {
 protected:
  Fixture() {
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
    gmActorDropShip::StaticStartup();
  }
  ~Fixture() override {
    if (m_ground != nullptr) plCollisionScene::DeregisterDatabase(m_ground.get());
    m_ships.clear();
    m_bodies.clear();
    gmActorDropShip::StaticShutdown();
  }

  // A started body worn by a drop-ship creature, at `at` facing `facing`.
  gmActorDropShip& MakeShip(const mlVector3D& at = mlVector3D(0, 0, 40),
                            const mlQuaternion& facing = mlQuaternionIdentity) {
    m_bodies.push_back(std::make_unique<gmActorDropShip>());
    gmActorDropShip& body = *m_bodies.back();
    body.Startup();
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

  std::unique_ptr<tsSpiderTank::HeightFieldDatabase> m_ground;
  std::vector<std::unique_ptr<gmActorDropShip>> m_bodies;
  std::vector<std::unique_ptr<Ship>> m_ships;
};

}  // namespace tsDropShip
