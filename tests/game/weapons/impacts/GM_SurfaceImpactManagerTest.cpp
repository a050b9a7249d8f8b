// The surface impact manager's dispatch: the lowest surface column wins, the kind's row picks the handler,
// each handler spawns its reactions from their pools, lays its mark where the surface takes one and plays its
// sound (heard through the game's sound layer over the fake driver); only when no column matches does the
// fallback sound play. The episode decides which of the reaction slots get nodes.
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/weapons/impacts/GM_SurfaceImpact.h"
#include "game/weapons/impacts/GM_SurfaceImpactAttachment.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace surfaceImpactManagerTest {

using Manager = gmSurfaceImpactManager;
using Names = std::vector<std::string>;

// Event passes these bits on as the surface flags. Glass has no column, so glass alone behaves
// like no surface at all, while the unnamed bit does match a column that has no handler and so
// stays silent instead of falling back. kInvisToDecal is not a surface: joined to kDirt it leaves
// the reaction and the sound and takes away the mark.
constexpr std::uint32_t kDirt = 0x1, kGlass = 0x2, kGrass = 0x4, kLava = 0x400, kMetal = 0x800, kRock = 0x8000,
                        kSnow = 0x20000, kWater = 0x40000, kWaterNoRipples = 0x80000, kWood = 0x100000,
                        kUnnamed = 0x400000, kInvisToDecal = 0x20;

