// The head-up display: the texture ticker's strips, the HUD's mask, the companion gauges' places, the
// crosshair's placement and size, the button glyphs and the HQ message brief's lines.
#include "foundation/maths/ML_Vector2D.h"
#include "game/flow/GM_CutSceneMessageBriefData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/hud/GM_BossHealthComponent.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/ui/hud/GM_GizmiteCollectionCount.h"
#include "game/ui/hud/GM_GizmiteComponent.h"
#include "game/ui/hud/GM_GizmiteIconComponent.h"
#include "game/ui/hud/GM_HeliantHealthComponent.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "game/ui/hud/GM_HUD.h"
#include "game/ui/hud/GM_HUDComponent.h"
#include "game/ui/hud/GM_HUDContextMessage.h"
#include "game/ui/hud/GM_ModelPredictionCrosshair.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/ui/hud/GM_TextureTicker.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_HUDImages.h"
#include "tests/support/TS_PrimitiveRecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A five-edge ticker whose edge i runs from (10 i, 0) to (10 i, 5) with u = i.
void FillLadder(gmTextureTicker& ticker) {
  // The loop runs over the ticker's own edge count, so the same helper fills both the five-edge
  // ticker and the two-edge gauge. With x = 10 u on every edge, a cut made at 24 must also show u
  // = 2.4, which checks position and texture together.
  for (int i = 0; i < ticker.GetCount(); ++i) {
    const float x = 10.0f * static_cast<float>(i);
    ticker.GetEdge(i).a = gxPrimitiveVertex{x, 0.0f, 0.0f, 0xFF000000u, static_cast<float>(i), 0.0f};
    ticker.GetEdge(i).b = gxPrimitiveVertex{x, 5.0f, 0.0f, 0xFF000000u, static_cast<float>(i), 1.0f};
  }
}

// Each test gets a fresh fixture, so the device's record starts empty and the ladder is filled
// anew before the body runs.
class Ticker : public ::testing::Test {
 protected:
  // The record is cleared first, so the result holds the strips of this one call. It is returned
  // as a copy, which lets a test keep one result while a second Draw overwrites the record.
  std::vector<tsRecordedPrimitive> Draw(float from, float to) {
    device.primitives.clear();
    ticker.Render(from, to, mlVector2D(0.0f, 0.0f));
    return device.primitives;
  }
  tsPrimitiveRecordingDevice device;
  // Five edges bound four segments, so a range of 0 to 1 spans edge positions 0 to 4.
  gmTextureTicker ticker{5};
  void SetUp() override { FillLadder(ticker); }
};

TEST_F(Ticker, ZeroToSixTenthsSendsTwoWholeSegmentsAndFortyPercentOfTheThird) {
  // 0.6 of four segments is 2.4 edges: segments 0-1 and 1-2 are whole, and 2-3 is cut after 0.4 of
  // its length.
  const auto strips = Draw(0.0f, 0.6f);
  // Fatal on purpose, since strips[2] is read below.
  ASSERT_EQ(strips.size(), 3u);
  for (const auto& strip : strips) {
    EXPECT_EQ(strip.type, gxRenderPrimitiveType_ScreenTriangleStrip);
    ASSERT_EQ(strip.vertices.size(), 4u);
  }
  // The largest x is taken over all four vertices, so the check does not depend on their order in
  // the strip. The cut lies at 20 + 0.4 * 10 = 24.
  float far = 0.0f;
  for (const auto& v : strips[2].vertices) far = std::max(far, v.x);
  EXPECT_FLOAT_EQ(far, 24.0f) << "e = 2.4: the last quadrilateral ends 40 % into segment 2-3";
  float farU = 0.0f;
  for (const auto& v : strips[2].vertices) farU = std::max(farU, v.u);
  EXPECT_FLOAT_EQ(farU, 2.4f);
}

