// The ribbon beam family: the strands of a disc strand effect and their ribbons, the named component
// lookup, the strands wound round a segment for three and for two strands (ends shared, opposite and mirrored
// sides, the centre strand on the curve, a vertical beam's collapse), the phase and its wrap, hidden strands,
// the gun's one beam at a time and its looping sound, the locked creature's damage and the shield soldier's
// shield, and one flash per place.
#include "foundation/maths/UT_HermiteCurveSegment.h"
#include "game/effects/components/GM_Component_ParticlePipelineInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/logic/GM_WeaponLogic2_RibbonBeam.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamImpact.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamManager.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamProjectile.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamWeapon.h"
#include "graphics/effects/GX_ParticleContext_Ribbon.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/weapons/TS_BeamCreatures.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_DiscSystem.h"
#include "tools/effects/TL_EffectFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ribbonBeamTest {

using WT = gmWeaponTypes;
using RB = gmWeaponLogic2_RibbonBeam;
using Projectile = gmRibbonBeamProjectile;

// The disc's effect of the name, in the binary form the archive reads, below the data root (the sound
// layer's, which the test runs on).
void WriteDiscEffect(const tsDiscSystem& disc, const std::string& name) {
  std::string binary;
  std::string error;
  // A fatal assertion leaves only this function, so a failed conversion is reported here, nothing
  // is written for that name, and the caller carries on with the next effect.
  ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(ts::SampleDataFile("effects/" + name + ".fxt"), binary, error))
      << name << ": " << error;
  disc.Write("effects/" + name + ".fxb", binary);
}

const gmDataDrivenEffectHandle* Archived(const char* name, const gmParameterDescription* actual) {
  return gmDataDrivenEffectArchive::GetInstance()->GetEffect(name, actual);
}

