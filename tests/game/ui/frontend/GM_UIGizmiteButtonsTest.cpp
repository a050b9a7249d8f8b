// The loadout buttons of the companion console on a room made in memory: each character's energy gauge and
// its overload, the pips of a slot's power cost, the badges, icons, the pulse of the chosen button, the team
// links, and the panel dropping in and leaving again.
#include "game/ui/room/GM_UIGizmiteEffects.h"

#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_LoadoutRoom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ts::Diffuse;
using ts::Place;

// The cast is unchecked, so the node must be a mesh surface with at least one element; texture 0
// of element 0 is the one compared.
gxTexture* ButtonTexture(const gxSceneNode* node) {
  return static_cast<const gxMeshSurface*>(node)->GetElement(0).GetSurfaceProperties()->GetTexture(0);
}

class LoadoutButtons : public ::testing::Test, public ts::LoadoutRoom {
 protected:
  // The index is the console's own piece number, the same one that GetPieceName and GetPieceLift
  // take, so the bare numbers in the tests below all refer to this array.
  gxSceneNode* Piece(int index) const { return console.m_Pieces[index].m_Node; }
  const gxColor& Colour(int index) const { return Diffuse(Piece(index)); }
  float Height(int index) const { return Place(Piece(index)).z; }
  // Where the piece was made, which a drop brings it back to; its rest lies its lift above.
  float Dropped(int index) const { return room.Made(gmUIGizmiteEffects::GetPieceName(index)).z; }
  float Raised(int index) const { return Dropped(index) + gmUIGizmiteEffects::GetPieceLift(index); }
  // The colour the room made every piece with.
  bool AsMade(int index) const { return Colour(index).r == 0.5f && Colour(index).g == 0.25f; }
  // Alpha is not compared: a piece counts as grey when red, green and blue each lie within 0.001
  // of the level.
  bool Grey(int index, float level) const {
    const gxColor& c = Colour(index);
    return std::abs(c.r - level) < 1e-3f && std::abs(c.g - level) < 1e-3f && std::abs(c.b - level) < 1e-3f;
  }
};

// Each lit bar stands for ten full units, with the remainder dropped: 35 lights three of hero 0's
// ten bars, and 9 lights none of hero 2's eight. The limit is the full gauge, 100 or 80, and only
// a power above it overloads, so 100 returns false and 101 returns true with the same ten bars
// lit.
TEST_F(LoadoutButtons, EachCharacterLightsItsOwnGaugeUpToItsLimitAndOverloadsAboveIt) {
  struct Case {
    int hero;
    int power;
    int firstBar;
    int bars;
    int lit;
    bool over;
  } cases[] = {
      {0, 100, 29, 10, 10, false}, {0, 101, 29, 10, 10, true}, {0, 35, 29, 10, 3, false},
      {1, 80, 45, 8, 8, false},    {1, 81, 45, 8, 8, true},    {2, 10, 45, 8, 1, false},
      {2, 9, 45, 8, 0, false},     {1, 0, 45, 8, 0, false},
  };
  // The cases share one console, so each must also undo the one before. After 101, the case of 35
  // has to darken seven bars again and change "Tabby2" back to "Tabby".
  for (const Case& c : cases) {
    SCOPED_TRACE("hero " + std::to_string(c.hero) + " power " + std::to_string(c.power));
    EXPECT_EQ(console.SetButtonSelectHeliantPower(static_cast<std::uint16_t>(c.hero), c.power), c.over);
    Advance(1.0f);
    gxTexture* expected = archive.GetTexture(c.over ? "Tabby2" : "Tabby");
    for (int i = 0; i < c.bars; ++i) {
      EXPECT_TRUE(Grey(c.firstBar + i, i < c.lit ? 1.0f : 0.2f)) << "bar " << i << " r " << Colour(c.firstBar + i).r;
      EXPECT_EQ(ButtonTexture(Piece(c.firstBar + i)), expected) << "bar " << i;
    }
  }
  // The six pieces between the two gauges belong to neither.
  for (int p = 39; p <= 44; ++p) EXPECT_TRUE(AsMade(p)) << gmUIGizmiteEffects::GetPieceName(p);
}

