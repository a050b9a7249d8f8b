// The companion-robot choice over the room made in memory and a scripted pad: the robots each slot offers,
// the second ring of the R2 slot, attaching and the R2/L2 exchange, robots not found, the new marks, the
// power caption with its pips, and the slot the loadout must have chosen.
#include "game/ui/screens/GM_ScreenPrGRingGizmiteSelect.h"

#include "game/ui/items/GM_ItemExtraInfoGizmite.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/frontend/GM_UITempData.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_LoadoutRoom.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tools/TL_SceneDescription.h"
#include "tools/font/TL_FontImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ts::GizmiteBit;
using Choice = gmScreenPrGRingGizmiteSelect;

// Drives a robot choice screen frame by frame and checks what it leaves behind: the selection,
// attached robots, ring contents, sounds, help keys and recorded draw calls. A test unlocks robots
// with Find, then calls Enter, which sets the shared slot before going to the screen, and steps
// time with Frame or Frames. Pad state and front-end input are separate arguments, so a direction
// can arrive without a button press. The slot and the progress data outlive a visit, so tests
// change them between visits. A derived fixture adds a font for checking what Render draws.
class RobotChoice : public ::testing::Test, public ts::LoadoutRoom {
 protected:
  // The pad runs one frame in front-end command mode before the screen exists. The room's robots
  // must be in place before Enter, because LoadResources builds the slot sets from their records.
  // Robot 7, for example, gets slot 2, team 2, cost 10 and icon 4, and the panel test reads that
  // icon and team back.
  void SetUp() override {
    pad.Start();
    pad.input.SetCommandMode(gmInputCmdMode_FrontEnd);
    pad.Frame();
    // Slot, team, cost, icon group, fit for the headquarters, kept to its button.
    Companion(0, 0, 0, 10, 2);
    Companion(4, 0, 1, 40, 3);
    Companion(5, 1, 2, 20, 7);
    Companion(6, 1, 3, 10, 3);
    Companion(7, 2, 2, 10, 4);
    Companion(8, 3, 3, 40, 9);
    Companion(14, 3, 2, 10, 5);
    Companion(10, 3, 1, 20, 6, true, 1);
    Companion(11, 1, 4, 10, 8, false);
    Hero().SetHeliant(0);
    screen = new Choice;
    system.AddScreen(Choice::c_screenName, screen);
    help = new gmItemHelpText;
    help->Initialise(screen, screen->AddItem("HelpText", help));
    panel = new gmItemExtraInfoGizmite;
    panel->Initialise(screen, screen->AddItem("ExtraInfo", panel));
    panel->LoadResources();
    // A plain screen under the loadout's name gives Select and Cancel somewhere to go, so
    // ActiveName can tell leaving from staying.
    system.AddScreen(Choice::c_loadoutScreen, new gmScreen);
  }
  // Tests that load and unload the screen themselves leave loaded false, so it is not unloaded
  // twice. The panel is unloaded while it still exists, before the screens are deleted. The slot
  // is static and would otherwise carry over into the next test, and the death test expects to
  // start with none.
  void TearDown() override {
    if (loaded) screen->UnloadResources();
    panel->UnloadResources();
    system.DeleteAllScreens();
    pad.Stop();
    gmUITempData::m_Slot = gmUITempData::c_noSlot;
  }
  // Unlocks one robot per call for bits 0 to 47. Find(GizmiteBit(5) | GizmiteBit(6)) therefore
  // makes two UnlockGizmite calls, and a bit above 47 would be passed over.
  void Find(std::uint64_t ids) {
    for (int b = 0; b < 48; ++b) {
      if ((ids & GizmiteBit(b)) != 0) gmMetaGame::GetProgressData()->UnlockGizmite(GizmiteBit(b));
    }
  }
  // The slot has to be set before GoToScreen, because entering without a valid one ends the
  // program. Resources load on the first visit only, so a second Enter in the same test keeps the
  // sets built then. The transition is forced to active, since Frame passes input on in that state
  // alone, and sounds from the entry are dropped so that counts start at zero.
  void Enter(int slot) {
    gmUITempData::m_Slot = slot;
    if (!loaded) screen->LoadResources();
    loaded = true;
    system.GoToScreen(Choice::c_screenName, false);
    screen->SetTransition(feTransition_Active);
    sounds.Clear();
  }
  // The order is pad, system, room, then input, so ProcessInput sees this frame's pad commands.
  // Input is withheld while another screen is active or this one is in transition, so a press
  // during a move-out has no effect. Buttons are replaced on each call but the stick axes are left
  // alone, which lets a test set the stick first and then call this.
  void Frame(std::uint16_t buttons = 0, feInput input = feInput_None) {
    platform::pad::State& state = pad.pads.pads[0];
    state.buttons = buttons;
    state.PressuresFromButtons();
    pad.Frame();
    system.Update(ts::kFrontEndFrame);
    Advance(ts::kFrontEndFrame);
    if (system.GetActiveScreen() == screen && screen->GetTransitionState() == feTransition_Active) {
      screen->ProcessInput(input, 0);
    }
  }
  // Ends a visit by hand, without the screen choosing a destination, and lets a second pass before
  // the next Enter.
  void Leave() {
    screen->SetTransition(feTransition_MoveOut);
    screen->SetTransition(feTransition_Inactive);
    Frames(1.0f);
  }
  // Runs whole frames until the time is reached, so the last one may overshoot by part of a frame.
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += ts::kFrontEndFrame) Frame();
  }
  int Count(const std::string& sound) { return sounds.Count(sound); }
  std::string ActiveName() const {
    const feScreen* active = system.GetActiveScreen();
    return active != nullptr && active->GetName() != nullptr ? *active->GetName() : "";
  }
  // Copies just the used entries, so one comparison checks the count, the robots and their order.
  static std::vector<std::uint64_t> RingIds(const gmUIGizmiteEffects::Ring& ring) {
    return std::vector<std::uint64_t>(ring.m_Ids, ring.m_Ids + ring.m_Count);
  }

  tsUISoundsHeard sounds;
  testsupport::GameCommandPad pad;
  // No item or screen factories are given: the fixture makes and adds the screens and items
  // itself.
  feSystem system{nullptr, nullptr};
  Choice* screen = nullptr;
  // Set by Enter, and tells TearDown whether the screen still holds resources.
  bool loaded = false;
  gmItemHelpText* help = nullptr;
  gmItemExtraInfoGizmite* panel = nullptr;
};

