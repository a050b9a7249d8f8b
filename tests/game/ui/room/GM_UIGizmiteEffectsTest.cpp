// The companion-robot console of the front-end room on a room made in memory: its pieces and models after
// start-up, the models on the plinth, the two symbol rings and the plinth's colour states.
#include "game/ui/room/GM_UIGizmiteEffects.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "game/ui/room/GM_UICharacterLightSetupBehaviour.h"
#include "game/ui/room/GM_UIGizmiteLightSetupBehaviour.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ts::Diffuse;
using ts::Place;
using ts::kFrontEndFrame;

// The shift is done in 64 bits because the tests use bits as high as 43, beyond the range of an
// int.
constexpr std::uint64_t Bit(int b) {
  return std::uint64_t{1} << b;
}

// The cast is unchecked: the node must be a mesh surface. The texture comes from layer 0 of its
// first element.
gxTexture* Texture(const gxSceneNode* node) {
  return static_cast<const gxMeshSurface*>(node)->GetElement(0).GetSurfaceProperties()->GetTexture(0);
}

// Both low flag bits must be set; a node with just one of them counts as hidden.
bool Shown(const gxSceneNode* node) {
  return (node->GetFlags() & 0x3u) == 0x3u;
}

// The console started on the room; companions' records set per test and put back after.
class Console : public ::testing::Test {
 protected:
  Console() : room(device) {
    // The records belong to the game's static data, which outlives a single test. They are copied
    // here before a test overwrites them, in bit order, so the destructor can put each back by
    // index.
    for (int b = 0; b < gmMetaGameStaticData::c_gizmiteCount; ++b) saved.push_back(Record(Bit(b)));
    // Cleared progress means that no companion counts as new, so the marks start black unless a
    // test unlocks one.
    gmMetaGame::GetProgressData()->ClearData();
    console.StartUp();
  }
  ~Console() override {
    for (int b = 0; b < gmMetaGameStaticData::c_gizmiteCount; ++b) Record(Bit(b)) = saved[b];
    gmMetaGame::GetProgressData()->ClearData();
  }
  // The static data is handed out as const; the cast gives tests a reference for changing a record
  // in place. The companion must exist, as the pointer is dereferenced unchecked.
  static gmMetaGameGizmiteStaticData& Record(std::uint64_t id) {
    return const_cast<gmMetaGameGizmiteStaticData&>(*gmMetaGame::GetStaticData()->GetGizmiteStaticData(id));
  }
  // Companion `bit` of a team with the icon group of its bit modulo 12.
  static void Companion(int bit, int team) {
    gmMetaGameGizmiteStaticData& record = Record(Bit(bit));
    record.m_team = team;
    // The icon also picks the model, so companion 4 shows model 4 and companion 22 would show 22 -
    // 12 = 10.
    record.m_icon = bit % 12;
    record.m_paletteIndex = 0;
    record.m_nodeToKeepIndex = 0;
  }
  void Run(float seconds) {
    // Advances in whole front-end frames. The small margin keeps rounding in the summed time from
    // adding one frame too many.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrontEndFrame) console.Update(kFrontEndFrame);
  }
  std::vector<std::uint64_t> Ids(const gmUIGizmiteEffects::Ring& ring) const {
    // Copies just the slots in use; those past m_Count hold no companion.
    return std::vector<std::uint64_t>(ring.m_Ids, ring.m_Ids + ring.m_Count);
  }
  int ShownModels() const {
    int shown = 0;
    for (gxSceneNode* model : console.m_ModelNodes) shown += Shown(model) ? 1 : 0;
    return shown;
  }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gmTextureArchive archive;
  ts::FrontEndRoom room;
  std::vector<gmMetaGameGizmiteStaticData> saved;
  // Declared last, so it is destroyed first, while the room whose nodes it points to still exists.
  gmUIGizmiteEffects console;
};