TEST_F(Ticker, EmptyAndBackwardRangesDrawNothingAndOutsideValuesAreClamped) {
  EXPECT_TRUE(Draw(0.0f, 0.0f).empty());
  // A start past the end gives nothing; the two ends are not swapped.
  EXPECT_TRUE(Draw(0.6f, 0.4f).empty());
  // -1 is held to 0 and 2 to 1, so this must match the full range strip for strip.
  const auto clamped = Draw(-1.0f, 2.0f);
  const auto whole = Draw(0.0f, 1.0f);
  ASSERT_EQ(whole.size(), 4u);
  ASSERT_EQ(clamped.size(), whole.size());
  // Exact comparison is right here: once clamped, both calls work from the same two numbers.
  for (std::size_t i = 0; i < whole.size(); ++i) {
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(clamped[i].vertices[k].x, whole[i].vertices[k].x);
      EXPECT_EQ(clamped[i].vertices[k].u, whole[i].vertices[k].u);
    }
  }
}

TEST_F(Ticker, ATwoEdgeGaugeIsOneQuadrilateralEndingAtTheCharge) {
  // Two edges leave a single segment, so the charge is directly the fraction of it that is drawn:
  // 0.3 of 10 units ends at x = 3.
  gmTextureTicker gauge(2);
  FillLadder(gauge);
  device.primitives.clear();
  // The last argument shifts the texture and not the shape: u at edge 0 goes from 0 to 0.5 while
  // the end stays at x = 3.
  gauge.Render(0.0f, 0.3f, mlVector2D(0.5f, 0.0f));
  ASSERT_EQ(device.primitives.size(), 1u);
  const auto& quad = device.primitives[0].vertices;
  EXPECT_FLOAT_EQ(quad[2].x, 3.0f);
  EXPECT_FLOAT_EQ(quad[0].u, 0.5f) << "the offset is added to u";
}

// A component that counts its draws.
class CountingComponent : public gmHUDComponent {
 public:
  // The counter belongs to the test and is held by pointer, so it must stay at the same address
  // for as long as the HUD may render.
  CountingComponent(gmHUD* hud, unsigned short bit, int* count)
      : gmHUDComponent(mlVector2D(0.0f, 0.0f), hud, bit), m_count(count) {}

 protected:
  // Runs when the HUD lets the component draw, so the count records what the mask and the switches
  // decided.
  void DoRender() override { ++*m_count; }

 private:
  int* m_count;
};

TEST(HUD, TheMaskPicksTheComponentsAndShowHUDStopsDrawingButKeepsTheMask) {
  gmHUD hud(nullptr);
  hud.SetEnabled(true);
  struct Case {
    unsigned short bit;
    int drawnWithDefault;
    int drawnWithCutScene;
  };
  // The default mask 0x037F lacks 0x0080, so that row expects 0 in the first column. Among these
  // bits the cut-scene mask keeps 0x0010 and 0x0080, and 0x0010 is the one drawn under both masks.
  const Case cases[] = {{0x0001, 1, 0}, {0x0002, 1, 0}, {0x0008, 1, 0}, {0x0010, 1, 1},
                        {0x0080, 0, 1}, {0x0100, 1, 0}, {0x0200, 1, 0}};
  // Sized in full before the loop because each component keeps the address of its element; growing
  // the vector later would leave those pointers dangling.
  std::vector<int> counts(std::size(cases), 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) hud.AddComponent(new CountingComponent(&hud, cases[i].bit, &counts[i]));
  EXPECT_EQ(hud.GetVisibleMask(), 0x037F);
  // One pass under each mask, without resetting the counts, so each total is the sum of the two
  // columns: 1 + 1 for 0x0010, 0 + 1 for 0x0080.
  hud.Render();
  hud.SetVisibleMask(gmHUD::c_cutSceneMask);
  hud.Render();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(counts[i], cases[i].drawnWithDefault + cases[i].drawnWithCutScene) << std::hex << cases[i].bit;
  }
  // counts[3] is the 0x0010 component, which both masks allow. It would reach 3 if hiding did not
  // stop the draw.
  hud.SetShow(false, true);
  hud.Render();
  EXPECT_EQ(counts[3], 2) << "hidden: nothing draws";
  EXPECT_EQ(hud.GetVisibleMask(), gmHUD::c_cutSceneMask);
  // Showing is asked for again while the HUD is disabled, so the disabled state alone must keep
  // the count at 2.
  hud.SetEnabled(false);
  hud.SetShow(true, true);
  hud.Render();
  EXPECT_EQ(counts[3], 2) << "\"showHUD\" off: nothing draws";
}

