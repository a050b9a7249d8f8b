// The frames of the player's beams, each beside the console's frame of 33.4 ms: the median and worst time of
// one frame of the beam's own work (its weapon's update, which moves and updates the beam, the damage it deals
// and the flashes it starts, then the update of its effects), over creatures standing in boxes of the enemy
// body's collision type. Each beam is one row of the table in main(); a beam family adds its own row.
// - the heavy ribbon beam (type 10) locked on three creatures: three segments re-anchored on them and tested
//   along their curves each frame, three strands of ten control points wound round each.
// - the heavy electric arc (type 12) held by the player on a creature with eight more just beyond it: its ray
//   cut on the struck one, the sphere swept past the beam's end filling all eight of its entity slots, a
//   line-of-sight test to each, four sub-arcs damaging and drawn, the passing message to the listeners.
// - the tractor beam held on a creature: its ray cut on it, the damage, the impact that is not piled up.
#include "bench/BN_FrameTimes.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/electricarc/GM_ElectricArcManager.h"
#include "game/weapons/electricarc/GM_ElectricArcProjectile.h"
#include "game/weapons/electricarc/GM_ElectricArcWeapon.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/logic/GM_WeaponLogic2_RibbonBeam.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamManager.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamProjectile.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamWeapon.h"
#include "game/weapons/tractorbeam/GM_TractorBeamManager.h"
#include "game/weapons/tractorbeam/GM_TractorBeamProjectile.h"
#include "game/weapons/tractorbeam/GM_TractorBeamWeapon.h"
#include "platform/host/HOST_Options.h"
#include "tools/effects/TL_EffectFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWarmup = 100;
constexpr int kFrames = 3000;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kConsoleFrameMs = 33.4;

// A creature of the type (a soldier unless said) standing where it is put, alive, its first target position
// where it stands; it counts the damage it is given.
class Target : public gmCreatureBase {
 public:
  explicit Target(const mlVector3D& at, std::uint64_t type = 0x400) : gmCreatureBase(nullptr, type), m_at(at) {
    m_body.SetHealth(100.0f);
    SetActor(&m_body);
    SetStatus(Status_Active);
  }
  ~Target() override { SetActor(nullptr); }
  mlVector3D GetPosition() const override { return m_at; }
  bool GetTargetPosition(int, mlVector3D& out) const override {
    out = m_at;
    return true;
  }
  void TakeDamage(const gmDamageDetails&) override { ++hits; }
  int hits = 0;

 private:
  gmActorBase m_body;
  mlVector3D m_at;
};

// A box of the enemy body's collision type round a creature, placed where it stands (so that the entity's
// position is the creature's).
class Body {
 public:
  Body(Target& target, const mlVector3D& at)
      : m_model(mlVector3D(-0.5f, -0.5f, -1.0f), mlVector3D(0.5f, 0.5f, 1.0f)), m_path(&m_model) {
    m_place.SetTranslation(at);
    plCollisionMaterial* material =
        plCollisionManager::CreateMaterial(("BeamBenchBody" + std::to_string(s_count++)).c_str());
    material->SetTypeAttributes(0x8);
    m_entity = plCollisionManager::CreateCollisionEntity(&m_place, &m_path, material);
    m_entity->userData = static_cast<gmTakeDamageBase*>(&target);
  }
  ~Body() { plCollisionManager::DestroyCollisionEntity(m_entity); }
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

 private:
  static inline int s_count = 0;
  plCollisionModelBox m_model;
  plCollisionModelPath m_path;
  mlTransform m_place;
  plCollisionEntity* m_entity = nullptr;
};

// Creatures standing in their boxes, and the damage records they were given.
class Crowd {
 public:
  Target& Add(const mlVector3D& at) {
    m_targets.push_back(std::make_unique<Target>(at));
    m_bodies.push_back(std::make_unique<Body>(*m_targets.back(), at));
    return *m_targets.back();
  }
  int Hits() const {
    int hits = 0;
    for (const auto& target : m_targets) hits += target->hits;
    return hits;
  }

 private:
  std::vector<std::unique_ptr<Target>> m_targets;
  std::vector<std::unique_ptr<Body>> m_bodies;
};

// One beam's frame: what it set up, said after the figures.
struct BeamFrame {
  std::string name;
  std::function<void()> frame;
  std::function<std::string()> report;
};

// A beam's gun held from (0, lane, 1.5) along +x by its manager of one weapon and one beam, rated at the damage
// a second (and, with a speed, a beam motion of that speed and reach), and the creatures it meets; the
// gun lets go and is given back at the end.
template <class Manager, class Weapon>
class HeldBeam {
 public:
  void Frame() {
    m_manager.Update(kFrameTime);
    m_manager.UpdateEffects();
  }