// Shared ground for the beam tests. Beam() builds a projectile directly, with a hand-filled
// segment and no gun, so the strand geometry can be checked without any flight or lock; the gun
// tests below derive from this class and go through a manager instead.
class RibbonBeam : public ::testing::Test {
 protected:
  // The order matters: the sound game brings up the disc, the effect files are written to that
  // disc, and only then are the handles looked up by name.
  RibbonBeam() {
    std::vector<tsSoundDefinition> sounds;
    for (const char* name : {"HeavyRibbonBeam", "SuperHeavyRibbonBeam"})
      sounds.push_back({name, 10.0f, 0.7f, 1.0f, 1.0f, 2, {"RibbonHum"}});
    game.Start(tsSoundListFile(sounds));
    gmSoundSystem3::BeginFrame();
    // The muzzle and impact effects are not used by Beam(); they are written here so that they are
    // on the disc before a gun test creates its manager.
    for (const char* name : {"RibbonBeam2Muzzle", "RibbonBeam2Bullet", "RibbonBeam2Impact", "RibbonBeam3Muzzle",
                             "RibbonBeam3Bullet", "RibbonBeam3Bullet2", "RibbonBeam3Impact"})
      WriteDiscEffect(game.sound.disc, name);
    strand = Archived("RibbonBeam3Bullet", s_RibbonBeamEffectParametersDescription);
    centre = Archived("RibbonBeam3Bullet2", s_RibbonBeamEffectParametersDescription);
    twoStrand = Archived("RibbonBeam2Bullet", s_RibbonBeamEffectParametersDescription);
  }
  // The beam and the manager are dropped by hand because members are destroyed only after this
  // body has run, and by then the sound frame would already be closed under a beam that may still
  // hold a voice.
  ~RibbonBeam() override {
    beam.reset();
    manager.reset();
    // EndFrame is called only when a device exists and a frame is open, so the teardown also works
    // after a test that left the sound in another state.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // A beam of c strands over c rows of the disc effects, its segment 0 from a to b (tangents a third of
  // the chord), active.
  Projectile& Beam(int c, const mlVector3D& a, const mlVector3D& b) {
    // Any count other than 3 takes the two-strand effect, and the rows equal the strands, so
    // Beam(2, ...) has 2 rows of 2. Assigning here destroys the beam of an earlier call, so a
    // reference returned before must not be used afterwards.
    beam = std::make_unique<Projectile>(c == 3 ? strand : twoStrand, centre, c, c);
    auto* logic = new RB;
    logic->SetSegmentsInUse(c);
    beam->SetLogic(logic);
    logic->Init();
    logic->SetActive(true);
    RB::Segment& s = logic->GetSegment(0);
    // Start and end share one tangent along the chord, so the curve is a straight line and the
    // strands' offsets from it can be worked out by hand. From the origin to (30, 0, 0) both
    // tangents are (9.99, 0, 0).
    s.start = {a, (b - a) * 0.333f};
    s.end = {b, (b - a) * 0.333f};
    // The length is a field of its own and does not follow from the two ends, so it has to be set
    // whenever they are.
    s.length = mlDistanceBetween(a, b);
    return *beam;
  }
  // The control point is a four-component vector; only its position part is of interest here and w
  // is dropped.
  static mlVector3D Point(const Projectile& p, int row, int strand, int k) {
    const mlVector4D& v = p.GetStrand(row, strand).context->GetControlPoint(k);
    return mlVector3D(v.x, v.y, v.z);
  }
  // The expected centre line for row 0, since it reads segment 0. Ten control points make nine
  // steps, so point 0 is at time 0, point 3 at 1/3 and point 9 at the segment's end.
  static mlVector3D OnCurve(const Projectile& p, int k) {
    const RB::Segment& s = p.GetRibbonLogic()->GetSegment(0);
    return utHermiteCurveSegment(s.start, s.end).PositionAtTime(static_cast<float>(k) / 9.0f);
  }

  tlEffectFiles::ParticlePipelines pipelines;
  tsEffects::System effects;
  tsSoundGame game;
  tsBeamCreatures::Range range;
  const gmDataDrivenEffectHandle* strand = nullptr;
  const gmDataDrivenEffectHandle* centre = nullptr;
  const gmDataDrivenEffectHandle* twoStrand = nullptr;
  // These two come last in the class so that they are the first members to go, before the effect
  // system, the sound game and the range declared above them.
  std::unique_ptr<Projectile> beam;
  std::unique_ptr<gmRibbonBeamManager> manager;
};

TEST_F(RibbonBeam, EveryStrandOfTheDiscEffectsHoldsARibbonFoundByItsComponentsTypeName) {
  ASSERT_NE(strand->GetEffect(), nullptr);
  ASSERT_NE(centre->GetEffect(), nullptr);
  Projectile& p = Beam(3, mlVector3DZero, mlVector3D(30.0f, 0.0f, 0.0f));
  // The effect has exactly one component, which is why index 0 below stands for the ribbon and
  // index 1 must find nothing.
  ASSERT_EQ(p.GetStrand(0, 0).instance->GetComponentInstanceCount(), 1);
  ASSERT_NE(p.GetStrand(0, 0).instance->GetComponentInstance(0)->m_component, nullptr);
  EXPECT_STREQ(p.GetStrand(0, 0).instance->GetComponentInstance(0)->m_component->GetTypeName(), "PP-Ribbon");
  for (int row = 0; row < 3; ++row) {
    for (int j = 0; j < 3; ++j) {
      const Projectile::Strand& s = p.GetStrand(row, j);
      ASSERT_NE(s.context, nullptr) << row << " " << j;
      EXPECT_FALSE(s.instance->GetInstancesRebuilt()) << "cleared once the ribbon is found";
      EXPECT_EQ(s.instance->GetEffect(), (j == 2 ? centre : strand)->GetEffect()) << "strand 2 is the centre";
    }
  }
  gmDataDrivenEffectInstance* instance = p.GetStrand(0, 0).instance;
  // The lookup compares the whole type name without regard to case: the longer PP-RibbonTrail and
  // the shorter Ribbon both fail. The index picks among the matches, so with one ribbon both 1 and
  // -1 give null rather than the nearest hit.
  const struct {
    const char* name;
    int index;
    bool found;
  } cases[] = {{"PP-Ribbon", 0, true}, {"pp-RIBBON", 0, true}, {"PP-Ribbon", 1, false},
               {"PP-RibbonTrail", 0, false}, {"Ribbon", 0, false}, {"PP-Ribbon", -1, false}};
  for (const auto& c : cases) {
    gmDataDrivenEffectComponentInstance* found = GetNamedComponentInstance(instance, c.name, c.index);
    EXPECT_EQ(found != nullptr, c.found) << c.name << " " << c.index;
    if (found != nullptr) EXPECT_EQ(found, instance->GetComponentInstance(0));
  }
  // A null instance is a valid argument and answers null, so a caller need not test for it first.
  EXPECT_EQ(GetNamedComponentInstance(nullptr, "PP-Ribbon", 0), nullptr);
}

TEST_F(RibbonBeam, ThreeStrandsMeetAtTheEndsTheCentreOnTheCurveTheOthersOppositeAtTheirRadius) {
  const mlVector3D a(0.0f, 0.0f, 0.0f);
  const mlVector3D b(30.0f, 0.0f, 0.0f);
  Projectile& p = Beam(3, a, b);
  // The phase turns the strands about the curve; the radius and the opposite sides checked below
  // must hold at whatever phase is set, so 0.7 is just a value away from zero.
  p.SetPhase(0.7f);
  p.UpdateEffects();
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(p.GetStrand(0, j).instance->GetState(), gmDataDrivenEffectInstance::State_Running);
    EXPECT_EQ(p.GetStrand(0, j).context->GetControlPointCount(), 10);
    // Points 0 and 9 are where the strands meet, whatever the phase, so each strand is compared
    // with the bare segment ends and not with an offset.
    for (const int k : {0, 9}) {
      const mlVector3D end = k == 0 ? a : b;
      EXPECT_NEAR(mlDistanceBetween(Point(p, 0, j, k), end), 0.0f, 1e-4f) << j << " " << k;
    }
    for (int k = 0; k < 10; ++k) {
      const mlVector4D& width = p.GetStrand(0, j).context->GetPointParameters(k);
      EXPECT_EQ(width.x, 1.0f);
      EXPECT_EQ(width.w, 1.0f) << "shown";
    }
  }
  // The two end points are left out, as the side strands have no offset there; points 1 to 8 must
  // lie at the full radius.
  for (int k = 1; k <= 8; ++k) {
    const mlVector3D curve = OnCurve(p, k);
    EXPECT_NEAR(mlDistanceBetween(Point(p, 0, 2, k), curve), 0.0f, 1e-4f) << "the centre strand, point " << k;
    const mlVector3D o0 = Point(p, 0, 0, k) - curve;
    const mlVector3D o1 = Point(p, 0, 1, k) - curve;
    // Along x, A and B are unit vectors: the strands lie 2.75 out (to the polynomial sine's accuracy).
    EXPECT_NEAR(std::sqrt(o0.MagnitudeSquared()), 2.75f, 3e-3f) << k;
    EXPECT_NEAR(std::sqrt(o1.MagnitudeSquared()), 2.75f, 3e-3f) << k;
    EXPECT_NEAR(mlDistanceBetween(o0, o1 * -1.0f), 0.0f, 3e-3f) << "opposite sides, point " << k;
    EXPECT_NEAR(o0.x, 0.0f, 1e-4f) << "square to the curve";
  }
  // The strands follow the segment's end and turn.
  EXPECT_EQ(p.GetStrand(0, 1).block.position.Get().x, 30.0f);
  // The rows of inactive segments stay stopped.
  EXPECT_NE(p.GetStrand(1, 0).instance->GetState(), gmDataDrivenEffectInstance::State_Running);
}

