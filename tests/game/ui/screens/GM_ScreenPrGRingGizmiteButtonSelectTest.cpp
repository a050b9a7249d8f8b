// The companion-robot loadout over the room made in memory and a scripted pad: picking slots by direction
// and by their own buttons, clearing a slot, the load against the character's capacity, leaving with or
// without a changed set, and the team lines.
#include "game/ui/screens/GM_ScreenPrGRingGizmiteButtonSelect.h"

#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/frontend/GM_UITempData.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_LoadoutRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ts::GizmiteBit;
using Loadout = gmScreenPrGRingGizmiteButtonSelect;

// The cast is unchecked, so the node must be a mesh surface with at least one element that has
// surface properties. The result is the texture in stage 0 of that first element.
gxTexture* LoadoutTexture(const gxSceneNode* node) {
  return static_cast<const gxMeshSurface*>(node)->GetElement(0).GetSurfaceProperties()->GetTexture(0);
}

// A test goes through Equip, Enter, then Frame or Press, and uses Advance when colours or icons
// need time to settle. The character, the robots' records and the console pieces come from the
// room base, while the system, the pad and the sound log are held here.
class LoadoutScreen : public ::testing::Test, public ts::LoadoutRoom {
 protected:
  void SetUp() override {
    pad.Start();
    pad.input.SetCommandMode(gmInputCmdMode_FrontEnd);
    pad.Frame();
    // The screen, its items and the two plain screens are handed over to the system and never
    // deleted here. The pointers kept in the fixture are good only until DeleteAllScreens.
    screen = new Loadout;
    system.AddScreen(Loadout::c_screenName, screen);
    help = new gmItemHelpText;
    // AddItem runs first, as an argument, and its result goes into Initialise, so the item is on
    // the screen before it is initialised.
    help->Initialise(screen, screen->AddItem("HelpText", help));
    panel = new gmItemExtraInfo;
    panel->Initialise(screen, screen->AddItem("ExtraInfo", panel));
    panel->LoadResources();
    system.AddScreen(Loadout::c_robotChoiceScreen, new gmScreen);
    system.AddScreen(Loadout::c_mainMenuScreen, new gmScreen);
    // The reload flag and the slot are statics shared with other screens. They are reset here as
    // well as in TearDown, so a test starts from known values whatever ran before.
    gmUIPreGame::s_ReloadLevel = false;
    gmUITempData::m_Slot = gmUITempData::c_noSlot;
    // The companions of the test, robot 1 among them: slot, team, cost, icon group.
    Companion(0, 0, 0, 10, 2);
    // The first number is the robot's id, counted from 0, so robot 1 has id 0. Id 5 is a robot for
    // slot 0, of team 2, costing 20, with icon group 7.
    Companion(5, 0, 2, 20, 7);
    Companion(6, 1, 3, 40, 3);
    Companion(7, 2, 2, 10, 4);
    Companion(8, 3, 3, 40, 9);
    Companion(9, 3, 2, 10, 5);
  }
  void TearDown() override {
    // The panel belongs to the loadout screen, so its resources go back before the screens are
    // deleted.
    panel->UnloadResources();
    system.DeleteAllScreens();
    pad.Stop();
    gmUIPreGame::s_ReloadLevel = false;
    gmUITempData::m_Slot = gmUITempData::c_noSlot;
    // This static holds the set from the last Enter and would otherwise outlive the test.
    Loadout::m_MoveInEquippedSet = 0;
  }
  // The character with its four slots, as the main ring opens the loadout.
  void Equip(int hero, std::uint64_t r1, std::uint64_t r2, std::uint64_t l1, std::uint64_t l2) {
    Hero().SetHeliant(static_cast<unsigned short>(hero));
    // The order R1, R2, L1, L2 gives the slot numbers 0 to 3 used throughout these tests.
    const std::uint64_t ids[4] = {r1, r2, l1, l2};
    for (int slot = 0; slot < 4; ++slot) {
      if (ids[slot] != 0) {
        Hero().AttachGizmite(slot, ids[slot]);
      } else {
        // An id of 0 means an empty slot. It has to be cleared explicitly, as a test may equip
        // several times and the robot of the earlier call would stay.
        Hero().DettachGizmite(slot);
      }
    }
  }
  void Enter() {
    // The set is noted before the screen opens, as the state to compare with on leaving. Whatever
    // Equip changes after this point counts as a change made during the visit.
    Loadout::m_MoveInEquippedSet = Hero().GetAttachedGizmites();
    system.GoToScreen(Loadout::c_screenName, false);
    screen->SetTransition(feTransition_Active);
    // Sounds made while opening are dropped, so the counts in the tests begin with the first
    // input.
    sounds.Clear();
  }
  // One frame with the buttons held: the screens' update, then the input for the active one.
  void Frame(std::uint16_t buttons, feInput input = feInput_None) {
    platform::pad::State& state = pad.pads.pads[0];
    state.buttons = buttons;
    // The pressures are derived from the buttons just set, so they must be refreshed whenever the
    // buttons change.
    state.PressuresFromButtons();
    // The pad is read before the system updates, so the screen sees this frame's buttons and not
    // those of the frame before.
    pad.Frame();
    system.Update(ts::kFrontEndFrame);
    Advance(ts::kFrontEndFrame);
    // Input is passed on only while the loadout is the active screen and fully in. Once it starts
    // to move out, the frames run by Left send it nothing.
    if (system.GetActiveScreen() == screen && screen->GetTransitionState() == feTransition_Active) {
      screen->ProcessInput(input, 0);
    }
  }
  void Press(std::uint16_t buttons, feInput input = feInput_None) {
    Frame(buttons, input);
    // The second frame releases the buttons, so the next Press counts as a new one. The menu input
    // is given in the first frame only.
    Frame(0);
  }
  int Count(const std::string& sound) { return sounds.Count(sound); }
  std::string ActiveName() const {
    const feScreen* active = system.GetActiveScreen();
    return active != nullptr && active->GetName() != nullptr ? *active->GetName() : "";
  }
  // The loadout moved out and the system brought the next screen in.
  std::string Left() {
    // Three frames are enough for a move to the next screen. If leaving was refused, the loadout's
    // own name comes back, which a test can check in the same way.
    for (int i = 0; i < 3; ++i) Frame(0);
    return ActiveName();
  }
  const gxColor& LinkColour(int link) const { return ts::Diffuse(console.m_Pieces[link].m_Node); }
  // Red or green above 0.1 counts as lit; blue is not looked at.
  bool LinkLit(int link) const { return LinkColour(link).r > 0.1f || LinkColour(link).g > 0.1f; }