// Calls LoadResources directly rather than through Enter, so loaded stays false and the test must
// pair each load with its own unload. The sets come from the records alone: nothing has been found
// here, yet the slots are filled.
TEST_F(RobotChoice, EachSlotOffersTheHeadquartersRobotsOfItsSlot) {
  screen->LoadResources();
  EXPECT_EQ(screen->GetSlotSet(0), GizmiteBit(0) | GizmiteBit(4));
  EXPECT_EQ(screen->GetSlotSet(1), GizmiteBit(5) | GizmiteBit(6)) << "robot 11 is not for the headquarters";
  EXPECT_EQ(screen->GetSlotSet(2), GizmiteBit(7));
  EXPECT_EQ(screen->GetSlotSet(3), GizmiteBit(8) | GizmiteBit(14) | GizmiteBit(10));
  EXPECT_EQ(screen->GetSlot3FreeSet(), GizmiteBit(8) | GizmiteBit(14)) << "robot 10 is kept to its button";
  // Loading again builds the sets afresh.
  Record(GizmiteBit(7)).m_equipInHQ = false;
  screen->UnloadResources();
  screen->LoadResources();
  // Robot 7 was the only one of slot 2, so clearing its flag empties the set. A set added to
  // across loads would still hold its bit.
  EXPECT_EQ(screen->GetSlotSet(2), 0u);
  screen->UnloadResources();
}

