// The tractor beam family over a real collision world: the pools a manager makes, one held beam per weapon
// that Fire switches on once and UnFire turns off, the hums that follow the source, damage every frame to the
// creature or object the beam ends on, and the impacts that mark where it touches without piling up.
#include "collision/PL_CollisionEntity.h"
#include "foundation/util/UT_Localisation.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/logic/GM_WeaponLogic2_TractorBeam.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/tractorbeam/GM_TractorBeamImpact.h"
#include "game/weapons/tractorbeam/GM_TractorBeamManager.h"
#include "game/weapons/tractorbeam/GM_TractorBeamProjectile.h"
#include "game/weapons/tractorbeam/GM_TractorBeamWeapon.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/weapons/TS_BeamTargets.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_WeaponFamily.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tractorBeamTest {

using WT = gmWeaponTypes;

// No surface column holds this type: its surface impact is the plain earth sound.
constexpr int kPlainGround = 0x2;

// Gives each test a collision world to fill with walls and bodies, a beam attribute of 30 damage a
// second and the sounds to count. The manager comes from Make, after which Frame drives the beam.
class TractorBeam : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<tsSoundDefinition> sounds;
    for (const char* name : {"TractorBeam", "TractorBeam_Low", "Impact_Earth"})
      sounds.push_back({name, 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}});
    m_game.Start(tsSoundListFile(sounds));
    gmSoundSystem3::BeginFrame();
    // Voice numbers only grow, so the next free one marks the point from which Started counts.
    m_nextVoice = gmOneShotSoundPlayer::GetNextUniqueID();
    m_logic = new gmWeaponLogicAttribute_Beam;
    m_damage = new gmWeaponDamageAttribute_DirectContinuous;
    m_damage->damagePerSecond = 30.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.damageAttribute = m_damage;
    // The beam leaves one unit up, along +x.
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
    m_surfaces = std::make_unique<gmSurfaceImpactManager>();
  }
  void TearDown() override {
    // The manager goes before the surface impacts, so that no beam is left that could still report
    // a contact to them.
    m_manager.reset();
    m_surfaces.reset();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // Builds a manager with one weapon and the given number of beams. Calling it again replaces the
  // manager, and with it every weapon, beam and impact pointer from before.
  gmTractorBeamWeapon* Make(int projectiles = 1) {
    m_manager = std::make_unique<gmTractorBeamManager>(WT::WeaponType_TractorBeam);
    m_manager->Startup(&m_attribute, 1, projectiles);
    auto* weapon = static_cast<gmTractorBeamWeapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    return weapon;
  }
  int ActiveProjectiles() const {
    int n = 0;
    const gmWeaponProjectile2Pool* pool = m_manager->GetProjectilePool();
    for (gmWeaponProjectileBase2* p = pool->GetFirstActiveProjectile(); p != nullptr; p = pool->GetNextProjectile(p))
      ++n;
    return n;
  }
  // Collects the impacts in use or the free ones; GetNextImpact steps through whichever list the
  // first impact came from. The pointers belong to the pool.
  std::vector<gmTractorBeamImpact*> Impacts(bool active) const {
    std::vector<gmTractorBeamImpact*> list;
    const gmWeaponImpactPool* pool = m_manager->GetImpactPool();
    for (gmWeaponImpactBase* i = active ? pool->GetFirstActiveImpact() : pool->GetFirstFreeImpact(); i != nullptr;
         i = pool->GetNextImpact(i))
      list.push_back(static_cast<gmTractorBeamImpact*>(i));
    return list;
  }
  // The one-shot voices of the sound started since the last call.
  int Started(const char* name) {
    // The voices counted are those numbered from the last mark up to, but not including, this one:
    // with marks 7 and 9 they are 7 and 8. The mark moves for all sounds, so asking for one name
    // also skips the earlier voices of the others.
    const unsigned int next = gmOneShotSoundPlayer::GetNextUniqueID();
    const gmSoundID id = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(name));
    int count = 0;
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      // A node keeps the number of the voice it was last given, so the sound alone is not enough:
      // an older voice of the same sound is left out by its number.
      count += node.GetSoundID() == id && node.GetUniqueID() >= m_nextVoice && node.GetUniqueID() < next;
    }
    m_nextVoice = next;
    return count;
  }
  // The looping slot holding the voice, or null.
  static const gmLoopingSoundPlayer::loopingSoundParams* Loop(unsigned int voice) {
    return tsWeaponFamily::LoopingSlot(voice);
  }
  // One frame of the game's weapon update, effects after.
  void Frame(float dt) {
    // The manager moves the beam first and the effects are updated after, so that they take the
    // ends the beam has in this frame.
    m_manager->Update(dt);
    m_manager->UpdateEffects();
  }

  tsSoundGame m_game;
  tsEffects::System m_effects;
  tsBeam::Targets m_targets;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_Beam* m_logic = nullptr;
  gmWeaponDamageAttribute_DirectContinuous* m_damage = nullptr;
  std::unique_ptr<gmSurfaceImpactManager> m_surfaces;
  std::unique_ptr<gmTractorBeamManager> m_manager;
  mlTransform m_muzzle;
  unsigned int m_nextVoice = 0;
};