  tsUISoundsHeard sounds;
  testsupport::GameCommandPad pad;
  feSystem system{nullptr, nullptr};
  Loadout* screen = nullptr;
  gmItemHelpText* help = nullptr;
  gmItemExtraInfo* panel = nullptr;
};

TEST_F(LoadoutScreen, ASlotButtonAlonePicksItsSlotAndTwoAtOnceKeepTheSlotButStillClick) {
  Equip(1, GizmiteBit(5), 0, 0, 0);
  Enter();
  // The order of the cases matters, as a press of several buttons is judged by the slot the case
  // before it left. R1 with L2 must keep slot 1, although neither button belongs to that slot.
  struct Case {
    std::uint16_t buttons;
    int slot;
  } cases[] = {
      {platform::pad::kL2, 3},
      {platform::pad::kR2, 1},
      {platform::pad::kR1 | platform::pad::kL2, 1},
      {platform::pad::kL1, 2},
      {platform::pad::kL1 | platform::pad::kL2 | platform::pad::kR2, 2},
      {platform::pad::kR1, 0},
  };
  int clicks = 0;
  for (const Case& c : cases) {
    Press(c.buttons);
    EXPECT_EQ(screen->GetSelectedSlot(), c.slot) << "buttons " << c.buttons;
    // The count runs on through all cases, so each press must add exactly one click, including
    // those that keep the slot.
    EXPECT_EQ(Count("UI_Scroll"), ++clicks) << "buttons " << c.buttons;
    EXPECT_TRUE(console.m_Pieces[gmUIGizmiteEffects::SlotBody(c.slot)].m_ColorPulsing) << "buttons " << c.buttons;
  }
  // Held, the button does not press again.
  Frame(platform::pad::kL2);
  Frame(platform::pad::kL2);
  // Two frames with the button down and no release between them add one click, not two.
  EXPECT_EQ(Count("UI_Scroll"), clicks + 1);
}