// Ring 1 holds the found robots of the slot itself, and ring 2 those of the L2 slot that are not
// kept to a button.
TEST_F(RobotChoice, TheR2SlotShowsTwoRingsAndUpAndDownMoveTheFocusBetweenThem) {
  Find(GizmiteBit(5) | GizmiteBit(6) | GizmiteBit(8) | GizmiteBit(14));
  Enter(1);
  EXPECT_EQ(RingIds(console.m_Ring1), (std::vector<std::uint64_t>{GizmiteBit(5), GizmiteBit(6)}));
  // Robot 14 is of team 2 and robot 8 of team 3, so 14 comes first although its bit is the higher
  // one.
  EXPECT_EQ(RingIds(console.m_Ring2), (std::vector<std::uint64_t>{GizmiteBit(14), GizmiteBit(8)})) << "by team";
  EXPECT_EQ(screen->GetSelected(), GizmiteBit(5));
  Frames(1.0f);
  Frame(0, feInput_Down);
  EXPECT_EQ(screen->GetSelected(), GizmiteBit(14)) << "ring 2's highlight";
  // Down was handed straight to ProcessInput with no button held on the pad, and the click needs a
  // left or right press.
  EXPECT_EQ(Count("UI_Scroll"), 0) << "no left or right press came with it";
  Frames(1.0f);
  Frame(0, feInput_Up);
  EXPECT_EQ(screen->GetSelected(), GizmiteBit(5));
  // Other slots have one ring, and Up and Down do nothing there.
  Leave();
  Enter(3);
  EXPECT_FALSE(console.m_Ring2.m_Active);
  const std::uint64_t before = screen->GetSelected();
  Frame(0, feInput_Down);
  EXPECT_EQ(screen->GetSelected(), before);
}

// Both slots start filled, so the exchange has to do two things: replace robot 5 on R2 and empty
// L2, because one robot may not sit on both. The second visit runs the same rule the other way
// round.
TEST_F(RobotChoice, AnL2RobotPutOnR2LeavesL2AndTheReverse) {
  Find(GizmiteBit(5) | GizmiteBit(8) | GizmiteBit(14));
  Hero().AttachGizmite(3, GizmiteBit(14));
  Hero().AttachGizmite(1, GizmiteBit(5));
  Enter(1);
  Frames(1.0f);
  Frame(0, feInput_Down);
  ASSERT_EQ(screen->GetSelected(), GizmiteBit(14));
  Frame(0, feInput_Select);
  EXPECT_EQ(Hero().GetAttachedGizmiteUI(1), GizmiteBit(14));
  EXPECT_EQ(Hero().GetAttachedGizmiteUI(3), 0u) << "taken off L2";
  EXPECT_EQ(Count("UI_Select"), 1);
  // Selecting only starts the move-out. The loadout becomes active once these frames have run.
  Frames(0.2f);
  EXPECT_EQ(ActiveName(), Choice::c_loadoutScreen);
  // And back: on L2 it leaves R2.
  Enter(3);
  // L2 was emptied by the exchange, so no attached robot decides the highlight. Of the two found,
  // 14 (team 2) stands before 8 (team 3).
  ASSERT_EQ(screen->GetSelected(), GizmiteBit(14)) << "the first found of the slot";
  Frame(0, feInput_Select);
  EXPECT_EQ(Hero().GetAttachedGizmiteUI(3), GizmiteBit(14));
  EXPECT_EQ(Hero().GetAttachedGizmiteUI(1), 0u) << "taken off R2";
}

// Robot 12 is given the same slot as robot 7 but is never unlocked. It has to be added before
// Enter, as the slot sets are built when the screen loads.
TEST_F(RobotChoice, ARobotNotFoundIsRefusedAndTheScreenStays) {
  Find(GizmiteBit(7));
  Record(GizmiteBit(12)) = Record(GizmiteBit(7));
  Companion(12, 2, 3, 10, 4);
  Enter(2);
  Frames(1.0f);
  Frame(0, feInput_Right);
  ASSERT_NE(screen->GetSelected(), GizmiteBit(12)) << "the ring steps over it";
  // Nothing chosen at all: the refusal.
  gmMetaGame::GetProgressData()->ClearData();
  Leave();
  Enter(2);
  EXPECT_EQ(screen->GetSelected(), 0u);
  Frame(0, feInput_Select);
  EXPECT_EQ(Count("UI_Cancel"), 1);
  EXPECT_EQ(Count("UI_Select"), 0);
  EXPECT_EQ(Hero().GetAttachedGizmiteUI(2), 0u);
  // The same wait is long enough for a successful choice to reach the loadout, so still being here
  // shows that no move-out was started.
  Frames(0.2f);
  EXPECT_EQ(ActiveName(), Choice::c_screenName);
}