TEST(HUD, ThePlayerHUDBuildsFifteenComponentsThatStayPutWhenTheRectMoves) {
  gmPlayerHUD player(nullptr, 0);
  player.SetRect(0.0f, 0.0f, 640.0f, 448.0f);
  player.Initialise();
  // A reference to the live list, so the checks after the rectangle moves look at the same
  // components.
  const auto& components = player.GetHUDNode()->GetComponents();
  // Fatal, because the fixed indexes 10, 11 and 13 are read next; they also pin the order in which
  // the components are built.
  ASSERT_EQ(components.size(), 15u);
  EXPECT_EQ(components[10]->GetPosition().y, 120.0f) << "the health gauge 120 above the bottom";
  EXPECT_EQ(components[11]->GetPosition().x, 590.0f);
  EXPECT_EQ(components[13]->GetBit(), gmHUD::c_bitMessageBrief);
  // The rectangle shrinks to the lower half of the 448 lines, yet the gauge keeps y = 120: moving
  // the rectangle does not lay the components out again.
  player.SetRect(0.0f, 224.0f, 640.0f, 448.0f);
  EXPECT_EQ(player.GetRect().top, 224.0f);
  EXPECT_EQ(components[10]->GetPosition().y, 120.0f);
  // 0x0090 joins bits 0x0080 and 0x0010, and must be read back unchanged through the player's HUD.
  player.SetComponentsVisible(0x0090);
  EXPECT_EQ(player.GetComponentsVisible(), 0x0090);
  // Building the player's HUD also builds a message brief, whose lines and state are static, so
  // they are reset for the tests that follow.
  gmHQMessageBrief::ResetShared();
}

TEST(HUD, CompanionGaugeBasesFollowTheAnchorTwice) {
  // Seen from the anchor's x of 320, slots 0 and 1 sit 265 and 235 to the right, slots 2 and 3 sit
  // 135 and 105 to the left. The two sides are therefore not mirror images, and each slot needs
  // its own number.
  const float xs[4] = {585.0f, 555.0f, 185.0f, 215.0f};
  const float ys[4] = {42.0f, 92.0f, 42.0f, 92.0f};
  for (int slot = 0; slot < 4; ++slot) {
    gmGizmiteComponent gauge(mlVector2D(320.0f, 348.0f), nullptr, slot);
    EXPECT_EQ(gauge.GetBaseX(), xs[slot]) << slot;
    EXPECT_EQ(gauge.GetBaseY(), ys[slot]) << slot;
    // The gauge's strip must start at the same base, or the bar would be drawn away from its slot.
    EXPECT_EQ(gauge.GetGauge().GetEdge(0).b.x, xs[slot]);
  }
}

TEST(Companions, TheChargedSoundPlaysOncePerClimbFromBelowHalfToFull) {
  gmGizmiteComponent gauge(mlVector2D(320.0f, 348.0f), nullptr, 0);
  // Full from the start: never below half, no sound.
  for (int i = 0; i < 5; ++i) gauge.UpdateCharge(true, 1.0f);
  EXPECT_EQ(gauge.GetChargedSoundCount(), 0);
  // 0.2 arms the sound and the climb to full plays it. The values from 0.9999 on check that
  // staying at the top adds no second one.
  const float climb[] = {0.2f, 0.6f, 0.95f, 0.9999f, 1.0f, 1.0f, 1.0f};
  for (float charge : climb) gauge.UpdateCharge(true, charge);
  EXPECT_EQ(gauge.GetChargedSoundCount(), 1) << "once, not again while it stays full";
  // Two returns to full, one sound: 0.6 is still above half, so the first return is silent, while
  // 0.4 arms the second.
  const float dip[] = {0.6f, 1.0f, 1.0f, 0.4f, 0.8f, 1.0f, 1.0f};
  for (float charge : dip) gauge.UpdateCharge(true, charge);
  EXPECT_EQ(gauge.GetChargedSoundCount(), 2) << "a dip to 0.6 does not arm it; one to 0.4 does";
  // With no companion in the slot the 0 passed in is ignored, and the gauge keeps the 1.0 of the
  // last climb.
  gauge.UpdateCharge(false, 0.0f);
  EXPECT_EQ(gauge.GetCharge(), 1.0f) << "an empty slot leaves the charge";
}