TEST_F(LoadoutScreen, TheDirectionsMoveWithinTheTwoColumnsAndClickOnlyWhenTheyMove) {
  Equip(0, GizmiteBit(5), 0, 0, 0);
  Enter();
  // The names follow the slot numbers 0 to 3. R1 and R2 form one column, L1 and L2 the other, so
  // Up and Down stay in a column while Left and Right cross over.
  enum { R1, R2, L1, L2 };
  struct Case {
    int from;
    feInput input;
    int to;
  } cases[] = {
      {R1, feInput_Down, R2},  {R2, feInput_Down, R2},  {R2, feInput_Up, R1},    {R1, feInput_Up, R1},
      {R1, feInput_Left, L1},  {L1, feInput_Left, L1},  {L1, feInput_Down, L2},  {L2, feInput_Right, R2},
      {R2, feInput_Right, R2}, {R2, feInput_Left, L2},  {L2, feInput_Up, L1},    {L1, feInput_Right, R1},
  };
  for (const Case& c : cases) {
    // The cases form a chain in which each starts where the previous one ended. A wrong step would
    // spoil all that follow, so the test stops here.
    ASSERT_EQ(screen->GetSelectedSlot(), c.from);
    sounds.Clear();
    // The direction arrives as a menu input with no button held, so the slot buttons play no part
    // in the move.
    Frame(0, c.input);
    EXPECT_EQ(screen->GetSelectedSlot(), c.to) << c.from << " input " << c.input;
    EXPECT_EQ(Count("UI_Scroll"), c.from != c.to ? 1 : 0) << c.from << " input " << c.input;
    EXPECT_TRUE(console.m_Pieces[gmUIGizmiteEffects::SlotBody(c.to)].m_ColorPulsing);
  }
}

TEST_F(LoadoutScreen, ClearingSlotZeroLeavesTheFirstRobotThereWithIconTwoAndOtherSlotsEmpty) {
  Equip(0, GizmiteBit(5), GizmiteBit(6), GizmiteBit(7), 0);
  Enter();
  Advance(1.0f);
  EXPECT_EQ(LoadoutTexture(console.m_Pieces[66].m_Node), archive.GetTexture("GZ_SPD")) << "R1 shows icon group 7";
  // R1 is the slot selected on entry, so the clear acts on slot 0 without a slot button being
  // pressed first.
  Press(platform::pad::kSquare);
  EXPECT_EQ(Hero().GetAttachedGizmiteUI(0), GizmiteBit(0)) << "robot 1 goes back on R1";
  // The screen keeps its own record of the slots beside the character's, and a clear has to change
  // both.
  EXPECT_EQ(screen->GetAttached(0), GizmiteBit(0));
  EXPECT_EQ(LoadoutTexture(console.m_Pieces[66].m_Node), archive.GetTexture("GZ_BLS")) << "icon 2";
  EXPECT_EQ(Count("UI_Select"), 1);
  Advance(1.0f);
  EXPECT_EQ(ts::Diffuse(console.m_Pieces[62].m_Node).r, 0.0f) << "R1's badge dark";
  for (int pip = 0; pip < 3; ++pip) {
    EXPECT_NEAR(ts::Diffuse(console.m_Pieces[gmUIGizmiteEffects::SlotPip(0, pip)].m_Node).r, 0.1f, 1e-3f);
  }
  // L1 empties for good.
  Press(platform::pad::kL1);
  // L1 was picked just before, so this clears slot 2. Unlike slot 0 it has no robot to fall back
  // on and ends up as 0 with the empty icon.
  Press(platform::pad::kSquare);
  EXPECT_EQ(Hero().GetAttachedGizmiteUI(2), 0u);
  EXPECT_EQ(screen->GetAttached(2), 0u);
  EXPECT_EQ(LoadoutTexture(console.m_Pieces[64].m_Node), archive.GetTexture("GZ_EMP"));
  // The load was 20 + 40 + 10 = 70. Robot 1 replaces the 20 with 10 and the 10 on L1 is gone,
  // which leaves 50.
  EXPECT_EQ(screen->TotalPower(), 10 + 40) << "robot 1's cost and R2's";
}