// The strands' control points are world positions, so the ribbons they feed stay at the origin unturned
// while the strand effects' "Position" and "Orientation" follow the segment's end and turn: drawn from a node
// at the segment's end, or at the default one unit along x, the strands would leave the segment.
TEST_F(RibbonBeam, TheStrandRibbonsStayAtTheWorldsOriginWhateverTheSegmentsEnd) {
  // Both kinds of beam are checked, since two strands and three use different effects. Each turn
  // of the loop replaces the beam of the turn before.
  for (const int c : {3, 2}) {
    SCOPED_TRACE(c);
    Projectile& p = Beam(c, mlVector3D(2.0f, 3.0f, 1.0f), mlVector3D(30.0f, -5.0f, 4.0f));
    // A unit quaternion, as 0.64 + 0.36 = 1, and clearly not the identity, so a ribbon node that
    // took over the segment's turn would fail the checks below.
    p.GetRibbonLogic()->GetSegment(0).rotation = mlQuaternion(0.8f, 0.0f, 0.6f, 0.0f);
    p.UpdateEffects();
    // The effect system is stepped before the nodes are read, so that a position or turn carried
    // from the strand's block to its ribbon would have had its chance to show.
    effects.system.Update(1.0f / 30.0f);
    for (int j = 0; j < c; ++j) {
      const Projectile::Strand& strand = p.GetStrand(0, j);
      ASSERT_EQ(strand.block.position.Get().x, 30.0f);
      // The cast gives null both when no component of that name is found and when it is of another
      // kind, so one assertion covers both.
      const auto* component = dynamic_cast<gmComponent_ParticlePipelineInstance*>(
          GetNamedComponentInstance(strand.instance, "PP-Ribbon", 0));
      ASSERT_NE(component, nullptr) << j;
      const mlTransform* node = component->m_effect->GetLocalToParentTransform();
      ASSERT_NE(node, nullptr) << j;
      // A sum of squares is zero only if each component is, so one exact comparison covers all
      // three axes; the turn's x, y and z are tested the same way below.
      EXPECT_EQ(node->GetTranslation().MagnitudeSquared(), 0.0f) << j;
      const mlQuaternion& turn = node->GetRotation();
      EXPECT_EQ(turn.w, 1.0f) << j;
      EXPECT_EQ(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z, 0.0f) << j;
    }
  }
}