// The impact count does not grow by two for every projectile: one gives 6, two give 8, yet four
// give 10. Even without projectiles it is 6.
TEST_F(TractorBeam, TheManagerPoolsSixImpactsBesideItsProjectilesAndHitsAsATractorBeam) {
  struct Case {
    int projectiles, impacts;
  };
  for (const Case c : {Case{0, 6}, Case{1, 6}, Case{2, 8}, Case{4, 10}}) {
    EXPECT_EQ(gmTractorBeamManager::ImpactCount(c.projectiles), c.impacts) << c.projectiles;
    // Zero projectiles checks the count alone; no manager is made for it.
    if (c.projectiles == 0) continue;
    Make(c.projectiles);
    EXPECT_EQ(static_cast<int>(Impacts(false).size()), c.impacts) << c.projectiles;
    EXPECT_EQ(m_manager->GetFreeProjecitleCount(0), c.projectiles);
  }
  EXPECT_EQ(m_manager->GetHitType(), WT::HitType_TractorBeam);
  EXPECT_EQ(m_manager->GetImpactType(), gmSurfaceImpactManager::ImpactType_Contact);
  gmTractorBeamWeapon* weapon = Make();
  ASSERT_TRUE(weapon->Fire());
  gmTractorBeamProjectile* beam = weapon->GetCurrentBeam();
  auto* logic = dynamic_cast<gmWeaponLogic2_TractorBeam*>(beam->GetLogic());
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->GetCollisionTypeMask(), gmTractorBeamManager::c_beamCollisionTypes);
  EXPECT_EQ(logic->GetLogicAttribute(), m_logic);
  // With no collision helper the beam gets no events from the world's bodies. Its logic tests the
  // line itself, and the handler is there to turn the contacts into damage.
  EXPECT_EQ(beam->GetCollisionHelper(), nullptr) << "the beam finds its contacts by line tests";
  EXPECT_NE(beam->GetCollisionHandler(), nullptr);
  // The beam pointer is still good after the release because the pool keeps the projectile. A
  // voice of 0 means that no hum is held.
  weapon->UnFire(1.0f);
  EXPECT_EQ(beam->GetVoice(0), 0u);
}

TEST_F(TractorBeam, HeadAndTailAreZeroUntilTheBeamIsFiredAndWithoutAMotion) {
  // Two half-made beams: this one has a logic but was never fired, the second has a source but no
  // logic. Both must answer with the origin, and without a logic Update returns false.
  gmTractorBeamProjectile fresh(nullptr);
  fresh.SetLogic(new gmWeaponLogic2_TractorBeam(gmTractorBeamManager::c_beamCollisionTypes));
  EXPECT_EQ(fresh.GetHeadPosition().MagnitudeSquared(), 0.0f);
  EXPECT_EQ(fresh.GetTailPosition().MagnitudeSquared(), 0.0f);
  gmTractorBeamProjectile bare(nullptr);
  bare.SetSource(mlVector3D(1, 2, 3), mlVectorX);
  EXPECT_EQ(bare.GetHeadPosition().MagnitudeSquared(), 0.0f);
  EXPECT_EQ(bare.GetTailPosition().MagnitudeSquared(), 0.0f);
  EXPECT_FALSE(bare.Update(0.1f));
}