// Follows the marks of two robots on one ring through time. After entry robot 5 is still marked at
// 2.0 s and cleared by 2.5 s. Robot 6 keeps its mark throughout, because a mark belongs to the
// highlighted robot and not to the ring.
TEST_F(RobotChoice, ANewMarkClearsOnlyOnceItsRingHasDroppedAndSpinsAgain) {
  Find(GizmiteBit(5) | GizmiteBit(6));
  gmMetaGameProgressData& progress = *gmMetaGame::GetProgressData();
  ASSERT_NE(progress.GetNewlyUnlockedGizmites() & GizmiteBit(6), 0u);
  Enter(1);
  ASSERT_EQ(screen->GetSelected(), GizmiteBit(5));
  Frames(2.0f);
  EXPECT_NE(progress.GetNewlyUnlockedGizmites() & GizmiteBit(5), 0u) << "still paused after the drop";
  Frames(0.5f);
  EXPECT_EQ(progress.GetNewlyUnlockedGizmites() & GizmiteBit(5), 0u) << "spinning again";
  EXPECT_NE(progress.GetNewlyUnlockedGizmites() & GizmiteBit(6), 0u) << "not looked at yet";
  // Highlighted, the next one waits for the rings to fade, drop and pause again.
  Frame(0, feInput_Right);
  ASSERT_EQ(screen->GetSelected(), GizmiteBit(6));
  Frames(1.0f);
  EXPECT_NE(progress.GetNewlyUnlockedGizmites() & GizmiteBit(6), 0u);
  // Together with the second above this makes 3.5 s since the highlight moved, against 2.5 s after
  // entry, because the rings must fade out before they drop.
  Frames(2.5f);
  EXPECT_EQ(progress.GetNewlyUnlockedGizmites() & GizmiteBit(6), 0u);
}

// Checks both halves of leaving: the sound and the destination, and the room's rings, which must
// be switched off and back at their normal spin so the next screen doesn't inherit them.
TEST_F(RobotChoice, CancelGoesBackToTheLoadoutAndTheRingsLeave) {
  Find(GizmiteBit(7));
  Enter(2);
  Frames(1.0f);
  sounds.Clear();
  Frame(0, feInput_Cancel);
  EXPECT_EQ(Count("UI_Cancel"), 1);
  EXPECT_EQ(Count("UI_Select"), 0);
  Frames(0.2f);
  EXPECT_EQ(ActiveName(), Choice::c_loadoutScreen);
  EXPECT_FALSE(console.m_Ring1.m_Active);
  EXPECT_EQ(rings.m_Rings[0].m_SpinSpeed, gmUIRingEffects::GetRingSpinningSpeed(0));
}

// The panel opens from a pad command and not from a front-end input, so Circle goes in as a
// button. While it is out it takes the input first, which is why the first Cancel closes it and
// leaves the screen active.
TEST_F(RobotChoice, TheInfoCommandFillsThePanelFromTheHighlightedRobotOrWithNone) {
  Find(GizmiteBit(7));
  Record(GizmiteBit(7)).m_name = "KEY_GIZMITE_26";
  Enter(2);
  Frame(platform::pad::kCircle);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In);
  EXPECT_EQ(panel->GetIconIndex(), 4);
  EXPECT_EQ(panel->GetTeam(), 2);
  EXPECT_EQ(help->GetPendingLine1(), "KEY_HELPTEXT_EXTRAINFO");
  // Circle is released and the panel has 15 frames to slide before it is asked to hold Right and
  // take Cancel.
  for (int i = 0; i < 15; ++i) Frame();
  Frame(0, feInput_Right);
  EXPECT_EQ(Count("UI_Dead"), 0) << "held by the panel";
  Frame(0, feInput_Cancel);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_EQ(help->GetPendingLine1(), Choice::c_helpKey);
  EXPECT_EQ(ActiveName(), Choice::c_screenName) << "that Cancel only closed the panel";
  // With nothing highlighted: the empty icon and no team.
  Leave();
  gmMetaGame::GetProgressData()->ClearData();
  Enter(2);
  ASSERT_EQ(screen->GetSelected(), 0u);
  Frame(platform::pad::kCircle);
  EXPECT_EQ(panel->GetIconIndex(), 12);
  // The room's robots use teams 0 to 4, so 5 cannot be mistaken for one of them.
  EXPECT_EQ(panel->GetTeam(), 5);
}