TEST_F(RibbonBeam, TwoStrandsAreMirrorImagesAcrossThePlaneOfTheCurveAndB) {
  Projectile& p = Beam(2, mlVector3DZero, mlVector3D(0.0f, 20.0f, 0.0f));
  p.SetPhase(1.3f);
  p.UpdateEffects();
  // Along y: A = y x z = x, B = y x A = -z. The plane of the curve and B is x = 0.
  for (int k = 1; k <= 8; ++k) {
    const mlVector3D curve = OnCurve(p, k);
    // A mirror image across x = 0 turns an offset (x, 0, z) into (-x, 0, z). This is where two
    // strands differ from three, whose side strands are opposite along both axes.
    const mlVector3D o0 = Point(p, 0, 0, k) - curve;
    const mlVector3D o1 = Point(p, 0, 1, k) - curve;
    // Strand 1 is half a turn on (f = 1/2): sine and cosine both flip, and its B term is subtracted.
    EXPECT_NEAR(o0.x, -o1.x, 2e-3f) << "opposite along A, point " << k;
    EXPECT_NEAR(o0.z, o1.z, 2e-3f) << "the same along B";
    // Two strands wind at 1.75, closer to the curve than the 2.75 of the three-strand beam.
    EXPECT_NEAR(std::sqrt(o0.MagnitudeSquared()), 1.75f, 3e-3f);
    EXPECT_NEAR(o0.y, 0.0f, 1e-4f);
  }
}

TEST_F(RibbonBeam, AVerticalBeamCollapsesItsStrandsOntoTheCurve) {
  // A is the direction crossed with z, so along z it is the zero vector, and B, the direction
  // crossed with A, is zero too. Every offset therefore vanishes whatever the phase.
  Projectile& p = Beam(3, mlVector3DZero, mlVector3D(0.0f, 0.0f, 25.0f));
  p.UpdateEffects();
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 10; ++k) {
      const mlVector3D at = Point(p, 0, j, k);
      // Dividing by the length of that zero vector would give values that are not finite, so this
      // is tested before the distance.
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
      EXPECT_NEAR(mlDistanceBetween(at, OnCurve(p, k)), 0.0f, 1e-3f) << j << " " << k;
    }
}