// A power of 500 is above both limits, so the false result comes from the character having no
// gauge. The loop covers both gauges and the six pieces between them, 29 to 52.
TEST_F(LoadoutButtons, ACharacterWithoutAGaugeNeverOverloads) {
  EXPECT_FALSE(console.SetButtonSelectHeliantPower(gmMetaGameHeliantData::c_noHeliant, 500));
  EXPECT_FALSE(console.SetButtonSelectHeliantPower(3, 500));
  Advance(1.0f);
  for (int p = 29; p <= 52; ++p) ASSERT_TRUE(AsMade(p)) << gmUIGizmiteEffects::GetPieceName(p);
}

// The order of the rows matters, because a cost that is not known keeps what the slot showed
// before: 15 follows 20 on slot 3 and still expects two lit pips. Slot 2 has had no earlier cost,
// so -10 leaves its pips in the colour they were made with.
TEST_F(LoadoutButtons, PipsLightForTheFourCostsAndAnyOtherCostChangesNothing) {
  struct Case {
    int slot;
    int power;
    // A negative level means that the pip must still have the colour the room made it with.
    float levels[3];
  } cases[] = {
      {0, 40, {1.0f, 1.0f, 1.0f}}, {0, 30, {1.0f, 1.0f, 1.0f}}, {0, 0, {0.1f, 0.1f, 0.1f}},
      {3, 10, {1.0f, 0.1f, 0.1f}}, {3, 20, {1.0f, 1.0f, 0.1f}}, {3, 15, {1.0f, 1.0f, 0.1f}},
      {2, -10, {-1.0f, -1.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    console.SetButtonSelectSlotPower(c.slot, c.power);
    Advance(0.6f);
    for (int pip = 0; pip < 3; ++pip) {
      const int piece = gmUIGizmiteEffects::SlotPip(c.slot, pip);
      EXPECT_TRUE(c.levels[pip] < 0.0f ? AsMade(piece) : Grey(piece, c.levels[pip]))
          << "slot " << c.slot << " power " << c.power << " pip " << pip;
    }
  }
  // A slot outside 0..3 touches no pip.
  console.SetButtonSelectSlotPower(4, 40);
  console.SetButtonSelectSlotPower(-1, 40);
  Advance(0.6f);
  // Slot 1 is the one slot that no case above has set, so its pips can still be compared with the
  // made colour.
  for (int pip = 0; pip < 3; ++pip) EXPECT_TRUE(AsMade(gmUIGizmiteEffects::SlotPip(1, pip)));
}

TEST_F(LoadoutButtons, BadgesTakeTheTeamTextureAndDarkenForNoTeam) {
  console.SetButtonSelectTeamColor(0, 0);
  console.SetButtonSelectTeamColor(2, 4);
  Advance(0.6f);
  // The texture numbers run against the team numbers: team 0 takes 05 and team 4 takes 01.
  EXPECT_EQ(ButtonTexture(Piece(62)), archive.GetTexture("GZ_C_05")) << "team 0";
  EXPECT_EQ(ButtonTexture(Piece(60)), archive.GetTexture("GZ_C_01")) << "team 4";
  EXPECT_TRUE(Grey(62, 1.0f));
  // Both values lie outside the teams 0 to 4. Only the colour goes to black, so the texture of
  // team 4, set above, must still be there after each.
  for (int team : {5, -1}) {
    console.SetButtonSelectTeamColor(2, team);
    Advance(0.6f);
    EXPECT_TRUE(Grey(60, 0.0f)) << team;
    EXPECT_EQ(ButtonTexture(Piece(60)), archive.GetTexture("GZ_C_01")) << "the texture stays";
  }
  // Icons are checked straight after the call, with no Advance, because the texture changes at
  // once and not over time like the colours.
  console.SetButtonSelectIcon(1, 3);
  EXPECT_EQ(ButtonTexture(Piece(67)), archive.GetTexture("GZ_EXO"));
  console.SetButtonSelectIcon(1, 12);
  EXPECT_EQ(ButtonTexture(Piece(67)), archive.GetTexture("GZ_EMP"));
  console.SetButtonSelectIcon(7, 3);
  EXPECT_EQ(ButtonTexture(Piece(67)), archive.GetTexture("GZ_EMP")) << "no slot 7";
}

TEST_F(LoadoutButtons, TheChosenButtonPulsesAndTheOthersDim) {
  // Slot 2 is piece 5; the four button bodies are pieces 3 to 6. The pulse starts at progress 0
  // and rises from grey 0.5 towards 1.0, while the other three fade to 0.3.
  console.SetButtonSelectSelection(2);
  const gmMovingObjectState& chosen = console.m_Pieces[5];
  EXPECT_TRUE(chosen.m_ColorPulsing);
  EXPECT_FALSE(chosen.m_ColorShifting);
  EXPECT_TRUE(chosen.m_PulseRising);
  EXPECT_EQ(chosen.m_ColorProgress, 0.0f);
  EXPECT_EQ(chosen.m_StartColor.r, 0.5f);
  EXPECT_EQ(chosen.m_TargetColor.r, 1.0f);
  Advance(1.0f);
  for (int body : {3, 4, 6}) EXPECT_TRUE(Grey(body, 0.3f)) << body;
  EXPECT_GE(Colour(5).r, 0.5f - 1e-4f);
  // It keeps pulsing between the two greys.
  float low = 1.0f;
  float high = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    Advance(ts::kFrontEndFrame);
    low = std::min(low, Colour(5).r);
    high = std::max(high, Colour(5).r);
  }
  // The bounds lie inside the pulse's range of 0.5 to 1.0, so the sampled frames need not land
  // exactly on either end.
  EXPECT_LT(low, 0.7f);
  EXPECT_GT(high, 0.8f);
  // A slot outside 0..3 leaves all four as they are.
  for (int slot : {4, -1}) {
    console.SetButtonSelectSelection(slot);
    EXPECT_TRUE(console.m_Pieces[5].m_ColorPulsing) << slot;
    EXPECT_FALSE(console.m_Pieces[3].m_ColorPulsing) << slot;
  }
}

TEST_F(LoadoutButtons, LinksShiftToTheTeamColourAndTeamFiveTurnsThemBlack) {
  console.SetTeamPowerLines(gmUIGizmiteEffects::c_linkL1R1, 2);
  Advance(0.6f);
  // These are byte colours as fractions: 231 / 255 is 0.9058824 and 63 / 255 is 0.2470588.
  EXPECT_NEAR(Colour(77).r, 0.9058824f, 1e-4f);
  EXPECT_NEAR(Colour(77).g, 0.2470588f, 1e-4f);
  console.SetTeamPowerLines(gmUIGizmiteEffects::c_linkL1R1, 5);
  Advance(0.6f);
  EXPECT_TRUE(Grey(77, 0.0f));
}

TEST_F(LoadoutButtons, ShowDropsTheButtonsAndOnlyTheCharactersGaugeThenHideLiftsThemBack) {
  // The character is set before the panel is shown, since it decides which gauge drops: hero 1 has
  // the bars 45 to 52.
  Hero().SetHeliant(1);
  console.SetButtonsState(0);
  EXPECT_EQ(console.m_Pieces[45].m_Delay, 0.0f);
  EXPECT_NEAR(console.m_Pieces[46].m_Delay, 0.067f, 1e-6f);
  EXPECT_NEAR(console.m_Pieces[52].m_Delay, 0.467f, 1e-6f);
  // The label follows the last bar by one more step: 0.467 + 0.067 = 0.534. The delays are not
  // exact multiples of 0.067, as seven steps would give 0.469.
  EXPECT_NEAR(console.m_Pieces[84].m_Delay, 0.534f, 1e-6f) << "the label after eight bars";
  EXPECT_NEAR(console.m_Pieces[19].m_Delay, 0.6f, 1e-6f) << "R1's 40 pip";
  EXPECT_NEAR(console.m_Pieces[3].m_Rotation, 0.333f, 1e-6f);
  EXPECT_NEAR(console.m_Pieces[5].m_Rotation, 0.666f, 1e-6f);
  Advance(6.0f);
  for (int p : {3, 4, 5, 6, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 7, 8, 9, 10, 17, 22, 23, 28, 45, 52, 84, 76,
                81, 82, 83}) {
    EXPECT_NEAR(Height(p), Dropped(p), 0.02f) << gmUIGizmiteEffects::GetPieceName(p);
  }
  EXPECT_NEAR(console.m_Pieces[3].m_Rotation, 0.0f, 1e-3f) << "R1 turned on to 0";
  EXPECT_NEAR(console.m_Pieces[5].m_Rotation, 1.0f, 1e-3f) << "L1 turned on to a full turn";
  EXPECT_TRUE(Grey(76, 0.0f)) << "links start black";
  // Hero 0's gauge, 29 to 38, and the six pieces after it must not have moved from their rest.
  for (int p = 29; p <= 44; ++p) EXPECT_NEAR(Height(p), Raised(p), 1e-4f) << gmUIGizmiteEffects::GetPieceName(p);

  // Hiding reverses the order of the bars: 52 now goes first with no delay, and 45 waits the 0.467
  // that 52 waited on the way in.
  console.SetButtonsState(1);
  EXPECT_NEAR(console.m_Pieces[45].m_Delay, 0.467f, 1e-6f) << "the first bar leaves last";
  EXPECT_EQ(console.m_Pieces[52].m_Delay, 0.0f);
  Advance(12.0f);
  for (int p = 3; p <= 84; ++p) {
    if (p == 11 || (p >= 12 && p <= 16)) continue;  // the plinth cover and team bases are not the panel's
    EXPECT_NEAR(Height(p), Raised(p), 0.02f) << gmUIGizmiteEffects::GetPieceName(p);
  }
  EXPECT_NEAR(console.m_Pieces[3].m_Rotation, 0.333f, 1e-3f) << "turned back before rising";
}

TEST_F(LoadoutButtons, HidingAPanelThatNeverDroppedTurnsAndLeavesItAtRest) {
  Hero().SetHeliant(0);
  console.SetButtonsState(1);
  // The two flags together give the order of leaving: the piece turns first and slides only when
  // the turn is done.
  EXPECT_TRUE(console.m_Pieces[58].m_Turning);
  EXPECT_TRUE(console.m_Pieces[58].m_SlideAfterTurn);
  // Hero 0 has ten bars, so the first one waits longer than hero 1's did: 0.534 + 0.067 = 0.601.
  // Bar 37, next to the last, waits a single step.
  EXPECT_NEAR(console.m_Pieces[29].m_Delay, 0.601f, 1e-6f);
  EXPECT_NEAR(console.m_Pieces[37].m_Delay, 0.067f, 1e-6f);
  Advance(12.0f);
  // The pieces were already at rest, so hiding must end at that same height and not a second lift
  // above it.
  for (int p : {3, 58, 17, 7, 29, 38, 84, 76, 82}) {
    EXPECT_NEAR(Height(p), Raised(p), 0.02f) << gmUIGizmiteEffects::GetPieceName(p);
  }
  EXPECT_NEAR(console.m_Pieces[58].m_Rotation, 0.666f, 1e-3f);
  // Values other than show and hide do nothing.
  console.SetButtonsState(2);
  // The 12 seconds above let every slide end, so a slide seen here could only come from the value
  // 2.
  EXPECT_EQ(console.m_Pieces[3].m_Sliding, false);
}

}  // namespace
