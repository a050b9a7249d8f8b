// What the spider tank tests share: the melee strike tests' world (collision, weapon tuning, sounds, view 0's
// shakes) with a ground of the test's own under it, the spider tank's model made in code (TS_SpiderTankModel.h)
// and its eight clips, the type's start-up run, and tanks worn by thinking creatures of the tank's type.
// Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationSourceSet.h"
#include "collision/PL_CollisionScene.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"
#include "game/enemies/spidertank/GM_ActorSpiderTankStaticData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "tests/game/enemies/commands/TS_MeleeStrike.h"
#include "tests/support/TS_SpiderTankModel.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tsSpiderTank {

// A thinking creature of the tank's type.
class Tank : public tsAI::Thinker {
 public:
  Tank() : tsAI::Thinker(0x2000) {}
  ~Tank() override {
    ClearPlan(true);
    if (m_body != nullptr) m_body->Uninitialise();
    SetActor(nullptr);
  }
  void Wear(gmActorBase& body, const mlVector3D& at, const mlQuaternion& facing) {
    m_body = &body;
    body.Initialise(at, facing, this);
    SetActor(&body);
  }
  using gmCreatureAI::SetupInitialState;

 private:
  gmActorBase* m_body = nullptr;
};

class Fixture : public tsMeleeStrike::Fixture {
 protected:
  // The body's fulcrum stands this high over the origin: each foot tip (foot 1 under the shin, its X axis
  // turned straight down) touches z 0.
  static constexpr float c_fulcrumHeight = tsSpiderTank::c_fulcrumHeight;

  explicit Fixture(int leaveOutClip = -1) {
    // The tanks' lasers and heavy gun: recording weapons of an 80-unit range, lent by managers of the test's.
    m_gunLogic.maxTravelDistance = 80.0f;
    m_gunLogic.rangeMultiplier = 1.0f;
    const gmWeaponTypes::WeaponType types[2] = {gmWeaponTypes::WeaponType_LaserTankSpider,
                                                gmWeaponTypes::WeaponType_PlasmaCannon1};
    for (int t = 0; t < 2; ++t) {
      for (int i = 0; i < 64; ++i) m_gunManagers[t].AddWeapon(new gmWeaponBase2(&m_gunLogic));
      weapons->SetWeaponManager(types[t], &m_gunManagers[t]);
    }
    // The sounds of the melee strikes and of the tank's feet.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
    sound.reset();
    sound = std::make_unique<tsSoundGame>();
    sound->Start(tsSoundListFile({{"HeavyGrunt_Stomp", 6.0f, 0.9f, 1.0f, 1.0f, 2, {"HeavyStep"}},
                                 {"MeleeSwipe", 2.0f, 0.6f, 1.0f, 1.0f, 2, {"Swipe"}},
                                 {"Impact_Thud", 5.0f, 0.8f, 1.0f, 1.0f, 2, {"Knock"}},
                                 {"SpiderTank_Footstep", 6.0f, 0.9f, 1.0f, 1.0f, 2, {"TankStep"}},
                                 {"SpiderTank_LegLift", 6.0f, 0.9f, 1.0f, 1.0f, 2, {"TankLift"}}}));
    gmSoundSystem3::BeginFrame();
    m_archive = std::make_unique<gmModelArchive>();
    m_tankScene = std::make_unique<gxSceneNode>();
    auto* set = new anAnimationSourceSet;
    set->SetParent(m_tankScene.get(), gxSceneNode::kLastChild);
    AddTankClips(*set, leaveOutClip);
    m_tankPrototype = MakeTankPrototype();
    gmActorSpiderTank::SetTuning(1.5f, 3, 360.0f);
    gmActorSpiderTank::StaticStartup();
  }
  ~Fixture() override {
    if (m_ground != nullptr) plCollisionScene::DeregisterDatabase(m_ground.get());
    m_wearers.clear();
    m_tanks.clear();
    gmActorSpiderTank::StaticShutdown();
    m_tankPrototype.reset();
    m_tankScene.reset();
    m_archive.reset();
    weapons->SetWeaponManager(gmWeaponTypes::WeaponType_LaserTankSpider, nullptr);
    weapons->SetWeaponManager(gmWeaponTypes::WeaponType_PlasmaCannon1, nullptr);
  }