// Each test gets a manager and an archive built for one episode, over a sound game and an effect
// system that last for the whole test. The episode and its directory flag are global state, so
// TearDown has to put them back for the tests that follow.
class SurfaceImpacts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The effect system starts before the first Make, because the manager takes its reactions'
    // effects from it while being built.
    m_effects.StartupPhase1();
    // The first string of each entry is the name Heard gives back, so the names expected by the
    // cases must match these exactly.
    m_game.Start(tsSoundListFile({
        {"Impact_Earth", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactEarth"}},
        {"Impact_Rock", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactRock"}},
        {"Impact_Wood", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"ImpactWood"}},
        {"Impact_DropshipThrusters", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"DropshipThrust"}},
        {"Robot_Impact_Weapon", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"GruntClank"}},
    }));
    ASSERT_NE(gmOneShotSoundPlayer::Instance(), nullptr);
    // Voice IDs keep growing across tests, so the count is taken here and Heard passes over voices
    // given before this test.
    m_nextVoice = gmOneShotSoundPlayer::GetNextUniqueID();
    gmSoundSystem3::BeginFrame();
    // The episode is saved before Make overwrites it.
    m_episode = gmMetaGame::GetEpisodeData()->GetEpisode();
    Make(0, false);
  }
  void TearDown() override {
    // The manager goes before the archive that holds its mark sets, and both go before the system
    // that lent the effects.
    m_manager.reset();
    m_archive.reset();
    m_effects.Shutdown();
    gmMetaGame::GetEpisodeData()->SetEpisode(m_episode);
    gmMetaGame::GetProgressData()->SetUseAlternativeEpisodeDirectory(3, false);
    // A failed assertion in SetUp ends it before BeginFrame, yet TearDown still runs, so the
    // device and the open frame are both checked first.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // A level's manager in the episode.
  void Make(int episode, bool alternative) {
    // The old pair is destroyed before the new one is built. Assigning over a living manager would
    // construct the new one first and destroy the old one afterwards, leaving two at once for the
    // single Manager::s_instance.
    m_manager.reset();
    m_archive.reset();
    // The episode and the flag are set before construction, since a pool's nodes are decided when
    // the manager is made and changing the episode later would not fill them.
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    // The flag belongs to episode 3 whatever episode is asked for, so Make(6, true) must give the
    // same slots as Make(6, false).
    gmMetaGame::GetProgressData()->SetUseAlternativeEpisodeDirectory(3, alternative);
    m_archive = std::make_unique<gmScheduledObjectArchive>();
    m_manager = std::make_unique<Manager>();
  }
  // The default hit lands on a floor at (1, 2, 0), moving forwards and down. Of the object only
  // null or not null matters to these cases: a hit on an object lays no mark.
  static Manager::ImpactEvent Event(std::uint32_t flags, const void* object = nullptr) {
    return {mlVector3D(1.0f, 2.0f, 0.0f), mlVectorZ, mlVector3D(1.0f, 0.0f, -1.0f), 1, object, flags, 0};
  }
  // The reactions running, by effect name, one entry per node.
  Names Running() {
    Names names;
    // Names come out in slot order, not in the order of spawning, so expected lists must be
    // written by rising slot. A slot without a name must never have an active node, as a string
    // cannot be made from null.
    for (int slot = 0; slot < Manager::c_slotCount; ++slot)
      for (int i = 0; i < m_manager->GetPool(slot).GetActiveCount(); ++i) names.push_back(Manager::GetSlotEffectName(slot));
    return names;
  }
  // The marks laid, by texture name.
  Names Marks() const {
    Names names;
    for (int slot : {Manager::c_dirtSlot, Manager::c_metalSlot, Manager::c_rockSlot}) {
      // The order is dirt, metal, rock whatever was laid first, and a set the manager does not
      // have counts as holding no marks.
      const gmSurfaceImpactAttachment* set = m_manager->GetMarkSet(slot);
      for (int i = 0; set != nullptr && i < set->GetUsedCount(); ++i) names.push_back(set->GetTextureName());
    }
    return names;
  }
  // The sounds given positional voices since the last call, oldest first.
  Names Heard() {
    const unsigned int next = gmOneShotSoundPlayer::GetNextUniqueID();
    // The nodes are scanned by index, which need not be the order of playing; the map sorts them
    // by ID and so puts the oldest first.
    std::map<unsigned int, std::string> fresh;
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      // The IDs wanted run from m_nextVoice up to but not including next. With 20 stored and 23
      // next, voices 20, 21 and 22 are taken.
      if (node.GetUniqueID() >= m_nextVoice && node.GetUniqueID() < next)
        fresh[node.GetUniqueID()] = gmSoundList::GetSoundIDName(node.GetSoundID());
    }
    // A voice that got no positional node, or whose node was already given to a later one, leaves
    // fewer names than IDs handed out. Without this check a lost sound would look like one never
    // asked for.
    EXPECT_EQ(fresh.size(), next - m_nextVoice) << "every voice asked for was given";
    // Moving the mark forward makes each call report only what is new, so a call whose result is
    // dropped clears the record.
    m_nextVoice = next;
    Names names;
    for (const auto& played : fresh) names.push_back(played.second);
    return names;
  }

  // Members are destroyed in reverse order, so the manager and the archive still go before the
  // effects and the sound game.
  tsSoundGame m_game;
  gmDataDrivenEffectSystem m_effects;
  std::unique_ptr<gmScheduledObjectArchive> m_archive;
  std::unique_ptr<Manager> m_manager;
  int m_episode = 0;
  unsigned int m_nextVoice = 0;
};