TEST_F(Console, AfterStartUpThePiecesSitRaisedTheModelsHideAndTheRingsAreEmpty) {
  for (int i = 0; i < gmUIGizmiteEffects::c_pieceCount; ++i) {
    const std::string name = gmUIGizmiteEffects::GetPieceName(i);
    mlVector3D expected = room.Made(name);
    // At start-up every piece is lifted by its own amount from where the room made it, and that
    // raised place becomes the rest position later slides are measured from.
    expected.z += gmUIGizmiteEffects::GetPieceLift(i);
    const mlVector3D at = Place(console.m_Pieces[i].m_Node);
    ASSERT_NEAR(at.z, expected.z, 1e-4f) << name;
    ASSERT_NEAR(at.x, expected.x, 1e-4f) << name;
    ASSERT_NEAR(console.m_Pieces[i].m_RestPosition.z, expected.z, 1e-4f) << name;
  }
  EXPECT_NEAR(Place(room.Node("A_Gizmite")).z, room.Made("A_Gizmite").z - 8.0f, 1e-4f) << "the cover sits lower";
  EXPECT_EQ(ShownModels(), 0);
  for (int g = 0; g < gmUIGizmiteEffects::c_modelCount; ++g) {
    EXPECT_EQ(console.m_ModelNodes[g]->GetParent(), room.Node("GIZMITE_GOHERE"));
    EXPECT_EQ(console.m_ModelNodes[g]->GetDisplayListIndex(), 25);
    EXPECT_NE(dynamic_cast<gmUIGizmiteLightSetupBehaviour*>(console.m_ModelNodes[g]->GetRenderBehaviour()), nullptr);
  }
  EXPECT_FALSE(console.m_Ring1.m_Active);
  EXPECT_EQ(console.m_Ring2.m_Count, 0);
  for (int s = 0; s < gmUIGizmiteEffects::c_slotCount; ++s) ASSERT_EQ(console.m_Ring2.m_Ids[s], 0u);
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_N_30")).g, 0.0f) << "new marks start black";
  const mlVector3D base = room.Made("GIZMITE_GOHERE");
  EXPECT_NEAR(console.m_PlinthBase.x, base.x, 1e-5f);
  // A drop brings a raised piece back to where it was made.
  gmMovingObjectState& pip = console.m_Pieces[20];
  pip.SlideRingDown(0.0f);
  // The limit of 300 frames ends the loop even if the slide never finishes; the height check below
  // would then fail instead of the test hanging.
  for (int i = 0; i < 300 && pip.m_Sliding; ++i) console.Update(kFrontEndFrame);
  EXPECT_NEAR(Place(pip.m_Node).z, room.Made(gmUIGizmiteEffects::GetPieceName(20)).z, 1e-4f);
}

TEST_F(Console, ShutdownTakesTheModelsOffThePlinthSoTheRoomCanGoWithoutThem) {
  // A model is shown first, so Shutdown is tested on a plinth that is in use.
  console.SetModelState(5, 0, 0);
  console.Shutdown();
  for (int g = 0; g < gmUIGizmiteEffects::c_modelCount; ++g) {
    gxSceneNode* model = room.Node(gmUIGizmiteEffects::GetModelName(g));
    // Deleting the room's tree takes the nodes under it along. The models therefore have to hang
    // under the scene again by then, or they would go with the plinth.
    EXPECT_EQ(model->GetParent(), room.Scene()) << g;
  }
  // The room's tree goes first, as the UI models end in their order; each model is still whole after.
  delete room.Node("RingWorld");
  EXPECT_STREQ(room.Node("Melee")->GetName(), "Melee");
  EXPECT_EQ(room.Node("Melee")->GetChildCount(), 3);
}