TEST_F(TractorBeam, FireSwitchesOneBeamOnThatHumsUntilUnFireGivesItBack) {
  gmTractorBeamWeapon* weapon = Make();
  // Releasing with nothing on still answers 1, so the result does not tell whether a beam was
  // ended.
  EXPECT_EQ(weapon->UnFire(1.0f), 1) << "nothing on: true, nothing changed";
  ASSERT_TRUE(weapon->Fire());
  gmTractorBeamProjectile* beam = weapon->GetCurrentBeam();
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->GetWeapon(), weapon);
  // A beam already held makes Fire return false and stay as it is, so repeated calls start no
  // second pair of hums.
  EXPECT_FALSE(weapon->Fire()) << "one beam at a time";
  EXPECT_EQ(weapon->GetCurrentBeam(), beam);
  EXPECT_EQ(ActiveProjectiles(), 1);
  EXPECT_EQ(tsSoundGame::Voices("TractorBeam"), 1);
  EXPECT_EQ(tsSoundGame::Voices("TractorBeam_Low"), 1);
  const gmLoopingSoundPlayer::loopingSoundParams* hum = Loop(beam->GetVoice(0));
  ASSERT_NE(hum, nullptr);
  EXPECT_EQ(hum->node->GetPriority(), 5);

  // Held: the beam grows from the muzzle and stays at full length, its hums at the source as the aim moves.
  for (int frame = 0; frame < 4; ++frame) Frame(0.25f);
  EXPECT_NEAR(beam->GetHeadPosition().x, 100.0f, 1e-4f);
  EXPECT_EQ(weapon->GetCurrentBeam(), beam) << "full range does not end a held beam";
  // The weapon keeps the address of the muzzle, so moving the transform is enough; the whole beam,
  // both ends and the hums, follows in the next frame.
  m_muzzle.SetTranslation(mlVector3D(0.0f, 4.0f, 1.0f));
  Frame(0.25f);
  EXPECT_NEAR(beam->GetTailPosition().y, 4.0f, 1e-4f);
  EXPECT_NEAR(beam->GetHeadPosition().y, 4.0f, 1e-4f);
  // In the beam's block emitPosition is the end at the muzzle and position the far end.
  EXPECT_NEAR(beam->GetBeamBlock().emitPosition.Get().y, 4.0f, 1e-4f);
  EXPECT_NEAR(beam->GetBeamBlock().position.Get().x, 100.0f, 1e-4f);
  EXPECT_NEAR(weapon->GetMuzzleBlock().position.Get().y, 4.0f, 1e-4f);
  EXPECT_NEAR(Loop(beam->GetVoice(1))->node->GetPosition().y, 4.0f, 1e-4f);

  EXPECT_EQ(weapon->UnFire(0.5f), 1);
  EXPECT_EQ(weapon->GetCurrentBeam(), nullptr);
  EXPECT_EQ(ActiveProjectiles(), 0);
  // Both hums are stopped and their voices forgotten, so a beam waiting in the pool cannot touch a
  // slot that another sound has taken since.
  EXPECT_EQ(beam->GetVoice(0), 0u);
  EXPECT_EQ(tsSoundGame::Voices("TractorBeam"), 0);
  EXPECT_EQ(tsSoundGame::Voices("TractorBeam_Low"), 0);
  // Fired again it grows anew from the muzzle.
  ASSERT_TRUE(weapon->Fire());
  // 0.1 s gives 20, not the 100 held before: the length starts from zero with each Fire.
  Frame(0.1f);
  EXPECT_NEAR(weapon->GetCurrentBeam()->GetHeadPosition().x, 20.0f, 1e-4f);
  // Reset must give the beam back just as UnFire does; otherwise the pool's one projectile would
  // stay in use.
  weapon->Reset();
  EXPECT_EQ(weapon->GetCurrentBeam(), nullptr);
  EXPECT_EQ(ActiveProjectiles(), 0);
}