TEST_F(SurfaceImpacts, TheLowestColumnThenTheKindsRowChooseWhatAnImpactShows) {
  static const int kObject = 0;
  struct Case {
    const char* name;
    std::uint32_t flags;
    Manager::gmImpactType kind;
    int variant;
    const void* object;
    Names reactions, marks, sounds;
  };
  // Kinds are written as numbers so that the table can also hold 12 and -1, which have no row.
  const auto K = [](int k) { return static_cast<Manager::gmImpactType>(k); };
  // Silence and the fallback are different results. No surface with kind 0 matches no column and
  // plays Impact_Earth; metal with kind 3 does match a column, finds no reaction in the row and
  // plays nothing. The fallback also depends on the kind: a footstep gets the thrusters' sound and
  // a landing none.
  const Case cases[] = {
      {"dirt and metal: the dirt column", kDirt | kMetal, K(0), 0, nullptr, {"Dirt Reaction"}, {"ImpactMark_Dirt"},
       {"Impact_Earth"}},
      {"glass alone: no column", kGlass, K(0), 0, nullptr, {}, {}, {"Impact_Earth"}},
      {"no surface, default", 0, K(0), 0, nullptr, {}, {}, {"Impact_Earth"}},
      {"no surface, footstep", 0, K(5), 0, nullptr, {}, {}, {"Impact_DropshipThrusters"}},
      {"no surface, landing", 0, K(4), 0, nullptr, {}, {}, {}},
      {"default on grass", kGrass, K(0), 0, nullptr, {"Dirt Reaction"}, {"ImpactMark_Dirt"}, {"Impact_Earth"}},
      {"explosion on grass", kGrass, K(1), 0, nullptr, {"GrassKickup Reaction"}, {}, {"Impact_Earth"}},
      {"dirt that takes no decal", kDirt | kInvisToDecal, K(0), 0, nullptr, {"Dirt Reaction"}, {}, {"Impact_Earth"}},
      {"dirt of an object", kDirt, K(0), 0, &kObject, {"Dirt Reaction"}, {}, {"Impact_Earth"}},
      {"explosion on dirt, variant 0", kDirt, K(1), 0, nullptr, {"DirtKickup Reaction"}, {"ImpactMark_Dirt"},
       {"Impact_Earth"}},
      {"explosion on dirt, variant 1", kDirt, K(1), 1, nullptr, {"Dirt Reaction", "DirtKickup Reaction"},
       {"ImpactMark_Dirt"}, {"Impact_Earth"}},
      {"explosion on dirt, variant 4", kDirt, K(1), 4, nullptr, {}, {}, {"Impact_Earth"}},
      {"default on metal", kMetal, K(0), 0, nullptr, {"Metal Reaction"}, {"ImpactMark_Metal"}, {"Robot_Impact_Weapon"}},
      {"contact on metal of an object", kMetal, K(2), 0, &kObject, {"Metal Reaction"}, {}, {"Robot_Impact_Weapon"}},
      {"default on rock", kRock, K(0), 0, nullptr, {"Rock Reaction"}, {"ImpactMark_Rock"}, {"Impact_Rock"}},
      {"mortar on rock", kRock, K(3), 0, nullptr, {"RockMortar Reaction"}, {}, {"Impact_Earth"}},
      {"mortar on snow", kSnow, K(3), 0, nullptr, {"SnowKickup Reaction", "SnowMortar Reaction"}, {}, {"Impact_Earth"}},
      {"mortar on metal: no reaction at all", kMetal, K(3), 0, nullptr, {}, {}, {}},
      {"default on wood", kWood, K(0), 0, nullptr, {"Wood Reaction"}, {}, {"Impact_Wood"}},
      {"default on lava: no reaction at all", kLava, K(0), 0, nullptr, {}, {}, {}},
      {"the unnamed bit: no handler", kUnnamed, K(0), 0, nullptr, {}, {}, {}},
      {"footstep on dirt: no reaction", kDirt, K(5), 0, nullptr, {}, {}, {}},
      {"landing on grass", kGrass, K(4), 0, nullptr, {"GrassPlayerLand Reaction"}, {}, {}},
      {"landing in water", kWater, K(4), 0, nullptr, {"WaterPlayerLand Reaction", "WaterPlayerLandRipples Reaction"},
       {}, {}},
      {"entering deep water", kWater, K(4), 2, nullptr, {"WaterDeepPlayerLand Reaction"}, {}, {}},
      {"landing in still water", kWaterNoRipples, K(4), 0, nullptr, {"WaterPlayerLand Reaction"}, {}, {}},
      {"entering deep still water", kWaterNoRipples, K(4), 3, nullptr, {"WaterDeepPlayerLand Reaction"}, {}, {}},
      {"stomp in water: the landing's", kWater, K(6), 0, nullptr,
       {"WaterPlayerLand Reaction", "WaterPlayerLandRipples Reaction"}, {}, {}},
      {"stomp on rock", kRock, K(6), 0, nullptr, {"GroundStomp Reaction"}, {}, {}},
      {"water, default", kWater, K(0), 0, nullptr, {"Water Reaction", "WaterRipples Reaction"}, {}, {}},
      // Outside their episodes these slots have no nodes.
      {"heavy step on rock outside episode 3", kRock, K(7), 0, nullptr, {}, {}, {}},
      {"piledriver outside episode 6", kDirt, K(11), 0, nullptr, {}, {}, {}},
      {"lava landing outside episode 6", kLava, K(4), 0, nullptr, {}, {}, {}},
      // A kind no row holds raises nothing.
      {"kind 12", kDirt, K(12), 0, nullptr, {}, {}, {}},
      {"kind -1", 0, K(-1), 0, nullptr, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager and archive start with idle pools and empty mark sets, so one case's reactions
    // and marks are not counted in the next.
    Make(0, false);
    // The result is dropped on purpose: anything played before the spawn is no longer new when the
    // sounds are compared below.
    Heard();
    m_manager->SpawnImpact(Event(c.flags, c.object), c.kind, c.variant);
    EXPECT_EQ(Running(), c.reactions);
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_EQ(Heard(), c.sounds);
    // Every voice goes before the next case.
    gmSoundSystem3::EndFrame();
    // The frame is closed around these four one-second steps and opened again for the next case.
    // Voices left playing would hold nodes that later cases need.
    for (int i = 0; i < 4; ++i) m_game.Frame(1.0f);
    gmSoundSystem3::BeginFrame();
  }
}

TEST_F(SurfaceImpacts, TheTenthDirtHitFindsNoNodeButStillLaysItsMarkAndPlaysItsSound) {
  for (int i = 0; i < 10; ++i) m_manager->SpawnImpact(Event(kDirt), Manager::ImpactType_Default, 0);
  EXPECT_EQ(m_manager->GetPool(0).GetActiveCount(), 9);
  // Nine active and none free show that the pool has exactly nine nodes, so the tenth hit was
  // refused one and did not take over a running reaction.
  EXPECT_EQ(m_manager->GetPool(0).GetFreeCount(), 0);
  EXPECT_EQ(m_manager->GetMarkSet(Manager::c_dirtSlot)->GetUsedCount(), 10);
  EXPECT_EQ(Heard(), Names(10, "Impact_Earth"));
  // The reactions end with their effect's life and their nodes serve again.
  m_manager->Update(gmSurfaceImpact::c_defaultEffectEndTime);
  // One update of exactly the end time is enough: a node is returned on reaching its end, not only
  // after passing it.
  EXPECT_EQ(m_manager->GetPool(0).GetActiveCount(), 0);
  m_manager->SpawnImpact(Event(kDirt), Manager::ImpactType_Default, 0);
  EXPECT_EQ(m_manager->GetPool(0).GetActiveCount(), 1);
}

TEST_F(SurfaceImpacts, AReactionStartsAtTheImpactWithTheDirectionReflectedAboutTheNormal) {
  m_manager->SpawnImpact(Event(kMetal), Manager::ImpactType_Default, 0);
  gmSurfaceImpactPool& pool = m_manager->GetPool(Manager::c_metalSlot);
  ASSERT_EQ(pool.GetActiveCount(), 1);
  // The cast relies on the assertion above, since the list of an empty pool has no impact node to
  // give.
  auto* node = static_cast<gmSurfaceImpact*>(pool.GetActiveList().GetNext());
  EXPECT_TRUE(node->GetInstance()->IsStarted());
  // The sample has no effect file: the archive holds the name asked for, and the instance runs inert.
  EXPECT_NE(gmDataDrivenEffectArchive::GetInstance()->FindEffect("Metal Reaction"), nullptr);
  EXPECT_EQ(node->GetInstance()->GetEffect(), nullptr);
  const gmSurfaceImpact::Parameters& p = node->GetParameters();
  EXPECT_EQ(p.position.x, 1.0f);
  EXPECT_EQ(p.position.y, 2.0f);
  // (1, 0, -1) off a floor: (1, 0, 1).
  EXPECT_FLOAT_EQ(p.direction.x, 1.0f);
  // The reflection is d - 2(d.n)n. Here d.n is -1, so twice the normal is added and z goes from -1
  // to 1 while x stays.
  EXPECT_FLOAT_EQ(p.direction.z, 1.0f);
  // The mark lies 0.05 up the normal.
  const gmSurfaceImpactAttachment* metal = m_manager->GetMarkSet(Manager::c_metalSlot);
  ASSERT_EQ(metal->GetUsedCount(), 1);
  const gmOrientedDecalSet::Decal& decal = metal->GetDecals()[0];
  EXPECT_FLOAT_EQ(decal.position.z, 0.05f);
  EXPECT_FLOAT_EQ(decal.position.x, 1.0f);
  EXPECT_FLOAT_EQ(decal.firstAxis.z, 0.0f) << "flat on the floor";
  EXPECT_FLOAT_EQ(decal.secondAxis.z, 0.0f);
  // Each axis reaches from the centre to an edge, so 0.5 either way makes a side of 1.
  EXPECT_FLOAT_EQ(decal.firstAxis.Magnitude(), 0.5f) << "a square one across";
  EXPECT_FLOAT_EQ(decal.secondAxis.Magnitude(), 0.5f);
}

TEST_F(SurfaceImpacts, TheEpisodeDecidesWhichSlotsHaveNodes) {
  // These slots have nodes only in episode 3 with its alternative directory; those in the next
  // list have them in episode 6 with or without the flag.
  const std::vector<int> episode3 = {13, 18, 19, 24, 25, 37, 38, 42, 43};
  const std::vector<int> episode6 = {44, 45};
  struct Case {
    int episode;
    bool alternative;
    std::vector<int> extra;
  };
  for (const Case& c : {Case{0, false, {}}, Case{3, false, {}}, Case{3, true, episode3}, Case{6, false, episode6},
                        Case{6, true, episode6}}) {
    SCOPED_TRACE(testing::Message() << c.episode << (c.alternative ? " alternative" : ""));
    Make(c.episode, c.alternative);
    for (int slot = 0; slot < Manager::c_slotCount; ++slot) {
      const bool extra = std::find(c.extra.begin(), c.extra.end(), slot) != c.extra.end();
      // A slot has nodes in every episode when it has an effect name and stands in neither list.
      // Slot 44 fails this, so it expects its nodes in episode 6 and 0 elsewhere.
      const bool always = Manager::GetSlotEffectName(slot) != nullptr && std::find(episode3.begin(), episode3.end(), slot) == episode3.end() &&
                          std::find(episode6.begin(), episode6.end(), slot) == episode6.end();
      const int nodes = always || extra ? Manager::GetSlotNodeCount(slot) : 0;
      // Nothing has been lent from a manager just made, so the free count is the whole pool.
      EXPECT_EQ(m_manager->GetPool(slot).GetFreeCount(), nodes) << "slot " << slot;
      EXPECT_EQ(m_manager->GetEffect(slot) != nullptr, nodes > 0) << "slot " << slot;
    }
  }
  // In episode 3 with its alternative directory the heavy steps and stomps react.
  Make(3, true);
  m_manager->SpawnImpact(Event(kRock), Manager::ImpactType_HulloxStep, 0);
  m_manager->SpawnImpact(Event(kRock), Manager::ImpactType_MightyStomp, 0);
  EXPECT_EQ(Running(), (Names{"RockHulloxStep Reaction", "MightyStomp Reaction"}));
}

TEST_F(SurfaceImpacts, OnlyTheSlotsOfTheStompAndThePiledriverUseTheSecondEffectNode) {
  for (int slot = 0; slot < Manager::c_slotCount; ++slot)
    EXPECT_EQ(Manager::SlotUsesSecondEffectNode(slot), slot == 41 || slot == 45) << slot;
  // The five empty slots.
  for (int slot : {4, 10, 23, 29, 36}) EXPECT_EQ(Manager::GetSlotEffectName(slot), nullptr) << slot;
}

TEST_F(SurfaceImpacts, TheManagerIsTheInstanceForItsLife) {
  EXPECT_EQ(Manager::s_instance, m_manager.get());
  // The reset in TearDown then finds an empty pointer and does nothing.
  m_manager.reset();
  EXPECT_EQ(Manager::s_instance, nullptr);
}

}  // namespace surfaceImpactManagerTest