TEST(Companions, ThreeTypesShowTheirOwnIconsAndTeamsGlowInPairs) {
  struct Case {
    std::uint64_t type;
    int icon;
  };
  // Three types have icons of their own; 0x2 (-1 here) shows its record's icon, or 12 without a record.
  for (const Case& c : {Case{0x1, 2}, Case{0x200, 6}, Case{0x400000, 3}, Case{0x2, -1}}) {
    gmGizmiteAbility ability(c.type);
    // Both start at -1, a value no expectation below accepts, so an output left unwritten fails
    // the test.
    int team = -1;
    int icon = -1;
    gmGizmiteIconComponent::GetTeamAndIcon(&ability, team, icon);
    // The team (and 0x2's icon) come from the meta game's record when a test before this one loaded the sample
    // meta game.
    const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
    // Without loaded meta game data there is no record, so the expectations are worked out from
    // whatever is present and hold in any test order.
    const gmMetaGameGizmiteStaticData* record = data != nullptr ? data->GetGizmiteStaticData(c.type) : nullptr;
    const int recordIcon = record != nullptr ? record->m_icon : -1;
    const bool iconInRecord = recordIcon >= 0 && recordIcon < gmGizmiteIconComponent::c_iconCount;
    // A fixed icon wins over the record's. Otherwise the record's icon counts only when it lies
    // within the icon range, and 12 stands in for the rest.
    EXPECT_EQ(icon, c.icon >= 0 ? c.icon : (iconInRecord ? recordIcon : 12)) << std::hex << c.type;
    // A team outside the known range falls back to team 0, just as a missing record does.
    const bool ownTeam = record != nullptr && record->m_team >= 0 && record->m_team < gmGizmiteIconComponent::c_teamCount;
    EXPECT_EQ(team, ownTeam ? record->m_team : 0) << std::hex << c.type;
  }
  int team = -1;
  int icon = -1;
  gmGizmiteIconComponent::GetTeamAndIcon(nullptr, team, icon);
  EXPECT_EQ(icon, 12);
  // Teams by slot: 0 and 2 are both on team 1, slot 1 has none, and slot 3 is alone on team 2. A
  // slot does not count as its own partner, or the last check would be true.
  const int pair[4] = {1, -1, 1, 2};
  EXPECT_TRUE(gmGizmiteIconComponent::SharesTeam(0, 1, pair));
  EXPECT_TRUE(gmGizmiteIconComponent::SharesTeam(2, 1, pair));
  EXPECT_FALSE(gmGizmiteIconComponent::SharesTeam(3, 2, pair)) << "a lone one of its team";
}