TEST_F(TractorBeam, ACreatureOnTheBeamTakesDamageEveryFrameAndGetsImpactsButNoSurfaceImpact) {
  tsDamage::Victim grunt(0x400, mlVector3D(21, 0, 1));
  plCollisionEntity* body = m_targets.Body(20.0f, &grunt, tsBeam::kCreatureBits, 1.0f);
  m_targets.Wall(60.0f, kPlainGround);
  gmTractorBeamWeapon* weapon = Make();
  ASSERT_TRUE(weapon->Fire());
  // Called for its side effect: it moves the mark, so that the counts below begin here.
  Started("Impact_Earth");
  const int frames = 8;
  // At 20 a frame the first frame ends right at the creature's near side and does not strike it.
  // The other seven of the eight do.
  for (int frame = 0; frame < frames; ++frame) Frame(0.1f);
  // Every frame from the one the beam reaches it (the second, at 20 long).
  ASSERT_EQ(static_cast<int>(grunt.hits.size()), frames - 1);
  const gmDamageDetails& hit = grunt.hits.back();
  EXPECT_EQ(hit.hitType, WT::HitType_TractorBeam);
  EXPECT_EQ(hit.weaponType, WT::WeaponType_TractorBeam);
  EXPECT_EQ(hit.weapon, weapon) << "the knock-down command finds the beam through it";
  // The amount comes from the game's time step and not from the 0.1 given to Frame: a step of 1/30
  // s would make it 1 a hit.
  EXPECT_NEAR(hit.amount, 30.0f * utLocalisation::GetTimeStep(), 1e-5f);
  gmTractorBeamProjectile* beam = weapon->GetCurrentBeam();
  EXPECT_NEAR(beam->GetHeadPosition().x, 20.0f, 1e-4f);
  EXPECT_NEAR(beam->GetHeadPosition().z, 1.0f, 1e-4f);
  EXPECT_NEAR(beam->GetTailPosition().x, 0.0f, 1e-4f);
  // The beam rests on one spot: one impact, and no surface impact on a creature.
  const std::vector<gmTractorBeamImpact*> impacts = Impacts(true);
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_NEAR(impacts[0]->GetImpactBlock().position.Get().x, 20.0f, 1e-4f);
  // Creatures take damage and get the beam's own impact, but no surface sound, although the
  // contact goes on for seven frames.
  EXPECT_EQ(Started("Impact_Earth"), 0);
  // Off the creature the beam reaches the ground behind it: damage stops, and the ground gets both.
  m_targets.world.transforms.back()->SetTranslation(mlVector3D(21, 30, 1));
  // Moving the transform does not move the body by itself; Teleport takes the new place over into
  // the collision world, 30 aside from the beam.
  body->Teleport();
  // The beam has 40 more to grow to the wall, which at 20 a frame fits well into four frames.
  for (int frame = 0; frame < 4; ++frame) Frame(0.1f);
  EXPECT_EQ(static_cast<int>(grunt.hits.size()), frames - 1);
  EXPECT_NEAR(beam->GetHeadPosition().x, 60.0f, 1e-4f);
  EXPECT_EQ(Started("Impact_Earth"), 1);
  // The creature's impact, about 1.0 s old, has not yet used up its 1.5 s, so it is still counted
  // beside the one on the ground.
  EXPECT_EQ(Impacts(true).size(), 2u);
}

TEST_F(TractorBeam, AnObjectOnTheBeamTakesIncidentalDamage) {
  tsDamage::Object crate(mlVector3D(11, 0, 1));
  m_targets.Body(10.0f, &crate, 0x1000, 1.0f);
  gmTractorBeamWeapon* weapon = Make();
  ASSERT_TRUE(weapon->Fire());
  // The crate's near side is at 10 and the beam is 20 long after one frame, so here the first
  // frame already strikes and three frames give three hits.
  for (int frame = 0; frame < 3; ++frame) Frame(0.1f);
  ASSERT_EQ(crate.hits.size(), 3u);
  EXPECT_EQ(crate.hits.back().hitType, WT::HitType_TractorBeam);
  EXPECT_EQ(Impacts(true).size(), 1u);
}