TEST_F(RibbonBeam, ThePhaseGrowsPointFourFiveACallWhateverTheStepAndItsWrapMovesNothing) {
  Projectile& p = Beam(3, mlVector3DZero, mlVector3D(30.0f, 5.0f, 2.0f));
  // The growth is per call and not per second: a step of zero, a usual frame and half a second
  // each add the same 0.45.
  for (const float dt : {0.0f, 0.016f, 0.5f}) {
    const float before = p.GetPhase();
    p.Update(dt);
    EXPECT_NEAR(p.GetPhase() - before, 0.45f, 1e-5f) << dt;
  }
  // 251.2 + 0.45 = 251.65 is past the period of about 251.33, so the phase comes back to about
  // 0.32. The period is subtracted and the remainder kept, rather than the phase being set to
  // zero.
  p.SetPhase(251.2f);
  p.Update(0.0f);
  EXPECT_NEAR(p.GetPhase(), 251.2f + 0.45f - Projectile::c_phasePeriod, 1e-4f) << "wrapped past 80 pi";

  // A fresh segment (the updates moved the first one with its motion).
  Projectile& q = Beam(3, mlVector3DZero, mlVector3D(30.0f, 5.0f, 2.0f));
  const float phase = 1.1f;
  q.SetPhase(phase);
  // UpdateEffects is called on its own because Update would also move the segment, and the two
  // sets of points could then not be compared.
  q.UpdateEffects();
  // Filled strand by strand with ten points each, so point k of strand j is at 10 * j + k. The
  // comparison loop below must walk in the same order.
  std::vector<mlVector3D> first;
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 10; ++k) first.push_back(Point(q, 0, j, k));
  q.SetPhase(phase + Projectile::c_phasePeriod);
  q.UpdateEffects();
  int i = 0;
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(mlDistanceBetween(Point(q, 0, j, k), first[i++]), 0.0f, 2e-3f);
  // Any other phase does move the side strands.
  q.SetPhase(phase + 1.0f);
  q.UpdateEffects();
  // Entry 4 is point 4 of strand 0, a side strand near the middle of the curve. A point at an end
  // or on the centre strand would not move with the phase.
  EXPECT_GT(mlDistanceBetween(Point(q, 0, 0, 4), first[4]), 0.5f);
}

TEST_F(RibbonBeam, AnInactiveSegmentHidesAndEndsItsStrandsAndResetClearsThePhase) {
  Projectile& p = Beam(3, mlVector3DZero, mlVector3D(30.0f, 0.0f, 0.0f));
  p.SetPhase(2.0f);
  // This first update starts the strands and shows their points, so that the next one has
  // something to end and to hide.
  p.UpdateEffects();
  p.GetRibbonLogic()->GetSegment(0).active = false;
  p.UpdateEffects();
  for (int j = 0; j < 3; ++j) {
    EXPECT_NE(p.GetStrand(0, j).instance->GetState(), gmDataDrivenEffectInstance::State_Running);
    // The w of a point's parameters is its visibility, 1 when shown and 0 when hidden, and it has
    // to be cleared on all ten points of each strand.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(p.GetStrand(0, j).context->GetPointParameters(k).w, 0.0f) << "hidden";
  }
  p.Reset();
  EXPECT_EQ(p.GetPhase(), 0.0f);
}

TEST_F(RibbonBeam, AStrandWithoutARibbonIsSkipped) {
  // No effect file of this name was written to the disc, so no strand can find a ribbon and each
  // context stays null.
  const gmDataDrivenEffectHandle* empty = Archived("NoSuchRibbon", s_RibbonBeamEffectParametersDescription);
  beam = std::make_unique<Projectile>(empty, empty, 3, 3);
  auto* logic = new RB;
  beam->SetLogic(logic);
  logic->Init();
  logic->GetSegment(0).end.position = mlVector3D(30.0f, 0.0f, 0.0f);
  logic->GetSegment(0).length = 30.0f;
  for (int j = 0; j < 3; ++j) EXPECT_EQ(beam->GetStrand(0, j).context, nullptr);
  beam->UpdateEffects();
  // Ending must cope with the null contexts just as updating does. Only the ribbon's points are
  // skipped; the strand's block is still filled, as the position below shows.
  beam->EndEffects();
  EXPECT_EQ(beam->GetStrand(0, 0).block.position.Get().x, 30.0f) << "its slots still follow the segment";
}