TEST(Crosshair, PlacementAndSizeFollowTheAimDistance) {
  // The three samples fit a distance 2 short of the aim, held between 0 and 16: 10 gives 8, 30
  // stops at 16, and 1 would give -1 but stays at 0.
  EXPECT_FLOAT_EQ(gmModelPredictionCrosshair::PlacementDistance(10.0f, 1.0f), 8.0f);
  EXPECT_FLOAT_EQ(gmModelPredictionCrosshair::PlacementDistance(30.0f, 1.0f), 16.0f);
  EXPECT_FLOAT_EQ(gmModelPredictionCrosshair::PlacementDistance(1.0f, 1.0f), 0.0f) << "at the camera, not behind";
  // The size falls from 2.0 at distance 0 to 1.3 at 500. The last sample halves the second
  // argument from 90 to 45 and gets half of 1.3, although the distance has grown to 900.
  EXPECT_FLOAT_EQ(gmModelPredictionCrosshair::TargetScale(0.0f, 90.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(gmModelPredictionCrosshair::TargetScale(500.0f, 90.0f, 1.0f), 1.3f);
  EXPECT_FLOAT_EQ(gmModelPredictionCrosshair::TargetScale(900.0f, 45.0f, 1.0f), 0.65f);
}

TEST(Crosshair, TheReticleModelsMeshesAreFoundByTheirNames) {
  gmModelPredictionCrosshair crosshair(mlVector2D(0.0f, 0.0f), nullptr, gmHUD::c_bitCrosshair);
  EXPECT_EQ(crosshair.GetModel(), nullptr) << "no model on this disc: nothing to show";
  auto* model = new gxSceneNode;
  const char* names[] = {gmModelPredictionCrosshair::c_meshNames[0], "primary", "secondary",
                         gmModelPredictionCrosshair::c_meshNames[5]};
  for (const char* name : names) {
    auto* mesh = new gxMeshSurface;
    mesh->SetName(name);
    // Selected beforehand, so that the cleared flag checked on mesh 23 below can only come from
    // adopting the model.
    mesh->SetFlags(mesh->GetFlags() | gmModelPredictionCrosshair::c_flagSelected);
    mesh->SetParent(model, gxSceneNode::kLastChild);
  }
  // This node carries the name of entry 6 but is a plain scene node: a matching name is not
  // enough, it must also be a mesh.
  auto* plain = new gxSceneNode;
  plain->SetName(gmModelPredictionCrosshair::c_meshNames[6]);
  plain->SetParent(model, gxSceneNode::kLastChild);
  crosshair.AdoptModel(model);
  ASSERT_NE(crosshair.GetMesh(0), nullptr);
  EXPECT_EQ(crosshair.GetMesh(8), crosshair.GetMesh(0)) << "entries 0 and 8 name one node";
  EXPECT_NE(crosshair.GetMesh(23), nullptr);
  EXPECT_NE(crosshair.GetMesh(24), nullptr);
  EXPECT_NE(crosshair.GetMesh(5), nullptr);
  EXPECT_EQ(crosshair.GetMesh(6), nullptr) << "a node that is no mesh";
  EXPECT_EQ(crosshair.GetMesh(1), nullptr);
  EXPECT_EQ(crosshair.GetMesh(23)->GetFlags() & gmModelPredictionCrosshair::c_flagSelected, 0u);
  // Adopting finds the meshes but chooses none, even with one named "primary" in the model.
  EXPECT_EQ(crosshair.GetPrimaryMesh(), nullptr);
  // Most entries are null here, so hiding has to pass over the missing ones.
  crosshair.HideAll();
  EXPECT_EQ(crosshair.GetMesh(5)->GetFlags() & gmModelPredictionCrosshair::c_flagDrawn, 0u);
  // Adopting leaves the model with the caller, so the test deletes it.
  delete model;
}

TEST(Glyphs, ButtonsMapToTheFontsGlyphsAndShoulderButtonsShowAQuestionMarkInContext) {
  EXPECT_EQ(gmHQMessageBrief::GlyphOfButton(5), '\x7B');
  EXPECT_EQ(gmHQMessageBrief::GlyphOfButton(16), '\x85');
  // A button or command without a glyph gives 0, which ends a formatted text, as the last check
  // shows.
  EXPECT_EQ(gmHQMessageBrief::GlyphOfButton(9), 0);
  EXPECT_EQ(gmHQMessageBrief::ConvertInputCommandToChar(90), 0);
  EXPECT_EQ(gmHUDContextMessage::GlyphOfButton(8), '\x7D');
  // The context message differs from the brief here: button 11 gives a visible question mark, so
  // its text is not cut short.
  EXPECT_EQ(gmHUDContextMessage::GlyphOfButton(11), '?');
  const char glyphs[2] = {'A', 'B'};
  // Each %c takes the next glyph in order; any other specifier is copied as it stands.
  EXPECT_EQ(gmHUDComponent::FormatWithGlyphs("", "Press %c then %c", glyphs, 2), "Press A then B");
  EXPECT_EQ(gmHUDComponent::FormatWithGlyphs("", "Press %s", glyphs, 2), "Press %s")
      << "a translated %s never reads a character as a pointer";
  const char ended[2] = {0, 'B'};
  EXPECT_EQ(gmHUDComponent::FormatWithGlyphs("", "Go %c now", ended, 2), "Go ") << "glyph 0 ends the text";
}

TEST(MessageBrief, AFourthLineDropsTheOldestAndTheNewestFlashesWhite) {
  gmHQMessageBrief::ResetShared();
  // A brief built later clears the lines: the HUD is built before any message comes.
  gmHQMessageBrief brief(mlVector2D(0.0f, 403.0f), nullptr);
  // The brief keeps pointers to these entries and reads `finished` through them later, so they
  // must outlive its updates and must not move.
  std::vector<gmCutSceneMessageBriefData> data(4);
  const char* keys[4] = {"one", "two", "three", "four"};
  for (int i = 0; i < 4; ++i) {
    data[i].key = keys[i];
    gmHQMessageBrief::AddMessageFromHQ(&data[i]);
  }
  // Three lines are kept: "one" is pushed out, the others move up, and the newest is always at
  // index 2 when the brief is full.
  EXPECT_EQ(gmHQMessageBrief::GetMessageCount(), 3);
  EXPECT_EQ(gmHQMessageBrief::GetLine(0), "two");
  EXPECT_EQ(gmHQMessageBrief::GetLine(2), "four");
  EXPECT_EQ(gmHQMessageBrief::GetBriefState(), gmHQMessageBrief::State_Opening);
  gmHQMessageBrief::ShowMessageBriefs(false);
  EXPECT_EQ(gmHQMessageBrief::GetBriefState(), gmHQMessageBrief::State_Opening) << "no closing while it opens";
  // 7 * 0.05 = 0.35 s is enough to finish opening.
  for (int i = 0; i < 7; ++i) brief.Update(0.05f);
  ASSERT_EQ(gmHQMessageBrief::GetBriefState(), gmHQMessageBrief::State_Open);
  brief.Update(0.375f);
  // The 0.35 s spent opening is not counted: the flash is timed from the moment the brief is open.
  EXPECT_NEAR(gmHQMessageBrief::GetCursorTimer(), 0.375f, 1e-6f);
  // White comes halfway through the 0.75 s flash, while older lines keep the resting grey of 0.7.
  EXPECT_NEAR(gmHQMessageBrief::LineGrey(2), 1.0f, 1e-5f) << "the newest line white at 0.375 s";
  EXPECT_NEAR(gmHQMessageBrief::LineGrey(1), 0.7f, 1e-6f);
  brief.Update(1.0f);
  EXPECT_NEAR(gmHQMessageBrief::LineGrey(2), 0.7f, 1e-5f) << "grey again from 0.75 s";
  // Finishing the newest message clears all three lines. The update of 0 s shows that this needs
  // no time to pass.
  data[3].finished = 1;
  brief.Update(0.0f);
  EXPECT_EQ(gmHQMessageBrief::GetMessageCount(), 0);
  EXPECT_EQ(gmHQMessageBrief::GetBriefState(), gmHQMessageBrief::State_Closed);
  EXPECT_EQ(gmHQMessageBrief::GetBriefState(), gmHQMessageBrief::State_Closed) << "at once, without closing";
  gmHQMessageBrief::ResetShared();
}

// The player gauge over the episode data's Vitrion gauge; the episode data is cleared afterwards.
class HealthGauge : public ::testing::Test {
 protected:
  // Health counted from a new episode's, whatever the tests before left.
  void SetUp() override {
    // Health has two sources, the episode's Vitrion level and the home world's global value. Both
    // are reset so that neither leaks between tests.
    gmMetaGame::GetEpisodeData()->ClearData();
    g_ferronisHealthPercent = 1.0f;
  }
  void TearDown() override {
    gmMetaGame::GetEpisodeData()->ClearData();
    g_ferronisHealthPercent = 1.0f;
  }
  static gmMetaGameHeliantData& Heliant() { return *gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  // Runs the gauge for `seconds` at 30 updates a second; counts the updates that start a red phase.
  int Run(gmHeliantHealthComponent& gauge, float seconds) {
    // Adding 0.5 rounds to the nearest update: 3.7 s is 111 steps even if the product comes out
    // just below 111.
    int phases = 0;
    // Starting from the gauge's present colour keeps a phase already under way from being counted
    // again in a second run.
    bool wasRed = gauge.IsRed();
    for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) {
      gauge.Update(1.0f / 30.0f);
      if (gauge.IsRed() && !wasRed) ++phases;
      wasRed = gauge.IsRed();
    }
    return phases;
  }
};

TEST_F(HealthGauge, HalfHealthNeverBlinksNorBeeps) {
  gmMetaGame::GetEpisodeData()->SetEpisode(1);
  // Taking 50 leaves health at 0.5, which is not yet low: 150 updates pass without a red phase.
  Heliant().DecrementVitrionLevel(50.0f);
  gmHeliantHealthComponent gauge(mlVector2D(0.0f, 120.0f), nullptr);
  EXPECT_EQ(Run(gauge, 5.0f), 0);
  EXPECT_EQ(gauge.GetBeepCount(), 0);
  EXPECT_FLOAT_EQ(gauge.GetHealth(), 0.5f);
}

TEST_F(HealthGauge, LowHealthBlinksWithOneQuieterBeepEachTimeUntilDamageRestoresTheVolume) {
  gmMetaGame::GetEpisodeData()->SetEpisode(1);
  Heliant().DecrementVitrionLevel(70.0f);
  // Health is now 0.3. With phases 1.2 s apart, a fourth would start 3.6 s after the first, so a
  // run of 3.7 s holds three.
  gmHeliantHealthComponent gauge(mlVector2D(0.0f, 120.0f), nullptr);
  // Red for 0.2 s at the end of every 1 s period: a phase about every 1.2 s.
  EXPECT_EQ(Run(gauge, 3.7f), 3);
  EXPECT_EQ(gauge.GetBeepCount(), 3);
  // Each beep is 0.1 quieter than the one before, starting at 0.6.
  EXPECT_NEAR(gauge.GetLastBeepVolume(), 0.4f, 1e-5f) << "0.6, 0.5, 0.4";
  EXPECT_EQ(gauge.GetLastBeepPitch(), 1.0f);
  // Health only drops from 0.3 to 0.29, so the damage itself, not a change of range, restores the
  // volume. The run of 1.2 s then holds exactly one more beep.
  Heliant().DecrementVitrionLevel(1.0f);
  Run(gauge, 1.2f);
  EXPECT_EQ(gauge.GetBeepCount(), 4);
  EXPECT_NEAR(gauge.GetLastBeepVolume(), 0.6f, 1e-5f) << "damage brings the volume back";
}

TEST_F(HealthGauge, VeryLowHealthBlinksTwiceAsOftenAtAHigherPitchAndTheVolumeStopsAtZero) {
  gmMetaGame::GetEpisodeData()->SetEpisode(1);
  // Health is 0.2, in the faster range: 6.4 s divided by 0.6 s gives ten whole phases.
  Heliant().DecrementVitrionLevel(80.0f);
  gmHeliantHealthComponent gauge(mlVector2D(0.0f, 120.0f), nullptr);
  // A phase every 0.6 s.
  EXPECT_EQ(Run(gauge, 6.4f), 10) << "about every 0.6 s";
  EXPECT_EQ(gauge.GetLastBeepPitch(), gmHeliantHealthComponent::c_fastPitch);
  // From 0.6 in steps of 0.1 the volume is used up after six beeps. The remaining ones sound at
  // exactly 0, because the value is held there rather than going negative.
  EXPECT_EQ(gauge.GetBeepVolume(), 0.0f) << "never below silence";
  EXPECT_EQ(gauge.GetLastBeepVolume(), 0.0f);
}

TEST_F(HealthGauge, TheHomeWorldFollowsItsOwnHealthValue) {
  gmMetaGame::GetEpisodeData()->SetEpisode(gmHeliantHealthComponent::c_homeWorldEpisode);
  // The Vitrion level is still that of a new episode, so a reading of 0.3 can only come from this
  // global.
  g_ferronisHealthPercent = 0.3f;
  gmHeliantHealthComponent gauge(mlVector2D(0.0f, 120.0f), nullptr);
  // The gauge picks up the value on its update; a hundredth of a second is enough, with no easing
  // towards it.
  gauge.Update(0.01f);
  EXPECT_FLOAT_EQ(gauge.GetHealth(), 0.3f);
  EXPECT_TRUE(gauge.IsLow());
}

// The HUD's textures of the sample disc in a data root, a texture archive and a recording device that the
// immediate drawing uses.
class HUDDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const tlNamedImage& image : tlHUDImages()) {
      const std::vector<std::uint8_t> bytes = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions{}), false);
      // Two of the images are written and the rest left out on purpose: the missing-texture test
      // relies on their absence.
      if (image.name == "HUD/Charbar" || image.name == "HUD/char_Umb")
        root.Write(image.name + ".qtf", std::string(bytes.begin(), bytes.end()));
    }
    gxImmediate::SetDevice(&device);
  }
  void TearDown() override {
    // The device is a member of the fixture and dies after this call, so the immediate drawing
    // must let go of it first.
    gxImmediate::SetDevice(nullptr);
    gmMetaGame::GetEpisodeData()->ClearData();
    gmMetaGame::GetEpisodeData()->GetHeliantData()->SetFightingBoss(false);
  }
  int Strips() {
    int count = 0;
    for (const auto& p : device.primitives) count += p.type == gxRenderPrimitiveType_ScreenTriangleStrip ? 1 : 0;
    return count;
  }
  // Members are built in this order and destroyed in reverse, so the data root exists before the
  // archive and outlasts it.
  tsTempDataRoot root;
  gmTextureArchive archive;
  tsPrimitiveRecordingDevice device;
};