TEST_F(TractorBeam, ABeamRestingOnAWallFlashesOnlyWhenNoLiveImpactLiesWithinHalfAUnit) {
  m_targets.Wall(30.0f, kPlainGround);
  gmTractorBeamWeapon* weapon = Make();
  ASSERT_TRUE(weapon->Fire());
  Frame(0.25f);  // 50 long: on the wall at once
  // Drops the sound of the first contact, made in the frame above, so that the frames below are
  // counted from that impact's start.
  Started("Impact_Earth");
  // Without the impact effect's configuration an impact lives 1.5 s: a new one every sixth frame of 0.25 s.
  std::vector<int> flashes;
  // Six frames of 0.25 s use up the 1.5 s, so the impact ends and a new one is made in frame 6,
  // and again in frame 12. The thirteenth shows that the new one holds off the next.
  for (int frame = 1; frame <= 13; ++frame) {
    Frame(0.25f);
    if (Started("Impact_Earth") != 0) flashes.push_back(frame);
  }
  EXPECT_EQ(flashes, (std::vector<int>{6, 12}));
  EXPECT_EQ(Impacts(true).size(), 1u);
  // The aim moves: a contact 0.5 or more away on one axis flashes at once; one just inside does not.
  m_muzzle.SetTranslation(mlVector3D(0.0f, 0.4f, 1.0f));
  // Steps of 0.05 s keep the impact from frame 12 alive, so that what decides here is the distance
  // and not its age.
  Frame(0.05f);
  EXPECT_EQ(Started("Impact_Earth"), 0);
  // The distance is still measured from the impact at y = 0, as the contact at 0.4 left none. At
  // exactly 0.5 a contact no longer counts as near.
  m_muzzle.SetTranslation(mlVector3D(0.0f, 0.5f, 1.0f));
  Frame(0.05f);
  EXPECT_EQ(Started("Impact_Earth"), 1);
  EXPECT_EQ(Impacts(true).size(), 2u);
}

TEST_F(TractorBeam, AnImpactLivesAsLongAsItsEffectsLongestComponentOr1Point5Seconds) {
  for (const bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "with the effect" : "without");
    // A one-component effect of 2.5 s.
    if (configured) m_game.sound.disc.Write("effects/TractorBeamImpact.fxb", tsEffects::EffectFile(5, true, {{}}));
    Make();
    gmSurfaceImpactManager::ImpactEvent event{mlVector3D(3, 0, 0), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
    // Impacts can be asked for without a projectile, which lets the test place them with no beam
    // fired.
    m_manager->ApplyImpact(event, nullptr);
    ASSERT_EQ(Impacts(true).size(), 1u);
    EXPECT_EQ(Impacts(true)[0]->GetTimeLeft(), configured ? 2.5f : 1.5f);
    // Leaves 0.25 s in both passes, so the impact is still in use; the next 0.25 brings it to
    // exactly zero, which frees it.
    m_manager->Update(configured ? 2.25f : 1.25f);
    EXPECT_EQ(Impacts(true).size(), 1u);
    m_manager->Update(0.25f);
    EXPECT_EQ(Impacts(true).size(), 0u);
    // A freed impact does not hold off the next contact.
    m_manager->ApplyImpact(event, nullptr);
    EXPECT_EQ(Impacts(true).size(), 1u);
    // Reset on the impact alone sets its time to -1 but leaves it among those in use. The next
    // contact on the same spot passes over it and takes a second impact.
    Impacts(true)[0]->Reset();
    EXPECT_EQ(Impacts(true)[0]->GetTimeLeft(), -1.0f);
    m_manager->ApplyImpact(event, nullptr);
    EXPECT_EQ(Impacts(true).size(), 2u) << "an impact out of life holds nothing off";
  }
}

TEST_F(TractorBeam, WithEveryImpactInUseTheBeamStillDamages) {
  tsDamage::Victim grunt(0x400, mlVector3D(11, 0, 1));
  m_targets.Body(10.0f, &grunt, tsBeam::kCreatureBits, 1.0f);
  gmTractorBeamWeapon* weapon = Make();
  // One projectile gives six impacts. The six spots lie 10 apart, from -10 to -60 behind the
  // muzzle, so none holds off another and the pool is emptied.
  for (int i = 0; i < 6; ++i) {
    gmSurfaceImpactManager::ImpactEvent event{mlVector3D(-10.0f * (i + 1), 0, 0), mlVectorZ, mlVectorX, -1, nullptr, 0,
                                              0};
    m_manager->ApplyImpact(event, nullptr);
  }
  ASSERT_EQ(Impacts(false).size(), 0u);
  ASSERT_TRUE(weapon->Fire());
  Frame(0.1f);
  EXPECT_EQ(grunt.hits.size(), 1u);
  // The contact finds no free impact and goes without one; those in use are left alone, and the
  // damage does not depend on it.
  EXPECT_EQ(Impacts(true).size(), 6u);
}

}  // namespace tractorBeamTest