TEST_F(Console, SetModelStateShowsOneModelOnThePlinthAtItsHeight) {
  const mlVector3D base = console.m_PlinthBase;
  console.SetModelState(-1, 0, 0);
  EXPECT_EQ(ShownModels(), 0);
  EXPECT_NEAR(Place(room.Node("GIZMITE_GOHERE")).z, room.Made("GIZMITE_GOHERE").z, 1e-5f) << "left where it was";
  // The height is measured from the plinth's base each time and not added to the last one. The
  // rows switch between raised and level, so a raise that built up would show at the second 1.35.
  struct Case {
    int icon;
    float raise;
  } cases[] = {{2, 1.35f}, {3, 0.0f}, {11, 1.35f}, {7, 0.0f}, {0, 1.35f}};
  for (const Case& c : cases) {
    console.SetModelState(c.icon, 0, 0);
    EXPECT_EQ(ShownModels(), 1) << c.icon;
    EXPECT_TRUE(Shown(console.m_ModelNodes[c.icon])) << c.icon;
    EXPECT_NEAR(Place(room.Node("GIZMITE_GOHERE")).z, base.z + c.raise, 1e-5f) << c.icon;
    EXPECT_NEAR(console.m_Plinth.m_Position.z, base.z + c.raise, 1e-5f) << c.icon;
  }
  // The kept sub-mesh shows with its prefix; the other two hide. 0 leaves them.
  console.SetModelState(4, 0, 2);
  // Icon group 4 is used for its sub-meshes, whose names start with 1_, 2_ or 3_. Passing 2 keeps
  // the 2_ ones, and the later 0 changes nothing, so 2_Body must still be the one shown.
  gxSceneNode* lobbed = console.m_ModelNodes[4];
  const auto sub = [&](const char* name) {
    return Shown(lobbed->FindNode(name, [](const qorString& a, const char* b) { return a == b; }));
  };
  EXPECT_FALSE(sub("1_Body"));
  EXPECT_TRUE(sub("2_Body"));
  EXPECT_FALSE(sub("3_Body"));
  console.SetModelState(4, 0, 0);
  EXPECT_TRUE(sub("2_Body"));
  EXPECT_FALSE(sub("3_Body"));
  // Without an idle animation the model stays fully lit while shown.
  EXPECT_EQ(gmUIGizmiteLightSetupBehaviour::s_LightFactor, 1.0f);
  console.Update(kFrontEndFrame);
  EXPECT_EQ(gmUIGizmiteLightSetupBehaviour::s_LightFactor, 1.0f);
}