// A manager of the type over the range, its gun at the origin aiming along +x.
class RibbonBeamGun : public RibbonBeam {
 protected:
  // Each call replaces the manager, so a weapon from an earlier call must be finished with by
  // then. The attribute and the muzzle are handed over by address and have to outlive the manager.
  gmRibbonBeamWeapon* Make(WT::WeaponType type) {
    damage.damagePerSecond = 60.0f;
    attribute.damageAttribute = &damage;
    manager = std::make_unique<gmRibbonBeamManager>(type);
    manager->Startup(&attribute, 1, 1);
    auto* weapon = static_cast<gmRibbonBeamWeapon*>(manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&muzzle);
    return weapon;
  }
  ~RibbonBeamGun() override {
    // The base destructor also drops the manager, but it runs after this class's attribute, damage
    // and muzzle are gone, so the manager has to go here while they still exist.
    manager.reset();
    // The damage is a member and not a separate allocation, so the attribute's pointer to it is
    // taken back before the attribute itself is destroyed.
    attribute.damageAttribute = nullptr;
  }
  // Counts by walking the pool's free list; the tests read a drop of one as one new flash.
  int FreeImpacts() const {
    int n = 0;
    for (gmWeaponImpactBase* i = manager->GetImpactPool()->GetFirstFreeImpact(); i != nullptr;
         i = manager->GetImpactPool()->GetNextImpact(i))
      ++n;
    return n;
  }
  static gmSoundID Playing(unsigned int voice) {
    for (int i = 0; i < gmLoopingSoundPlayer::kImmediateNodeCount; ++i) {
      const gmSoundNodeImmediate& node = gmLoopingSoundPlayer::GetImmediateNode(i);
      // Voice 0 means no voice, as the beam reports after it is let go, so it is ruled out here
      // and cannot match a node whose ID happens to be 0.
      if (voice != 0 && node.GetUniqueID() == voice) return node.GetSoundToPlay();
    }
    return gmSoundID_None;
  }
  gmWeaponDamageAttribute_DirectContinuous damage;
  gmWeaponAttribute attribute;
  mlTransform muzzle;
};

TEST_F(RibbonBeamGun, OneBeamAtATimeWithItsTypesHumAndLettingGoGivesItBack) {
  const struct {
    WT::WeaponType type;
    int rows;
    gmSoundID hum;
    const char* name;
  } cases[] = {{WT::WeaponType_RibbonBeam2, 2, gmSoundID_HeavyRibbonBeam, "HeavyRibbonBeam"},
               {WT::WeaponType_RibbonBeam3, 3, gmSoundID_SuperHeavyRibbonBeam, "SuperHeavyRibbonBeam"}};
  for (const auto& c : cases) {
    gmRibbonBeamWeapon* gun = Make(c.type);
    EXPECT_EQ(manager->GetWeaponLevel(), c.type);
    // The impact pool grows with the rows: two rows give 2 * 2 + 4 = 8 free impacts, three rows
    // give 10.
    EXPECT_EQ(FreeImpacts(), 2 * c.rows + 4);
    // UnFire answers 1 with or without a beam, so its result does not tell whether one was let go.
    EXPECT_EQ(gun->UnFire(1.0f), 1) << "nothing to let go of";
    ASSERT_TRUE(gun->Fire());
    gmRibbonBeamProjectile* beam = gun->GetBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetRowCount(), c.rows);
    EXPECT_EQ(beam->GetRibbonLogic()->GetSegmentsInUse(), c.rows);
    EXPECT_EQ(Playing(beam->GetVoice()), c.hum);
    EXPECT_EQ(tsSoundGame::Voices(c.name), 1);
    // A refused shot leaves the running beam as it is: the same projectile stays the gun's beam
    // and the first active one in the pool.
    EXPECT_FALSE(gun->Fire()) << "a beam already runs";
    EXPECT_EQ(gun->GetBeam(), beam);
    EXPECT_EQ(manager->GetProjectilePool()->GetFirstActiveProjectile(), beam);
    manager->Update(0.1f);
    // 20 units after 0.1 s is a growth of 200 units a second.
    EXPECT_NEAR(beam->GetRibbonLogic()->GetFreeLength(), 20.0f, 1e-4f) << "the gun updates its beam";
    const unsigned int voice = beam->GetVoice();
    EXPECT_EQ(gun->UnFire(1.0f), 1);
    EXPECT_EQ(gun->GetBeam(), nullptr);
    EXPECT_EQ(manager->GetProjectilePool()->GetFirstActiveProjectile(), nullptr);
    // The projectile is read after it was given back: the pool keeps the object, and its voice has
    // been reset to 0.
    EXPECT_EQ(beam->GetVoice(), 0u);
    // The voice is counted as gone only after the sound system has run a frame, so the frame has
    // to come before the count.
    game.Frame();
    EXPECT_EQ(tsSoundGame::Voices(c.name), 0) << "the hum stopped";
    EXPECT_TRUE(gun->Fire()) << "free to fire again";
    // The second beam is let go before the gun is reclaimed, because the next turn of the loop
    // replaces the manager and its pools.
    gun->UnFire(1.0f);
    manager->ReclaimWeapon(gun);
  }
}