TEST_F(LoadoutScreen, AboveTheCapacityCancelIsRefusedUntilAClearBringsTheLoadDown) {
  // Brisko carries 80: 20 + 40 + 10 + 40 is too much.
  Equip(1, GizmiteBit(5), GizmiteBit(6), GizmiteBit(7), GizmiteBit(8));
  Enter();
  // The four costs add up to 110 against 80, so the screen is over the limit from the moment it
  // opens, before any input.
  EXPECT_TRUE(screen->IsOverPower());
  Advance(1.0f);
  EXPECT_EQ(LoadoutTexture(console.m_Pieces[45].m_Node), archive.GetTexture("Tabby2"));
  Frame(0, feInput_Cancel);
  EXPECT_EQ(Count("UI_Dead"), 1);
  EXPECT_EQ(Left(), Loadout::c_screenName) << "the loadout stays";
  // Emptying L2 brings it to 70.
  Press(platform::pad::kL2);
  // Clearing L2 takes away 40, and 110 - 40 = 70 fits within 80.
  Press(platform::pad::kSquare);
  EXPECT_FALSE(screen->IsOverPower());
  sounds.Clear();
  Frame(0, feInput_Cancel);
  EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Cancel"});
  EXPECT_EQ(Left(), Loadout::c_mainMenuScreen);
  // The set noted on entry still held the robot of L2, so leaving without it asks for a reload.
  EXPECT_TRUE(gmUIPreGame::s_ReloadLevel) << "L2 changed";
}

TEST_F(LoadoutScreen, TheSameRobotsInOtherSlotsAskForNoReload) {
  Equip(0, GizmiteBit(5), GizmiteBit(6), 0, GizmiteBit(9));
  Enter();
  // The robot choice shuffles them meanwhile: the set stays the same.
  Equip(0, GizmiteBit(5), GizmiteBit(9), 0, GizmiteBit(6));
  // Slots 1 and 3 have changed places since Enter. The comparison goes by which robots are
  // attached, not by where they sit, so this must leave the flag false.
  Frame(0, feInput_Cancel);
  EXPECT_EQ(Left(), Loadout::c_mainMenuScreen);
  EXPECT_FALSE(gmUIPreGame::s_ReloadLevel);
}

TEST_F(LoadoutScreen, SelectHandsTheSlotToTheRobotChoice) {
  Equip(2, GizmiteBit(5), 0, 0, 0);
  Enter();
  Frame(0, feInput_Down);
  Frame(0, feInput_Select);
  // The slot is passed to the next screen through this static, which SetUp left at c_noSlot. Down
  // has moved the selection from slot 0 to 1.
  EXPECT_EQ(gmUITempData::m_Slot, 1);
  EXPECT_EQ(Count("UI_Select"), 1);
  EXPECT_EQ(Left(), Loadout::c_robotChoiceScreen);
}