TEST_F(Console, FourSymbolsDropIntoQuarterTurnsCascadingFromTheHighlight) {
  for (int b = 1; b <= 4; ++b) Companion(b, 0);
  const std::uint64_t four = Bit(1) | Bit(2) | Bit(3) | Bit(4);
  // Angles are in turns, with the highlighted slot at the front. In the first row that is slot 0,
  // at 0; in the second it is slot 3, at 1.0, a full turn and so the same place. In both rows the
  // highlighted slot drops first, its neighbours next and the opposite slot last.
  struct Case {
    std::uint64_t attached;
    float end[4];    // turns each slot ends at
    float delay[4];  // seconds before it starts dropping
  } cases[] = {
      {0, {0.0f, 0.25f, 0.5f, 0.75f}, {0.0f, 0.1f, 0.2f, 0.15f}},
      {Bit(4), {0.25f, 0.5f, 0.75f, 1.0f}, {0.1f, 0.25f, 0.15f, 0.05f}},
  };
  for (const Case& c : cases) {
    // The arguments after the state are the companions to list, those found, the attached one and
    // the ring. The attached companion gets the highlight; with none, the first one found does.
    // The highlighted companion is returned.
    const std::uint64_t shown = console.SetGizmiteSelectSymbolsState(0, four, four, c.attached, 0);
    EXPECT_EQ(shown, c.attached == 0 ? Bit(1) : Bit(4));
    ASSERT_EQ(console.m_Ring1.m_Count, 4);
    // -1 marks a slot that has not begun to drop, so just the first frame of movement is recorded.
    float started[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    for (int frame = 0; frame < 600; ++frame) {
      // Steps of 0.01 s are used instead of the front-end frame so the delays can be timed to
      // within 0.015 s; 600 of them give every slot time to finish.
      console.Update(0.01f);
      for (int s = 0; s < 4; ++s) {
        const gmMovingObjectState& root = console.m_Ring1.m_Roots[s];
        if (started[s] < 0.0f && Place(root.m_Node).z < root.m_RestPosition.z - 1e-3f) started[s] = frame * 0.01f;
      }
    }
    for (int s = 0; s < 4; ++s) {
      EXPECT_NEAR(console.m_Ring1.m_Roots[s].m_Rotation, c.end[s], 1e-3f) << "slot " << s;
      EXPECT_NEAR(started[s], c.delay[s], 0.015f) << "slot " << s;
      EXPECT_NEAR(Place(console.m_Ring1.m_Roots[s].m_Node).z, room.Made("Gizm_" + std::to_string(s + 1)).z - 8.0f,
                  0.02f)
          << "dropped 8 below its place";
    }
    // Hiding lifts the roots again, and two seconds let them reach rest, so the next row does not
    // begin with symbols already lowered.
    console.SetGizmiteSelectSymbolsState(1, 0, 0, 0, 0);
    Run(2.0f);
  }
}

TEST_F(Console, RingOneLeavesOutThreeCompanionsAndPutsTheTeamlessLastWithABlackBadge) {
  Companion(2, 1);
  Companion(9, 0);
  Companion(22, 3);
  Companion(43, 4);
  Companion(5, 5);
  Companion(7, 0);
  const std::uint64_t all = Bit(2) | Bit(9) | Bit(22) | Bit(43) | Bit(5) | Bit(7);
  console.SetGizmiteSelectSymbolsState(0, all, all, 0, 0);
  // Companions 9, 22 and 43 are listed and found, yet ring 1 leaves them out. The rest sort by
  // team: 7 of team 0, 2 of team 1, then 5, whose team 5 counts as none.
  EXPECT_EQ(Ids(console.m_Ring1), (std::vector<std::uint64_t>{Bit(7), Bit(2), Bit(5)})) << "by team, teamless last";
  Run(0.5f);
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_T_3")).r, 0.0f) << "the teamless one's badge is black";
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_T_1")).r, 1.0f);
  EXPECT_EQ(Texture(room.Node("A_Gizm_T_1")), archive.GetTexture("GZ_C_05")) << "team 0's badge";
  EXPECT_EQ(Texture(room.Node("A_Gizm_T_2")), archive.GetTexture("GZ_C_04")) << "team 1's badge";
  EXPECT_EQ(Texture(room.Node("A_Gizm_1")), archive.GetTexture("GZ_SPD")) << "icon group 7";
  // Ring 2 is given the same list. It includes 9, 22 and 43 and drops 5. Within team 0, companion
  // 7 comes before 9 because equal teams keep bit order.
  console.SetGizmiteSelectSymbolsState(0, all, all, 0, 1);
  EXPECT_EQ(Ids(console.m_Ring2), (std::vector<std::uint64_t>{Bit(7), Bit(9), Bit(2), Bit(22), Bit(43)}))
      << "ring 2 shows the three and never the teamless";
  Run(2.0f);
  EXPECT_NEAR(console.m_Ring2.m_Roots[0].m_Scale, 0.6f, 0.01f) << "ring 2 starts out of focus";
}

TEST_F(Console, WithNothingFoundTheHighlightRestsOnTheLastSlotAndNothingIsReturned) {
  for (int b = 1; b <= 5; ++b) Companion(b, b % 3);
  const std::uint64_t five = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(5);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsState(0, five, 0, 0, 0), 0u);
  // Five companions fill slots 0 to 4, so the last slot is 4. The symbols are still placed, but
  // each shows the texture for one not found.
  EXPECT_EQ(console.m_Ring1.m_Highlighted, 4);
  Run(0.5f);
  EXPECT_EQ(Texture(room.Node("A_Gizm_3")), archive.GetTexture("GZ_UNF"));
  EXPECT_EQ(ShownModels(), 0);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(true, false), 0u) << "nothing to step to";
  EXPECT_EQ(console.m_Ring1.m_Highlighted, 4);
}