// Two robots are found so the highlight has somewhere to go. The click depends on both the pad's
// deflection and a moved highlight, so the test sets the axis and the input apart from each other.
TEST_F(RobotChoice, TheStickClicksOnceADeflectionAndOnlyWhenTheHighlightMoved) {
  Find(GizmiteBit(0) | GizmiteBit(4));
  Enter(0);
  Frames(1.0f);
  const auto stick = [this](std::uint8_t x, feInput input) {
    // Frame overwrites the buttons but not the axes, so the deflection set here is what the pad
    // reads in the call below. 128 is the centre and 255 fully right.
    platform::pad::State& state = pad.pads.pads[0];
    state.axes[2] = x;
    state.axes[3] = 128;
    Frame(0, input);
  };
  stick(255, feInput_Right);
  EXPECT_EQ(Count("UI_Scroll"), 1) << "the stick moved the highlight";
  stick(255, feInput_None);
  stick(255, feInput_None);
  EXPECT_EQ(Count("UI_Scroll"), 1) << "held: no second click";
  // Returning to the centre ends the deflection. Without this frame the next Right would count as
  // the same one and make no click.
  stick(128, feInput_None);
  stick(255, feInput_Right);
  EXPECT_EQ(Count("UI_Scroll"), 2) << "a new deflection that moved it";
  EXPECT_EQ(Count("UI_Dead"), 0);
}

using RobotChoiceDeathTest = RobotChoice;

// The suite name ends in DeathTest, which makes GoogleTest run it ahead of the ordinary suites.
TEST_F(RobotChoiceDeathTest, EnteringWithNoSlotChosenStopsTheProgramNamingTheScreen) {
  EXPECT_EQ(gmUITempData::m_Slot, -1) << "no slot until the loadout chooses one";
  // The valid slots are 0 to 3, so these are the values just outside each end.
  for (int slot : {-1, 4}) {
    gmUITempData::m_Slot = slot;
    // The statement runs in a child process. The exit leaves this process untouched, so the loop
    // can go on to the next slot, and the message is matched against the child's error output.
    EXPECT_EXIT(system.GoToScreen(Choice::c_screenName, false), ::testing::ExitedWithCode(1),
                "screen \"GizmiteSelectRing\" entered without a companion-robot slot");
  }
}

// ---------------------------------------------------------------------------------------------------------
// The power caption and its pips, drawn with the sample font through the recording device.