TEST_F(HUDDrawing, TheBossGaugeShowsOnlyAboveZeroWhileFightingTheBoss) {
  gmBossHealthComponent boss(mlVector2D(590.0f, 167.0f), nullptr);
  // Building the gauge has already loaded its texture. It is found by its bare name, without the
  // HUD folder it was written under.
  EXPECT_EQ(archive.GetTextureClass(archive.GetTexture("Charbar")), gmHUDComponent::c_textureClass);
  EXPECT_EQ(archive.GetDirForModelTextures(), "") << "the folder is put back";
  boss.SetHealth(0.5f);
  boss.Render(true, false);
  EXPECT_EQ(Strips(), 0) << "not fighting a boss";
  // Health stays at 0.5 from before, so the fight flag alone makes the gauge appear.
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetFightingBoss(true);
  boss.Render(true, false);
  // Both wings in full (4 + 4), then both up to one half (2 + 2).
  EXPECT_EQ(Strips(), 12);
  // Strips counts everything recorded so far, so the 12 must go before the next count.
  device.primitives.clear();
  boss.SetHealth(0.0f);
  boss.Render(true, false);
  EXPECT_EQ(Strips(), 0) << "a beaten boss";
}

TEST_F(HUDDrawing, AMissingTextureLeavesItsComponentDrawingNothing) {
  gmHeliantHealthComponent player(mlVector2D(0.0f, 120.0f), nullptr);
  device.primitives.clear();
  player.Render(true, false);
  // Health is full, so the second pass is as long as the first: 2 * (4 + 4) = 16.
  EXPECT_EQ(Strips(), 16) << "the bar is on the disc: full wings twice; its emblem is not, and is left out";
  // The call log and the primitives are separate records, each with its own clearing.
  device.ClearCalls();
  device.primitives.clear();
  gmGizmiteCollectionCount counter(mlVector2D(320.0f, 393.0f), nullptr);
  counter.Render(true, false);
  EXPECT_TRUE(device.primitives.empty());
}

TEST(HUD, BossHealthReachesOnlyTheBossGauge) {
  gmHUD hud(nullptr);
  auto* boss = new gmBossHealthComponent(mlVector2D(590.0f, 167.0f), &hud);
  auto* player = new gmHeliantHealthComponent(mlVector2D(0.0f, 120.0f), &hud);
  // The boss gauge is added second, so the value has to find it by what it is and not by being
  // first.
  hud.AddComponent(player);
  hud.AddComponent(boss);
  hud.SetBossHealthPercentage(0.25f);
  EXPECT_EQ(boss->GetHealth(), 0.25f);
  // The player's gauge keeps its starting value of 1, so the boss's 0.25 did not spill over to it.
  EXPECT_EQ(player->GetHealth(), 1.0f);
}

}  // namespace