TEST_F(Console, SteppingSkipsCompanionsNotFoundAndTurnsTheShortWay) {
  for (int b = 1; b <= 6; ++b) Companion(b, 0);
  const std::uint64_t six = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(5) | Bit(6);
  const std::uint64_t found = Bit(1) | Bit(4);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsState(0, six, found, 0, 0), Bit(1));
  // The ring is left to settle first, so the rotations compared below are those of a finished
  // turn.
  Run(3.0f);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(true, false), Bit(4));
  // Companions 1 to 6 fill slots 0 to 5. Stepping forward from slot 0 passes slots 1 and 2, whose
  // companions are not found, and stops at slot 3 with companion 4.
  EXPECT_EQ(console.m_Ring1.m_Highlighted, 3);
  EXPECT_TRUE(Shown(console.m_ModelNodes[4])) << "the model of icon group 4";
  for (int t = 0; t < 6; ++t) {
    // The new highlight goes to 0 and the slots after it follow in sixths of a turn, wrapping
    // round: slot 4 to 1/6, slot 5 to 2/6, slot 0 to 3/6.
    EXPECT_NEAR(console.m_Ring1.m_Roots[(3 + t) % 6].m_TargetRotation, t / 6.0f, 1e-6f);
  }
  // Every symbol turns by half a turn at most.
  for (const gmMovingObjectState& root : console.m_Ring1.m_Roots) {
    // Slot 0 to slot 3 of six is exactly half a turn, the farthest a short way can be; the extra
    // 0.0001 allows for rounding.
    EXPECT_LE(std::abs(root.m_TargetRotation - root.m_Rotation), 0.5001f);
  }
  // Forward from slot 3 passes slots 4 and 5, not found, and wraps to slot 0. The step back has to
  // cross the same two slots to reach slot 3.
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(true, false), Bit(1)) << "wraps past the end";
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(false, false), Bit(4)) << "and back";
}

TEST_F(Console, AStepWithNoSlotToStopOnEndsAfterOnePass) {
  // Companion 9 is found but ring 1 never shows it; the one it shows is not found.
  Companion(9, 0);
  Companion(3, 0);
  Companion(6, 2);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsState(0, Bit(9) | Bit(3) | Bit(6), Bit(9), 0, 0), 0u);
  const int before = console.m_Ring1.m_Highlighted;
  // The found set is not empty here, so testing it for 0 would not end the search. The step has to
  // give up once it has been round the ring, leaving the highlight in place.
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(true, false), 0u);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(false, false), 0u);
  EXPECT_EQ(console.m_Ring1.m_Highlighted, before);
}

TEST_F(Console, MoreCompanionsThanSlotsPlaceTheFirstTwentyFive) {
  std::uint64_t all = 0;
  for (int b = 0; b < 30; ++b) {
    // Companions 0 to 14 are in team 1 and 15 to 29 in team 0, so the higher bits must come first
    // on the ring.
    Companion(b, b < 15 ? 1 : 0);
    all |= Bit(b);
  }
  all &= ~(Bit(9) | Bit(22));
  console.SetGizmiteSelectSymbolsState(0, all, all, 0, 0);
  ASSERT_EQ(console.m_Ring1.m_Count, 25);
  EXPECT_EQ(console.m_Ring1.m_Ids[0], Bit(15)) << "team 0 first";
  // Team 0 takes slots 0 to 13. The 11 slots left go to companions 0 to 8, 10 and 11, so 12, 13
  // and 14 find no place.
  EXPECT_EQ(console.m_Ring1.m_Ids[24], Bit(11)) << "14 of team 0, then 11 of team 1 in bit order (9 left out)";
  Run(2.0f);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(false, false), Bit(11)) << "backwards wraps to the last";
}