TEST_F(LoadoutScreen, TeamLinesLightAfterTheDelayByTheFirstRuleThatHolds) {
  // The values are indices of console pieces, and each name gives the two slots its line joins.
  // They run without gaps from 76 to 81, which the loops below depend on.
  enum Link { L1L2 = 76, L1R1 = 77, L1R2 = 78, L2R2 = 79, R1R2 = 80, L2R1 = 81 };
  // Robots by team for the loadout: R1 and L1 of team 2, R2 and L2 of team 3, one of team 4.
  Companion(10, 0, 3, 10);
  // Of the robots from SetUp, the one for slot 1 is of team 3. This one puts team 2 there, so R1
  // and R2 can match.
  Companion(11, 1, 2, 10);
  Companion(12, 2, 3, 10);
  Companion(13, 3, 4, 10);
  // With three alike on R1, R2 and L1, only the column and row lines are lit and not the diagonal
  // L1R2. The diagonals light in the crossed case, where R1 and L2 are of team 3 while R2 and L1
  // are of team 2.
  struct Case {
    const char* what;
    std::uint64_t slots[4];  // R1, R2, L1, L2
    std::vector<std::pair<int, int>> lit;  // link, team
  } cases[] = {
      {"pairs across", {GizmiteBit(5), GizmiteBit(6), GizmiteBit(7), GizmiteBit(8)}, {{L1R1, 2}, {L2R2, 3}}},
      {"three of one team", {GizmiteBit(5), GizmiteBit(11), GizmiteBit(7), GizmiteBit(8)}, {{R1R2, 2}, {L1R1, 2}}},
      {"all four", {GizmiteBit(5), GizmiteBit(11), GizmiteBit(7), GizmiteBit(9)},
       {{L1L2, 2}, {L2R2, 2}, {R1R2, 2}, {L1R1, 2}}},
      {"pairs down", {GizmiteBit(5), GizmiteBit(11), GizmiteBit(12), GizmiteBit(8)}, {{R1R2, 2}, {L1L2, 3}}},
      {"crossed", {GizmiteBit(10), GizmiteBit(11), GizmiteBit(7), GizmiteBit(8)}, {{L2R1, 3}, {L1R2, 2}}},
      {"no two alike", {GizmiteBit(0), GizmiteBit(6), GizmiteBit(7), GizmiteBit(13)}, {}},
      {"an empty slot is no team", {GizmiteBit(5), 0, GizmiteBit(7), 0}, {{L1R1, 2}}},
  };
  // Robot 1 keeps its record's team -1 here: it never links.
  Record(GizmiteBit(0)).m_team = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Equip(0, c.slots[0], c.slots[1], c.slots[2], c.slots[3]);
    Enter();
    // Forty-two frames fall just short of the 1.5 second delay, and the six after the check carry
    // it past. Changing the frame length would mean choosing both counts again.
    for (int frame = 0; frame < 42; ++frame) Frame(0);
    for (int link = L1L2; link <= L2R1; ++link) EXPECT_FALSE(LinkLit(link)) << "not before 1.5 seconds: " << link;
    for (int frame = 0; frame < 6; ++frame) Frame(0);
    // The lines fade in, so their colour is read only after this further time.
    Advance(0.6f);
    for (int link = L1L2; link <= L2R1; ++link) {
      auto it = std::find_if(c.lit.begin(), c.lit.end(), [link](const auto& l) { return l.first == link; });
      if (it == c.lit.end()) {
        // A link missing from the case's list must be dark, so an extra line fails the case just
        // as a missing one does.
        EXPECT_FALSE(LinkLit(link)) << "link " << link;
        continue;
      }
      // Indexed by team: a line of team 2 must reach 0.9058824 and one of team 3 0.5333334. Only
      // red is compared, which is enough to tell the teams apart.
      const float red[] = {0.6117647f, 0.3607843f, 0.9058824f, 0.5333334f, 0.9686275f};
      EXPECT_NEAR(LinkColour(link).r, red[it->second], 1e-3f) << "link " << link;
    }
    // The screen is closed before the next case so that Enter opens it afresh and the delay is
    // counted from the start again.
    screen->SetTransition(feTransition_MoveOut);
    screen->SetTransition(feTransition_Inactive);
  }
}