class RobotChoicePower : public RobotChoice {
 protected:
  // Draws a font from the glyph table and writes it as files before the font manager starts on
  // that folder. The base SetUp comes last, so the items and screen made there find the fonts and
  // the device in place.
  void SetUp() override {
    tlGlyphTable table;
    std::string error;
    // Without the variable the glyph table is looked for from the working directory.
    const char* source = std::getenv("ROBOTS_SOURCE_DIR");
    ASSERT_TRUE(tlReadGlyphTable(std::string(source != nullptr ? source : ".") + "/tools/font/misc-fixed-7x14.txt",
                                 table, error))
        << error;
    const tlSampleFont font = tlDrawSampleFont(table, "fonts/6mill_col");
    tlQtfOptions options;
    options.code = 0x8A;
    const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(font.image, options), false);
    pad.environment.Write("fonts/6mill_col.qtf", std::string(qtf.begin(), qtf.end()));
    pad.environment.Write("fonts/6mill_col.vbn", tlWriteFontSet(font.set, true, 2.0f));
    gxxFontManager::Startup("/fonts", true);
    gxImmediate::SetDevice(&device);
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
    RobotChoice::SetUp();
  }
  // Undoes SetUp from the end: the screen and panel go while fonts and device still exist. The
  // device pointer is global and must not outlast the fixture, and the font manager is started
  // again so that later tests find one running.
  void TearDown() override {
    RobotChoice::TearDown();
    gxImmediate::SetDevice(nullptr);
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
  }
  struct Rect {
    float x0, y0, x1, y1;
  };
  // The rectangles drawn (the pips only, or every one with glyphs too), in the screen's own units.
  std::vector<Rect> Pips(bool pipsOnly = true) const {
    // The calls hold device coordinates. This mapping is undone below so that tests can compare
    // with layout positions.
    const gxImmediate::Mapping m = gxImmediate::GetCoordinateMapping();
    std::vector<Rect> pips;
    for (const std::string& call : device.CallsNamed("RenderRect")) {
      Rect r{};
      unsigned colour = 0;
      // Reads the first corner and its colour from the recorded text of the call. The colour is
      // what tells a pip from a glyph. A call that does not parse is skipped, so tests also check
      // how many rectangles came back.
      if (std::sscanf(call.c_str(), "RenderRect({%g, %g, 0x%x", &r.x0, &r.y0, &colour) != 3 ||
          (pipsOnly && colour != 0xFF13F1FFu)) {
        continue;
      }
      // The second corner starts after the first closing brace. Searching for it avoids having to
      // know the fields that follow the colour.
      const char* second = std::strstr(call.c_str(), "}, {");
      if (second == nullptr || std::sscanf(second, "}, {%g, %g", &r.x1, &r.y1) != 2) continue;
      // The inverse of scaling and then offsetting: with a scale of 1.25 and an offset of 0,
      // device x 320 comes back as 256.
      pips.push_back({(r.x0 - m.offsetX) / m.scaleX, (r.y0 - m.offsetY) / m.scaleY, (r.x1 - m.offsetX) / m.scaleX,
                      (r.y1 - m.offsetY) / m.scaleY});
    }
    return pips;
  }
  // Measures the caption with the font and the 0.8 scale that the expected positions rest on. If
  // the screen drew it at another size, the centring check would fail. The font loaded here is
  // released again before returning.
  float CaptionWidth() {
    gxxText2D text(nullptr);
    gxxText2DStyle style;
    style.SetSizeScale(0.8f);
    gxxFont* font = gxxFontManager::LoadFont("6mill_col");
    text.SetFont(font);
    text.SetStyle(style);
    mlVector2D size(0.0f, 0.0f);
    const float width = text.GetLength("KEY_POWER", &size);
    gxxFontManager::UnloadFont("6mill_col");
    return width;
  }
  // Slot 0 with robot 4 (cost 40) attached, on the ring long enough to settle on it.
  void ShowTheAttachedCostFortyRobot() {
    Find(GizmiteBit(0) | GizmiteBit(4));
    // Attached before entry so that the highlight starts on robot 4. Robot 0 is of team 0 and
    // would otherwise come first in the ring.
    Hero().AttachGizmite(0, GizmiteBit(4));
    Enter(0);
    Frames(3.0f);
  }
};

// The layout is 512 wide, and the caption, a gap of 15 and four pips of 40 are centred as one
// block. With a caption 50 wide the block is 225, starts at 143.5, has its pips from 208.5 to
// 368.5, and its middle at 256.
TEST_F(RobotChoicePower, ACostOfFortyDrawsFourPipsCentredWithTheCaptionAndNoCostNone) {
  ShowTheAttachedCostFortyRobot();
  ASSERT_EQ(screen->GetSelected(), GizmiteBit(4));
  device.ClearCalls();
  screen->Render();
  const float w = CaptionWidth();
  ASSERT_GT(w, 0.0f) << "the caption's text is measured";
  const std::vector<Rect> pips = Pips();
  ASSERT_EQ(pips.size(), 4u);
  // The caption's own x is worked back from the first pip, because glyph rectangles don't have to
  // start exactly at the text's origin.
  const float captionX = pips[0].x0 - 15.0f - w;
  EXPECT_NEAR(captionX, (512.0f - (15.0f + w + 160.0f)) / 2.0f, 0.01f);
  EXPECT_NEAR(captionX + (pips[3].x1 - captionX) / 2.0f, 256.0f, 0.01f) << "caption and pips centred together";
  for (int p = 0; p < 4; ++p) {
    EXPECT_NEAR(pips[p].x1 - pips[p].x0, 40.0f, 0.01f);
    EXPECT_NEAR(pips[p].x0, pips[0].x0 + 40.0f * p, 0.01f);
    EXPECT_NEAR(pips[p].y0, -18.0f, 0.01f);
    EXPECT_NEAR(pips[p].y1, 0.0f, 0.01f);
  }
  // A robot without a cost draws no caption and no pips.
  Record(GizmiteBit(4)).m_powerCost = 0;
  device.ClearCalls();
  screen->Render();
  EXPECT_TRUE(Pips().empty());
  ASSERT_FALSE(Pips(false).empty()) << "the name and description still draw";
  for (const Rect& r : Pips(false)) {
    // The pips span y -18 to 0. Anything left from the caption's line would have its lower edge
    // below 30.
    EXPECT_GT(std::min(r.y0, r.y1), 30.0f) << "nothing on the caption's line";
  }
}