TEST_F(Console, SwitchingRingsFollowsRingOnesCurrentScale) {
  for (int b = 1; b <= 4; ++b) Companion(b, 1);
  Companion(9, 2);
  Companion(22, 2);
  const std::uint64_t all = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(9) | Bit(22);
  console.SetGizmiteSelectSymbolsState(0, all, all, 0, 0);
  // Ring 1 already shows companions 1 to 4; this call fills ring 2 with 9 and 22 and leaves the
  // focus on ring 1.
  console.SetGizmiteSelectSymbolsState(0, Bit(9) | Bit(22), all, 0, 1);
  Run(3.0f);
  EXPECT_TRUE(Shown(console.m_ModelNodes[1])) << "ring 1 has the focus: its companion on the plinth";
  // The second argument asks for a switch of rings instead of a step, and the companion
  // highlighted on the ring switched to is returned.
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(false, true), Bit(9));
  EXPECT_TRUE(Shown(console.m_ModelNodes[9]));
  // One frame later ring 1 is still above 0.8: a second switch again goes to ring 2.
  console.Update(kFrontEndFrame);
  ASSERT_GT(console.m_Ring1.m_Roots[0].m_Scale, 0.8f);
  // The switch picks its ring by ring 1's scale at that moment: above 0.8 it goes to ring 2,
  // otherwise to ring 1. Ring 1 has only begun to shrink towards 0.6, so two quick switches both
  // end on ring 2.
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(false, true), Bit(9));
  Run(1.0f);
  ASSERT_LE(console.m_Ring1.m_Roots[0].m_Scale, 0.8f);
  EXPECT_EQ(console.SetGizmiteSelectSymbolsSelection(false, true), Bit(1)) << "now back to ring 1";
  Run(2.0f);
  EXPECT_NEAR(console.m_Ring2.m_Roots[1].m_Scale, 0.6f, 0.01f);
  EXPECT_NEAR(console.m_Ring1.m_Roots[3].m_Scale, 1.0f, 0.01f);
  // Hiding takes both rings away.
  console.SetGizmiteSelectSymbolsState(1, 0, 0, 0, 0);
  EXPECT_FALSE(console.m_Ring1.m_Active);
  EXPECT_EQ(console.m_Ring2.m_Count, 0);
  EXPECT_EQ(ShownModels(), 0);
  // Slot 3 waits 3 * 0.05 = 0.15 s.
  EXPECT_FLOAT_EQ(console.m_Ring1.m_Roots[3].m_Delay, 0.15f) << "the roots rise 0.05 s apart";
}

TEST_F(Console, PlinthStatesColourGlowFluffAndCover) {
  // The first argument sets the cover and the second the colours. State 2 opens the cover, and
  // state 1 closes it further down.
  console.SetState(2, 1);
  Run(0.5f);
  EXPECT_NEAR(Diffuse(room.Node("S_Gizm_Glow")).b, 0.8078431f, 1e-5f);
  EXPECT_NEAR(Diffuse(room.Node("A_Gizm_Fluff_02")).r, 0.3607843f, 1e-5f);
  // The colours are done after half a second, but the cover's slide takes longer.
  Run(2.0f);
  // The cover rests 8 below where it was made; its drop (of -8) takes it back there.
  EXPECT_NEAR(Place(room.Node("A_Gizmite")).z, room.Made("A_Gizmite").z, 0.02f) << "the cover opened";
  console.SetState(2, 5);
  Run(0.5f);
  EXPECT_EQ(Diffuse(room.Node("S_Gizm_Glow")).g, 0.0f);
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_Fluff_01")).b, 0.0f);
  // State 2 is set a second time with other colours. The colours change, but the cover is already
  // open and must not move again.
  EXPECT_FALSE(console.m_Pieces[gmUIGizmiteEffects::c_plinthCover].m_Sliding) << "no second slide from state 2";
  console.SetState(1, 4);
  Run(2.5f);
  EXPECT_NEAR(Diffuse(room.Node("S_Gizm_Glow")).r, 0.9686275f, 1e-5f);
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_Fluff_01")).r, 0.0f);
  EXPECT_NEAR(Place(room.Node("A_Gizmite")).z, room.Made("A_Gizmite").z - 8.0f, 0.02f) << "back up to rest";
}

TEST_F(Console, NewMarksFadeOnceTheirCompanionIsNoLongerNew) {
  for (int b = 1; b <= 3; ++b) Companion(b, 0);
  // Unlocking marks companion 2 as new. It sits in slot 1, so its mark is node A_Gizm_N_2, counted
  // from 1, and m_NewMarks[1], counted from 0.
  gmMetaGame::GetProgressData()->UnlockGizmite(Bit(2));
  const std::uint64_t three = Bit(1) | Bit(2) | Bit(3);
  console.SetGizmiteSelectSymbolsState(0, three, three, 0, 0);
  Run(0.5f);
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_N_2")).r, 1.0f);
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_N_1")).r, 0.0f);
  EXPECT_FALSE(console.m_Ring1.m_NewMarks[0].m_ColorShifting) << "a black mark is left alone";
  gmMetaGame::GetProgressData()->ClearData();
  // A single update must notice that the companion is no longer new; the ring's state is not set
  // again in between.
  console.Update(kFrontEndFrame);
  EXPECT_TRUE(console.m_Ring1.m_NewMarks[1].m_ColorShifting);
  Run(0.5f);
  EXPECT_EQ(Diffuse(room.Node("A_Gizm_N_2")).r, 0.0f);
}