TEST_F(LoadoutScreen, ClearingRedrawsTheLinesAtOnce) {
  Equip(0, GizmiteBit(5), 0, GizmiteBit(7), 0);
  Enter();
  // Sixty frames are well past the delay, which the test above shows to be over by the
  // forty-eighth.
  for (int i = 0; i < 60; ++i) Frame(0);
  Advance(0.6f);
  EXPECT_TRUE(LinkLit(77));
  Press(platform::pad::kL1);
  Press(platform::pad::kSquare);
  // The two presses take only four frames, far fewer than the forty-two shown above to be too
  // short for the delay. The line must therefore go dark without a new wait.
  Advance(0.6f);
  EXPECT_FALSE(LinkLit(77));
}

TEST_F(LoadoutScreen, TheInfoCommandShowsThePanelAndWhileItShowsOnlyCancelActs) {
  Equip(0, GizmiteBit(5), 0, 0, 0);
  Enter();
  Press(platform::pad::kCircle);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In);
  EXPECT_EQ(panel->GetPageIcon(), gmItemExtraInfo::Icon_Gizmite);
  EXPECT_EQ(help->GetPendingLine1(), "KEY_HELPTEXT_EXTRAINFO");
  // The panel is updated directly for 15 times 0.05, or 0.75 seconds, so that it has slid in
  // before the inputs are tried.
  for (int i = 0; i < 15; ++i) panel->Update(0.05f);
  Frame(0, feInput_Down);
  EXPECT_EQ(screen->GetSelectedSlot(), 0) << "held by the panel";
  Frame(0, feInput_Cancel);
  // Cancel goes to the panel first: it slides out and both help lines return to the loadout's own,
  // while the loadout stays the active screen.
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_EQ(help->GetPendingLine1(), Loadout::c_helpKey);
  EXPECT_EQ(help->GetPendingLine2(), Loadout::c_helpKey2);
  EXPECT_EQ(ActiveName(), Loadout::c_screenName) << "that Cancel only closed the panel";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The sample disc's front-end data.

#include "files/data/DB_DictionaryManager.h"
#include "game/ui/items/GM_ItemExtraInfoGizmite.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteSelect.h"
#include "game/ui/frontend/GM_UISystemBase.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"

namespace {

TEST(GizmiteScreensData, TheFrontEndDataDefinesTheLoadoutAndTheRobotChoiceWithTheirItems) {
  tsTempDataRoot root;
  // The sample data must be in the temporary root before the dictionary manager starts and the
  // interface loads its files.
  ts::WriteSampleUIData(root);
  dbDictionaryManager::Startup(true);
  {
    // The inner scope destroys the interface, and its screens with it, before the dictionary
    // manager is shut down.
    gmUISystemBase ui(gmUISystemBase::c_activePlayer);
    const std::string files[] = {"/UserInterface/UIData/PreGame/00Main", ""};
    ui.DoStartup(files, gmUISystemBase::DataType_Text, "", false);
    feSystem& system = *ui.GetSystem();
    // The dynamic cast checks the class as well as the name, so data that defined a screen of
    // another class here would give null. The test stops in that case, as the pointer is used
    // next.
    auto* loadout = dynamic_cast<gmScreenPrGRingGizmiteButtonSelect*>(system.GetScreen("GizmiteButtonSelect"));
    ASSERT_NE(loadout, nullptr);
    EXPECT_TRUE(loadout->GetRenderToSurface());
    EXPECT_NE(dynamic_cast<gmItemHelpText*>(loadout->GetItem("HelpText")), nullptr);
    EXPECT_NE(dynamic_cast<gmItemExtraInfo*>(loadout->GetItem("ExtraInfo")), nullptr);
    auto* choice = dynamic_cast<gmScreenPrGRingGizmiteSelect*>(system.GetScreen("GizmiteSelectRing"));
    ASSERT_NE(choice, nullptr);
    EXPECT_NE(dynamic_cast<gmItemHelpText*>(choice->GetItem("HelpText")), nullptr);
    EXPECT_NE(dynamic_cast<gmItemExtraInfoGizmite*>(choice->GetItem("ExtraInfo")), nullptr);
    EXPECT_NE(system.GetScreen("MainMenuRing"), nullptr) << "the file's other screens still load";
  }
  dbDictionaryManager::Shutdown();
}

}  // namespace