TEST_F(RobotChoicePower, PipsAndCaptionPlaceByCost) {
  // The costs 10, 20 and 40 give a centred block. For the others in the table the caption's x is
  // 0, whatever the pip count.
  struct Case {
    int cost;
    int pips;
    bool centred;
  } cases[] = {{10, 1, true}, {20, 2, true}, {40, 4, true}, {30, 4, false}, {5, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Choice::PowerPipCount(c.cost), c.pips) << c.cost;
    const float x = Choice::PowerCaptionX(c.cost, 50.0f);
    if (c.centred) {
      // For cost 20 and a caption 50 wide the block is 15 + 50 + 80 = 145, so x is 183.5 and half
      // the block further on is 256.
      EXPECT_NEAR(x + (15.0f + 50.0f + 40.0f * c.pips) / 2.0f, 256.0f, 1e-3f) << c.cost;
    } else {
      EXPECT_EQ(x, 0.0f) << c.cost;
    }
  }
}

// The room's three inner rings each show one band of the screen texture's rows (layout row 448 is the texture's
// top row, y upward): every glyph and pip the screen draws for a robot of cost 40 lies inside the band of one of
// them, and each ring carries one of the three lines (caption, description, name). A ring that spread the whole
// texture across its band would show none of them readably.
TEST_F(RobotChoicePower, TheNameDescriptionAndCaptionEachLieInTheBandOfTextureRowsOfOneInnerRing) {
  // The bands come from the sample scene file, so the screen's line positions are checked against
  // the geometry that shows them.
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes =
      tl::ParseSceneDescription(ts::SampleDataFile("Scenes/RingWorldEffects.scenepart"), error);
  ASSERT_EQ(error, "");
  struct Band {
    const char* ring;
    float low = 0.0f, high = 0.0f;
    int drawn = 0;
  } bands[] = {{"A_Ring_01_01"}, {"A_Ring_01_02"}, {"A_Ring_01_03"}};
  for (Band& band : bands) {
    const auto at = std::find_if(nodes.begin(), nodes.end(),
                                 [&band](const tl::SceneDescriptionNode& n) { return n.name == band.ring; });
    ASSERT_NE(at, nodes.end()) << band.ring;
    // A flat ring with its band of rows, and for the name and description how often its texture goes round.
    ASSERT_GE(at->shapeValues.size(), 6u) << band.ring << ": a flat ring with its band of rows";
    ASSERT_LE(at->shapeValues.size(), 7u) << band.ring;
    // Texture rows v * 512 at the inner and outer edges, as layout heights.
    band.low = 448.0f - std::max(at->shapeValues[4], at->shapeValues[5]) * 512.0f;
    // Rows count down while layout y counts up, so the smaller v gives the higher edge. For v
    // values of 0.25 and 0.5 the band runs from 192 to 320.
    band.high = 448.0f - std::min(at->shapeValues[4], at->shapeValues[5]) * 512.0f;
  }
  ShowTheAttachedCostFortyRobot();
  ASSERT_EQ(screen->GetSelected(), GizmiteBit(4));
  device.ClearCalls();
  screen->Render();
  const std::vector<Rect> drawn = Pips(false);
  // The four pips alone would not pass, so this makes sure glyphs were recorded too before the
  // loop judges them.
  ASSERT_GT(drawn.size(), 10u);
  for (const Rect& r : drawn) {
    // The corners may come in either order, so the edges are sorted before they are compared with
    // a band.
    const float low = std::min(r.y0, r.y1), high = std::max(r.y0, r.y1);
    Band* inside = nullptr;
    for (Band& band : bands) {
      if (low >= band.low - 0.01f && high <= band.high + 0.01f) inside = &band;
    }
    EXPECT_NE(inside, nullptr) << "drawn from y " << low << " to " << high;
    // A stray rectangle is reported and the loop goes on, so one run lists them all.
    if (inside == nullptr) continue;
    ++inside->drawn;
  }
  // Without this, three lines crowded into a single band would still pass.
  for (const Band& band : bands) EXPECT_GT(band.drawn, 0) << band.ring;
}

}  // namespace