TEST(GizmiteLight, TheStudioLightAndTheSceneLightFollowTheLightFactor) {
  tsRecordingDevice device;
  gxSceneEnvironment environment;
  gmUICharacterLightSetupBehaviour::SetEnvironment(&environment);
  // The shader lighting is shared by the whole program, so it is saved here and put back at the
  // end, leaving other tests unaffected.
  gmShaderLighting::Saved* saved = gmShaderLighting::Save();
  gmShaderLighting::Reset();
  // The studio values must be the same at every factor; the light and ambient read from the
  // environment are what scale with it. At 0.5 they are 0.5 and 0.25 * 0.5 = 0.125.
  for (const float factor : {0.0f, 0.5f, 1.0f}) {
    gmUIGizmiteLightSetupBehaviour::s_LightFactor = factor;
    device.ClearCalls();
    gmUIGizmiteLightSetupBehaviour().PreRender();
    const gmShaderLighting& l = gmShaderLighting::Get();
    EXPECT_FLOAT_EQ(l.diffuseIntensity, 2.6f);
    EXPECT_FLOAT_EQ(l.ambientIntensity, 0.2f);
    EXPECT_FLOAT_EQ(g_lightState.colour.g, 0.97f);
    EXPECT_FLOAT_EQ(g_lightState.lightScale, 2.6f);
    EXPECT_FLOAT_EQ(g_lightState.ambient.r, 0.2f) << "the white ambient scaled by 0.2";
    EXPECT_FLOAT_EQ(g_lightState.ambientScale, 0.2f);
    EXPECT_FLOAT_EQ(g_gmShader_backlightColor.r, 0.6f);
    EXPECT_FLOAT_EQ(g_gm_lightDirection2.x, 1.0f);
    EXPECT_FLOAT_EQ(l.secondLightDirection.x, 1.0f) << "without a camera the light comes along x";
    mlVector3D direction;
    gxColor colour;
    // Both start at -1, which no factor here can produce, so a call that left them unset would not
    // pass as the 0 expected for factor 0.
    float ambient = -1.0f;
    float light = -1.0f;
    environment.GetLighting()->GetLightState(direction, colour, ambient, light);
    EXPECT_FLOAT_EQ(light, factor);
    EXPECT_FLOAT_EQ(ambient, 0.25f * factor);
    EXPECT_EQ(device.CallsNamed("SetRenderOption").size(), 1u) << "depth writes off";
  }
  // The behaviour holds a pointer to the local environment, so it is cleared before that object
  // goes out of scope.
  gmUICharacterLightSetupBehaviour::SetEnvironment(nullptr);
  gmShaderLighting::Restore(saved);
}

TEST(ConsoleDeath, APieceASymbolPartOrAModelTheRoomLacksStopsTheProgramNamingIt) {
  struct Case {
    const char* missing;
    const char* message;
  } cases[] = {
      {"A_Gizm_PP_20", "has no node \"A_Gizm_PP_20\""},
      {"A_Gizm_G_37", "has no node \"A_Gizm_G_37\""},
      {"GIZMITE_GOHERE", "has no node \"GIZMITE_GOHERE\""},
      {"Stealth", "the UI model \"Stealth\" is missing"},
  };
  // Each row builds a whole room without one named node or model, inside the child process, so the
  // exit leaves nothing behind for the next row. The last row names a separate UI model, which has
  // a message of its own.
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          ts::GraphicsLibrary library;
          tsRecordingMeshDevice device;
          ts::FrontEndRoom room(device, {c.missing});
          gmUIGizmiteEffects console;
          console.StartUp();
        },
        ::testing::ExitedWithCode(1), c.message);
  }
}

}  // namespace