TEST_F(RibbonBeamGun, ALockedCreatureTakesDamageEveryUpdate) {
  tsBeamCreatures::Target& target = range.Add(mlVector3D(30.0f, 0.0f, 0.0f));
  gmRibbonBeamWeapon* gun = Make(WT::WeaponType_RibbonBeam3);
  ASSERT_TRUE(gun->Fire());
  // At 20 units an update the beam passes the creature's 30 on the second update, so three are
  // enough for the lock.
  for (int i = 0; i < 3; ++i) manager->Update(0.1f);
  ASSERT_EQ(gun->GetBeam()->GetRibbonLogic()->GetSegment(0).lockedCreature, &target);
  // Hits taken while the beam was still reaching out are dropped, so that the count below covers
  // just the two updates that follow.
  target.hits.clear();
  manager->Update(0.1f);
  manager->Update(0.1f);
  ASSERT_EQ(target.hits.size(), 2u) << "one record an update";
  for (const gmDamageDetails& hit : target.hits) {
    // The record holds the victim as its damage base, so the target is cast to that base and both
    // sides compare as the same type.
    EXPECT_EQ(hit.victim, static_cast<gmTakeDamageBase*>(&target));
    EXPECT_EQ(hit.hitType, WT::HitType_Bullet);
    EXPECT_EQ(hit.weaponType, WT::WeaponType_RibbonBeam3);
  }
  gun->UnFire(1.0f);
  target.hits.clear();
  // The manager is still updated after the release, which shows that the damage ends with the beam
  // and not with the updates.
  manager->Update(0.1f);
  EXPECT_TRUE(target.hits.empty()) << "a beam let go of deals nothing";
}

TEST_F(RibbonBeamGun, TwoTouchesWithinHalfAUnitMakeOneFlashWhileTheFirstLives) {
  // No shot is fired: the flashes come from calling ApplyImpact directly, which gives full control
  // over their places.
  Make(WT::WeaponType_RibbonBeam3);
  gmSurfaceImpactManager::ImpactEvent event{};
  event.position = mlVector3D(10.0f, 0.0f, 0.0f);
  manager->ApplyImpact(event, nullptr);
  auto* first = static_cast<gmRibbonBeamImpact*>(manager->GetImpactPool()->GetFirstActiveImpact());
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->GetTimeLeft(), 0.35f, 1e-5f) << "as long as the impact effect";
  const int free = FreeImpacts();
  const struct {
    mlVector3D at;
    bool flashes;
  } cases[] = {{{10.4f, 0.4f, -0.4f}, false}, {{10.5f, 0.0f, 0.0f}, true}, {{10.0f, -0.6f, 0.0f}, true}};
  int expected = free;
  for (const auto& c : cases) {
    event.position = c.at;
    manager->ApplyImpact(event, nullptr);
    if (c.flashes) --expected;
    EXPECT_EQ(FreeImpacts(), expected) << c.at.x << " " << c.at.y;
  }
  // Once the first flash has ended, the same place flashes again.
  manager->Update(0.4f);
  const int after = FreeImpacts();
  event.position = mlVector3D(10.1f, 0.0f, 0.0f);
  manager->ApplyImpact(event, nullptr);
  EXPECT_EQ(FreeImpacts(), after - 1);
}

}  // namespace ribbonBeamTest