 protected:
  template <class Kind>
  HeldBeam(Kind kind, float lane, float perSecond, float speed = 0.0f, float reach = 0.0f) : m_manager(kind) {
    m_damage.damagePerSecond = perSecond;
    m_attribute.damageAttribute = &m_damage;
    if (speed > 0.0f) {
      m_logic.speed = speed;
      m_logic.maxTravelDistance = reach;
      m_attribute.logicAttribute = &m_logic;
    }
    m_manager.Startup(&m_attribute, 1, 1);
    m_gun = static_cast<Weapon*>(m_manager.ReserveWeapon());
    m_muzzle.SetTranslation(mlVector3D(0.0f, lane, 1.5f));
    m_gun->SetMuzzleByTransform(&m_muzzle);
  }
  ~HeldBeam() {
    m_gun->UnFire(1.0f);
    m_manager.ReclaimWeapon(m_gun);
    m_attribute.logicAttribute = nullptr;
    m_attribute.damageAttribute = nullptr;
  }

  gmWeaponLogicAttribute_Beam m_logic;
  gmWeaponDamageAttribute_DirectContinuous m_damage;
  gmWeaponAttribute m_attribute;
  Manager m_manager;
  Weapon* m_gun = nullptr;
  mlTransform m_muzzle;
  Crowd m_crowd;
};

// The heavy ribbon beam from the origin along +x, its three segments locked on creatures at (10, 0, 1.5),
// (16, 4, 1.5) and (22, -2, 1.5).
class RibbonBeam3 : public HeldBeam<gmRibbonBeamManager, gmRibbonBeamWeapon> {
 public:
  RibbonBeam3() : HeldBeam(gmWeaponTypes::WeaponType_RibbonBeam3, 0.0f, 60.0f) {
    for (const mlVector3D at :
         {mlVector3D(10.0f, 0.0f, 1.5f), mlVector3D(16.0f, 4.0f, 1.5f), mlVector3D(22.0f, -2.0f, 1.5f)})
      m_targets.push_back(&m_crowd.Add(at));
    m_gun->Fire();
    gmWeaponLogic2_RibbonBeam* logic = m_gun->GetBeam()->GetRibbonLogic();
    for (int i = 0; i < 3; ++i) {
      logic->GetSegment(i).active = true;
      logic->GetSegment(i).lockedCreature = m_targets[static_cast<std::size_t>(i)];
    }
  }
  std::string Report() const {
    const gmRibbonBeamProjectile* beam = m_gun->GetBeam();
    int locked = 0;
    int shaped = 0;
    for (int i = 0; i < beam->GetRowCount(); ++i) {
      locked += beam->GetRibbonLogic()->GetSegment(i).lockedCreature != nullptr ? 1 : 0;
      for (int j = 0; j < beam->GetStrandCount(); ++j) shaped += beam->GetStrand(i, j).context != nullptr ? 1 : 0;
    }
    std::ostringstream out;
    out << locked << " segments locked at the end, " << shaped << " strands with ribbons, " << m_crowd.Hits()
        << " damage records dealt";
    return out.str();
  }

 private:
  std::vector<Target*> m_targets;
};

// The beams run side by side in one collision world, each on a lane of its own along +x, far enough apart
// that no ray or sweep of one meets another's creatures.
constexpr float kArcLane = 50.0f;
constexpr float kTractorLane = 100.0f;

// The heavy electric arc held by the player from (0, kArcLane, 1.5) along +x, its attribute the disc's (200 units a
// second up to 100, 45 damage a second, half of it to each sub-target): the beam is cut on a creature at
// 20 along the lane; eight more stand beyond it, 0.8 to either side of the line from 21.5 to 28.5, so the sphere
// swept from the beam's middle to 10 past its end meets nine bodies and fills its eight slots.
class ElectricArc2 : public HeldBeam<gmElectricArcManager, gmElectricArcWeapon> {
 public:
  ElectricArc2() : HeldBeam(gmElectricArcManager::Level_1, kArcLane, 45.0f, 200.0f, 100.0f) {
    m_damage.secondaryPercent = 0.5f;
    m_gun->SetWeaponOwner(&m_player);
    m_struck = &m_crowd.Add(mlVector3D(20.0f, kArcLane, 1.5f));
    for (int i = 0; i < 8; ++i)
      m_crowd.Add(mlVector3D(21.5f + static_cast<float>(i), kArcLane + (i % 2 == 0 ? 0.8f : -0.8f), 1.5f));
    m_gun->Fire();
  }
  std::string Report() const {
    const gmElectricArcProjectile* arc = m_gun->GetBeam();
    std::ostringstream out;
    if (arc == nullptr) return "no beam";
    const gmWeaponLogic2_BeamRay* beam = arc->GetBeam();
    // The bodies the beam's sweep meets, asked of the collision manager with room for all of them.
    const mlVector3D source = beam->GetSource();
    const mlVector3D end = beam->GetTip();
    const float length = beam->GetLength();
    plCollisionEntity* found[16] = {};
    int reach = 0;
    plCollisionManager::GetEntitiesInSweptSphere(
        found, reach, 16, source + (end - source) * 0.5f,
        end + beam->GetDirection() * gmElectricArcProjectile::c_sweepBeyond,
        gmElectricArcProjectile::c_sweepRadiusShare * length * 0.5f,
        gmElectricArcProjectile::c_sweepRadiusShare * (length + gmElectricArcProjectile::c_sweepBeyond),
        static_cast<int>(gmElectricArcProjectile::c_sweepMask));
    int drawn = 0;
    for (int i = 0; i < arc->GetSubArcCount(); ++i)
      drawn += arc->GetSubArcInstance(i) != nullptr && arc->GetSubArcInstance(i)->IsStarted() ? 1 : 0;
    out << "beam cut at x " << end.x << " on "
        << (beam->GetHitCreature() == m_struck ? "the struck creature" : "another") << ", " << reach
        << " bodies in the sweep's reach (" << gmElectricArcProjectile::c_sweepEntities << " slots), "
        << arc->GetSubTargetCount() << " sub-targets, " << drawn << " sub-arcs drawn, " << m_crowd.Hits()
        << " damage records dealt";
    return out.str();
  }