  static std::unique_ptr<anAnimationPrototype> MakeTankPrototype() { return tsSpiderTank::MakeTankPrototype(); }

  // Ground of the field's heights (false: no ground there) for every probe from here on.
  void Ground(std::function<bool(float, float, float&)> field) {
    if (m_ground != nullptr) plCollisionScene::DeregisterDatabase(m_ground.get());
    m_ground = std::make_unique<HeightFieldDatabase>(std::move(field));
    plCollisionScene::RegisterDatabase(m_ground.get());
  }
  void FlatGround(float height) {
    Ground([height](float, float, float& h) {
      h = height;
      return true;
    });
  }

  // A started tank worn by a thinking creature of its type, placed at `at` facing `facing`.
  gmActorSpiderTank& MakeTank(const mlVector3D& at = mlVector3DZero, const mlQuaternion& facing = mlQuaternionIdentity) {
    m_tanks.push_back(std::make_unique<gmActorSpiderTank>());
    gmActorSpiderTank& tank = *m_tanks.back();
    tank.Startup();
    // Under a root, as a level's creatures are: world positions go through the body's own transform.
    tank.GetAnimationActor()->SetParent(m_world.get(), gxSceneNode::kLastChild);
    m_wearers.push_back(std::make_unique<Tank>());
    m_wearers.back()->Wear(tank, at, facing);
    return tank;
  }
  static gmCreatureAI& Creature(gmActorSpiderTank& tank) { return *tank.GetAICreature(); }
  static gmKnowledgeModel& Knows(gmActorSpiderTank& tank) { return *tank.GetAICreature()->GetKnowledgeModel(); }

  // An enemy standing at `at` (another tank, whose target point is its fulcrum) that the tank knows of and
  // sees, at the knowledge model's distance.
  gmActorSpiderTank& Enemy(gmActorSpiderTank& tank, const mlVector3D& at) {
    gmActorSpiderTank& enemy = MakeTank(at);
    enemy.CalculatePositionInfo(0.0f);
    gmKnowledgeModel& knows = Knows(tank);
    knows.m_enemyInterest = enemy.GetAICreature();
    knows.SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, true);
    Creature(tank).SetStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
    SetDistance(tank, at);
    return enemy;
  }
  static void SetDistance(gmActorSpiderTank& tank, const mlVector3D& at) {
    gmKnowledgeModel& knows = Knows(tank);
    const mlVector3D d = at - tank.GetPosition();
    knows.m_distanceToEnemySq = d.MagnitudeSquared();
    knows.m_distanceToEnemy = std::sqrt(knows.m_distanceToEnemySq);
  }

  // One frame: the model's clips advance, then the tank.
  static void Frame(gmActorSpiderTank& tank, float dt = 1.0f / 30.0f) {
    tank.GetAnimationActor()->UpdateAnimation(dt);
    tank.Update(dt);
  }

  static mlVector3D FootTip(gmActorSpiderTank& tank, int leg) {
    gmSpiderTankIKChain& chain = tank.GetLeg(leg);
    anAnimationActor* actor = tank.GetAnimationActor();
    const anAnimationActorNodeData* foot = chain.GetNode(gmSpiderTankIKChain::Joint_Foot);
    return actor->GetWorldSpacePosition(foot) +
           actor->GetWorldSpaceOrientation(foot).TransformVectorX() * gmSpiderTankIKChain::c_footTipLength;
  }

  gmWeaponLogicAttributeArtillery m_gunLogic;
  gmWeaponManagerBase2 m_gunManagers[2];
  std::unique_ptr<gmModelArchive> m_archive;
  std::unique_ptr<gxSceneNode> m_tankScene;
  std::unique_ptr<anAnimationPrototype> m_tankPrototype;
  std::unique_ptr<HeightFieldDatabase> m_ground;
  std::unique_ptr<gxSceneNode> m_world = std::make_unique<gxSceneNode>();
  std::vector<std::unique_ptr<gmActorSpiderTank>> m_tanks;
  std::vector<std::unique_ptr<Tank>> m_wearers;
};

}  // namespace tsSpiderTank
