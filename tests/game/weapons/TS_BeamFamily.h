// What the beam families' tests (electric arc, plasma cannons) start their managers over: the sound layer with
// the beams' sounds, the effect system with a disc whose effect files the managers find by name, and the
// level's collision with a ground of its own; targets that the beams' rays meet: creatures whose body is a
// sphere of a chosen material, and objects that are no creature. Header-only.
#pragma once
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_TempDataRoot.h"

#include <memory>
#include <string>
#include <vector>

namespace tsBeamFamily {

class Services {
 public:
  // The named effects exist on the disc, each one component of the fixture's own length.
  explicit Services(const std::vector<std::string>& effects) {
    std::vector<tsSoundDefinition> sounds;
    for (const char* name : {"ElectricalArc", "Enemy_Bolt_Plasma", "SpiderTank_ChargeUp", "Skyrend_Powerup",
                             "Skyrend_Plasma_Cannon", "Gravmaul_Cannon_A", "Gravmaul_Cannon_B",
                             "LightGrunt_WeaponTrail", "Ricochet", "Impact_Earth"})
      sounds.push_back({name, 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}});
    game.Start(tsSoundListFile(sounds));
    gmSoundSystem3::BeginFrame();
    gmCollisionManager::Startup();
    // After the sound layer, which reads its list from a disc of its own.
    disc = std::make_unique<tsTempDataRoot>();
    for (const std::string& name : effects)
      disc->Write("effects/" + name + ".fxb", tsEffects::EffectFile(5, true, {{.name = "c"}}));
  }
  ~Services() {
    for (const auto& object : objects) plCollisionManager::DestroyCollisionEntity(object->entity);
    gmCollisionManager::Shutdown();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // A collision material of the given type bits and surface flags, made once per name.
  plCollisionMaterial* Material(const std::string& name, int typeBits, int surface = 0) {
    plCollisionMaterial* m = plCollisionManager::GetMaterial(qorString(name.c_str()));
    if (m == nullptr) m = plCollisionManager::CreateMaterial(qorString(name.c_str()));
    m->SetTypeAttributes(typeBits);
    m->surfaceType = surface;
    return m;
  }
  // A sphere of `radius` at `at` whose user data is `owner`, of the named material.
  plCollisionEntity* Sphere(gmTakeDamageBase* owner, const mlVector3D& at, plCollisionMaterial* material,
                            float radius = 0.5f) {
    auto object = std::make_unique<Object>();
    object->place.SetTranslation(at);
    object->model = std::make_unique<plCollisionModelSphere>(mlVector3DZero, radius);
    object->path = std::make_unique<plCollisionModelPath>(object->model.get());
    object->entity = plCollisionManager::CreateCollisionEntity(&object->place, object->path.get(), material);
    object->entity->userData = owner;
    objects.push_back(std::move(object));
    return objects.back()->entity;
  }
  // Ground at height 0 whose scene material has the surface flags.
  ts::PlaneDatabase* Ground(int surface) {
    auto* ground = new ts::PlaneDatabase("BeamGround", 0x01000000);
    ground->material->surfaceType = surface;
    plCollisionScene::RegisterDatabase(ground);
    return ground;
  }

  tsEffects::System effects;
  tsSoundGame game;
  std::unique_ptr<tsTempDataRoot> disc;

 private:
  struct Object {
    mlTransform place;
    std::unique_ptr<plCollisionModelSphere> model;
    std::unique_ptr<plCollisionModelPath> path;
    plCollisionEntity* entity = nullptr;
  };
  std::vector<std::unique_ptr<Object>> objects;
};

}  // namespace tsBeamFamily