 private:
  Target m_player{mlVector3D(0.0f, kArcLane, 0.0f), 0x2};
  const Target* m_struck = nullptr;
};

// The tractor beam from (0, kTractorLane, 1.5) along +x, its attribute the disc's (150 units a second up to 60,
// 25 damage a second), held on a creature 20 along the lane.
class TractorBeam : public HeldBeam<gmTractorBeamManager, gmTractorBeamWeapon> {
 public:
  TractorBeam() : HeldBeam(gmWeaponTypes::WeaponType_TractorBeam, kTractorLane, 25.0f, 150.0f, 60.0f) {
    m_crowd.Add(mlVector3D(20.0f, kTractorLane, 1.5f));
    m_gun->Fire();
  }
  std::string Report() const {
    const gmTractorBeamProjectile* beam = m_gun->GetCurrentBeam();
    if (beam == nullptr) return "no beam";
    int impacts = 0;
    for (gmWeaponImpactBase* i = m_manager.GetImpactPool()->GetFirstActiveImpact(); i != nullptr;
         i = m_manager.GetImpactPool()->GetNextImpact(i))
      ++impacts;
    std::ostringstream out;
    out << "head at x " << beam->GetHeadPosition().x << ", " << impacts << " impacts live, " << m_crowd.Hits()
        << " damage records dealt";
    return out.str();
  }
};

}  // namespace

int main() {
  // The disc's beam effects in their binary form below a data root of the bench's own.
  char pattern[] = "/tmp/robots-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::filesystem::create_directories(folder + "/effects");
  platform::host::SetDataRoot(folder.c_str());
  tlEffectFiles::ParticlePipelines pipelines;
  gmDataDrivenEffectSystem effects;
  effects.StartupPhase1();
  for (const char* name : {"RibbonBeam3Muzzle", "RibbonBeam3Bullet", "RibbonBeam3Bullet2", "RibbonBeam3Impact",
                           "ElectricArc2Muzzle", "ElectricArc2Bullet", "ElectricArc2Bullet2", "ElectricArc2Impact",
                           "TractorBeamMuzzle", "TractorBeamBullet", "TractorBeamImpact"}) {
    std::ifstream in(std::string(ROBOTS_DATA_DIR) + "/effects/" + name + ".fxt");
    std::ostringstream text;
    text << in.rdbuf();
    std::string binary;
    std::string error;
    if (!tlEffectFiles::ConvertTextToBinary(text.str(), binary, error)) {
      std::printf("beams: the effect %s did not convert: %s\n", name, error.c_str());
      return 1;
    }
    std::ofstream(folder + "/effects/" + name + ".fxb", std::ios::binary) << binary;
  }
  gmCollisionManager::Startup();
  {
    // The beams' impacts on surfaces go through the level's surface impacts.
    gmSurfaceImpactManager surfaces;
    RibbonBeam3 ribbon;
    ElectricArc2 arc;
    TractorBeam tractor;
    const std::vector<BeamFrame> beams = {
        {"heavy ribbon beam locked on three creatures", [&] { ribbon.Frame(); }, [&] { return ribbon.Report(); }},
        {"heavy electric arc on a creature with eight beyond it", [&] { arc.Frame(); }, [&] { return arc.Report(); }},
        {"tractor beam on a creature", [&] { tractor.Frame(); }, [&] { return tractor.Report(); }},
    };
    for (const BeamFrame& beam : beams) {
      const std::vector<double> times = bnSortedFrameTimes(beam.frame, kWarmup, kFrames);
      const double median = times[times.size() / 2];
      std::printf("%s: %s\n", beam.name.c_str(), beam.report().c_str());
      std::printf("frame: median %.4f ms, worst %.4f ms; the console's frame: %.1f ms (median %.3f%% of it)\n", median,
                  times.back(), kConsoleFrameMs, 100.0 * median / kConsoleFrameMs);
    }
  }
  gmCollisionManager::Shutdown();
  effects.Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
