// The information panels: the slide and its reversals, the owning screen's move-out, the texts each set-info
// call looks up and formats, the textures fetched by screen, and where the tab, boxes, badge and the small
// panels' halves are drawn.
#include "game/ui/items/GM_ItemExtraInfo.h"

#include "files/ST_StringTable.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemExtraInfoGizmite.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/items/GM_ItemExtraInfoLevel.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A game texture archive that hands out one stand-in texture per name and notes each fetch with the class
// in force, and each deletion.
class InfoNotingArchive : public gmTextureArchive {
 public:
  // Font textures go to the real archive and are not noted, so the counts and lists of fetched
  // names hold the panel's own textures alone.
  gxTexture* GetTexture(const char* name) override {
    if (std::string(name).rfind("fonts/", 0) == 0) return gmTextureArchive::GetTexture(name);
    // The fetch is noted before the lookup, so a second request for the same name adds a second
    // entry even though it gets the same texture.
    fetched.push_back(name);
    classes.push_back(GetClassForNewTextures());
    // try_emplace leaves an existing entry alone, and a std::map never moves its elements, so the
    // pointer handed out for a name stays valid and can later be compared with the recorded
    // SetTexture calls.
    auto [at, added] = textures.try_emplace(name, name, "stand-in");
    return &at->second;
  }
  void DeleteTexture(const char* name) override { deleted.push_back(name); }
  std::vector<std::string> fetched;
  std::vector<int> classes;
  std::vector<std::string> deleted;
  std::map<std::string, gxTexture> textures;
};

// One rectangle as the device saw it (y down from the top of a 448-high display).
struct InfoRect {
  // The two corners are kept in the order the device got them, so y1 is not always the upper one:
  // the page icon comes with y1 = 98 and y2 = 38.
  float x1, y1;
  unsigned colour1;
  float u1, v1;
  float x2, y2;
  unsigned colour2;
  float u2, v2;
};

// Turns the recorded RenderRect calls back into numbers, in drawing order. The tests below pick
// pieces by index, so a change in the order in which a panel draws its parts shifts what they look
// at.
std::vector<InfoRect> InfoRects(const tsRecordingDevice& device) {
  std::vector<InfoRect> rects;
  for (const std::string& call : device.CallsNamed("RenderRect")) {
    InfoRect r{};
    // A call counts only if all ten numbers are read. One in another format would be dropped
    // without notice and move the later indexes down.
    if (std::sscanf(call.c_str(), "RenderRect({%f, %f, %x, %f, %f}, {%f, %f, %x, %f, %f})", &r.x1, &r.y1, &r.colour1,
                    &r.u1, &r.v1, &r.x2, &r.y2, &r.colour2, &r.u2, &r.v2) == 10) {
      rects.push_back(r);
    }
  }
  return rects;
}

// The leftmost and rightmost x of the triangles drawn.
std::pair<float, float> TriangleXRange(const tsRecordingDevice& device) {
  // The bounds start inside out, so the first triangle replaces both. With no triangles drawn the
  // result is (1e9, -1e9), which matches no expected range.
  float low = 1e9f, high = -1e9f;
  for (const std::string& call : device.CallsNamed("RenderTriangle2D")) {
    float x[3], y, u, v;
    unsigned colour;
    // Only the three x values are kept; y, the colour and the texture coordinates are overwritten
    // by each corner and serve just to reach the full count of 15.
    if (std::sscanf(call.c_str(), "RenderTriangle2D({%f, %f, %x, %f, %f}, {%f, %f, %x, %f, %f}, {%f, %f, %x, %f, %f})",
                    &x[0], &y, &colour, &u, &v, &x[1], &y, &colour, &u, &v, &x[2], &y, &colour, &u, &v) == 15) {
      for (float value : x) low = std::min(low, value), high = std::max(high, value);
    }
  }
  return {low, high};
}

// A probe into the small panel's title renderer.
class InfoSmallProbe : public gmItemExtraInfoGizmiteSmall {
 public:
  float TitleScale() { return TitleText().GetStyle().sizeScale; }
};
class InfoFullProbe : public gmItemExtraInfoGizmite {
 public:
  float TitleScale() { return TitleText().GetStyle().sizeScale; }
};

// Fixture for panels on real screens with a recording device in place of the display. The font
// manager, the immediate device, the default string table, the progress and the episode records
// are shared by the whole process, so SetUp keeps or replaces them and TearDown puts them back.
// Tests fill the string table with Text, build panels with Make and read the drawn rectangles with
// Draw.
class ExtraInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font files have to be written before the font manager starts, since it is pointed at
    // their folder in the next step.
    ts::WriteSampleUIFonts(root);
    gxxFontManager::Startup("/fonts", true);
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    system.SetDevice(&device);
    previousDevice = gxImmediate::GetDevice();
    gxImmediate::SetDevice(&device);
    // A copy of the whole progress record, not a pointer, because the tests complete episodes and
    // count finds in the live one.
    saved = *gmMetaGame::GetProgressData();
    parlix::stringtable::SetDefaultStringTable(table);
  }
  void TearDown() override {
    // The screens and their panels go first, while the device, the string table and the fonts they
    // were built with are still in place.
    system.DeleteAllScreens();
    gxImmediate::SetDevice(previousDevice);
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
    *gmMetaGame::GetProgressData() = saved;
    // Only episodes a test asked for through Episode have an entry here; their records are written
    // back over the edited ones.
    for (auto& [episode, record] : records) {
      *const_cast<gmMetaGameEpisodeStaticData*>(gmMetaGame::GetStaticData()->GetEpisodeStaticData(episode)) = record;
    }
    // Shut down and started again, so the sample fonts are let go and the tests that follow find a
    // running font manager.
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
  }
  void Text(const std::string& key, const std::string& text) { table.Insert(key.c_str(), text.c_str()); }
  // A panel of the class on a new screen of the name, loaded and moved in with its screen.
  template <class Panel>
  Panel* Make(const std::string& screenName = "S", const std::string& itemName = "ExtraInfo") {
    // An existing screen of that name is used again, which lets a test put two panels on one
    // screen under different item names.
    feScreen* screen = system.GetScreen(screenName);
    if (screen == nullptr) {
      screen = system.CreateScreenType("Screen");
      system.AddScreen(screenName, screen);
    }
    auto* panel = new Panel;
    // AddItem is an argument and so runs before Initialise. Loading comes after both, because
    // which textures are fetched depends on the screen the panel belongs to.
    panel->Initialise(screen, screen->AddItem(itemName, panel));
    panel->LoadResources();
    panel->SetTransition(feTransition_MoveIn);
    return panel;
  }
  gmMetaGameEpisodeStaticData* Episode(int episode) {
    auto* record = const_cast<gmMetaGameEpisodeStaticData*>(gmMetaGame::GetStaticData()->GetEpisodeStaticData(episode));
    // try_emplace keeps the first copy. A second call for the same episode after an edit must not
    // overwrite the original that TearDown restores.
    records.try_emplace(episode, *record);
    return record;
  }
  // Earlier calls are cleared first, so index 0 is the first rectangle of this drawing. The calls
  // stay on the device afterwards, where TriangleXRange and CallsNamed can still read them. Text
  // letters are rectangles too and appear in the result.
  std::vector<InfoRect> Draw(gmItemExtraInfo* panel) {
    device.ClearCalls();
    panel->Render();
    return InfoRects(device);
  }

  tsTempDataRoot root;
  tsRecordingDevice device;
  gxRenderDeviceBase* previousDevice = nullptr;
  InfoNotingArchive archive;
  feTest::Factories factories;
  // Takes the addresses of the factories, so it must be declared after them and is destroyed
  // before them.
  feSystem system{&factories.items, &factories.screens};
  parlix::stringtable::StringTable table;
  gmMetaGameProgressData saved;
  std::map<int, gmMetaGameEpisodeStaticData> records;
};

// ---------------------------------------------------------------------------------------------------------
// The slide.

TEST_F(ExtraInfo, ASlideTakesAQuarterSecondAndAReversalGoesOnFromItsFraction) {
  // The offset is 630 * (1 - fraction) and the fraction moves by 4 a second: 0.125 s gives 0.5 and
  // an offset of 315, and 0.05 s back from 1 gives 0.8 and 126.
  auto* panel = Make<gmItemExtraInfo>();
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Hidden);
  // Each step: an optional SetState, an update, then the state and offset expected.
  const struct {
    int set;  // -1 none, 0 hide, 1 show
    float dt;
    int state;
    float offset;
  } steps[] = {
      {1, 0.0f, gmItemExtraInfo::Slide_In, 630.0f},      {-1, 0.125f, gmItemExtraInfo::Slide_In, 315.0f},
      {-1, 0.125f, gmItemExtraInfo::Slide_In, 0.0f},    // exactly 1: still sliding
      {-1, 0.01f, gmItemExtraInfo::Slide_Shown, 0.0f},  // past it: shown
      {0, 0.05f, gmItemExtraInfo::Slide_Out, 126.0f},   // out from the full fraction
      {1, 0.025f, gmItemExtraInfo::Slide_In, 63.0f},    // turned back at 0.8, on to 0.9
      {0, 0.2f, gmItemExtraInfo::Slide_Out, 567.0f},    // 0.9 back to 0.1
      {-1, 0.1f, gmItemExtraInfo::Slide_Hidden, 630.0f},
  };
  // One panel goes through all the steps, so each row starts from the state and fraction the row
  // before left; rows cannot be reordered or removed alone.
  for (const auto& s : steps) {
    SCOPED_TRACE("set " + std::to_string(s.set) + " dt " + std::to_string(s.dt));
    // The direction is set before the update, so the row's whole time already counts in the new
    // direction.
    if (s.set >= 0) panel->SetState(s.set == 1);
    panel->Update(s.dt);
    EXPECT_EQ(panel->GetSlideState(), s.state);
    EXPECT_NEAR(panel->GetSlideOffset(), s.offset, 0.01f);
  }
}

// SetState(false) starts a slide out even from the hidden position, so for one frame the panel
// counts as visible. The next update ends it even with no time passed, since the fraction is
// already 0.
TEST_F(ExtraInfo, HidingAHiddenPanelEndsOnTheNextUpdateAndDrawsNothing) {
  auto* panel = Make<gmItemExtraInfo>();
  panel->SetState(false);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_TRUE(Draw(panel).size() > 0) << "a panel sliding out is drawn";
  panel->Update(0.0f);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Hidden);
  EXPECT_FLOAT_EQ(panel->GetSlideOffset(), 630.0f);
  EXPECT_TRUE(Draw(panel).empty());
}

TEST_F(ExtraInfo, TheScreensMoveOutSlidesAShownOrArrivingPanelOutAndLeavesOthers) {
  const struct {
    const char* what;
    bool show;
    float before;  // seconds of updates after SetState(show)
    int after;
  } cases[] = {
      {"hidden", false, 0.5f, gmItemExtraInfo::Slide_Hidden},
      {"arriving", true, 0.1f, gmItemExtraInfo::Slide_Out},
      {"shown", true, 0.5f, gmItemExtraInfo::Slide_Out},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case uses its own name as the screen name, so it gets a fresh screen and the
    // transitions of one case do not reach the next.
    auto* panel = Make<gmItemExtraInfo>(c.what);
    panel->SetTransition(feTransition_Active);
    if (c.show) panel->SetState(true);
    // Two updates bring the arriving panel to fraction 0.4, still on its way in. Half a second is
    // twice the slide time, enough for the shown case to have arrived.
    for (float t = 0.0f; t < c.before; t += 0.05f) panel->Update(0.05f);
    panel->SetTransition(feTransition_MoveOut);
    EXPECT_EQ(panel->GetSlideState(), c.after);
    // Ten steps of 0.05 s outlast the quarter second that a slide from the full fraction needs.
    for (int i = 0; i < 10; ++i) panel->Update(0.05f);
    EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Hidden);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Texts.

TEST_F(ExtraInfo, CompanionTextsComeFromTheirKeysAndKeyNullFillsAllThree) {
  Text("KEY_NULL", "None");
  Text("KEY_GIZMITE_NAME_Zap", "Zapper");
  Text("KEY_GIZMITE_DESC_Zap", "Shocks");
  Text("KEY_GIZMITE_DESC_LONG_Zap", "First half.");
  auto* panel = Make<gmItemExtraInfo>();
  // The name is appended to the key prefixes for title, subtitle and the two halves of the long
  // description. The halves are joined by a space, and the second has no entry in the table here.
  panel->SetInfo("Zap", 3, 2, true, 1u << 4);
  EXPECT_TRUE(panel->IsGizmite());
  EXPECT_EQ(panel->GetTitle(), "Zapper");
  EXPECT_EQ(panel->GetSubtitle(), "Shocks");
  EXPECT_EQ(panel->GetDescription(), "First half. KEY_GIZMITE_DESC_LONG2_Zap") << "a missing key shows as itself";
  EXPECT_EQ(panel->GetIconIndex(), 3);
  EXPECT_EQ(panel->GetTeam(), 2);
  EXPECT_GT(panel->GetTitleWidth(), 0.0f);

  // KEY_NULL is treated as a whole key, not as a name to append: its text fills title, subtitle
  // and description alike.
  panel->SetInfo("KEY_NULL", 0, 0, false, 0);
  EXPECT_EQ(panel->GetTitle(), "None");
  EXPECT_EQ(panel->GetSubtitle(), "None");
  EXPECT_EQ(panel->GetDescription(), "None");

  // The order of the arguments is title, description, subtitle, so the second key ends up in
  // GetDescription and the third in GetSubtitle. None of the three has a text, so each shows as
  // itself.
  panel->SetInfoNonGizmite("KEY_A", "KEY_B", "KEY_C", gmItemExtraInfo::Icon_WarpGate, false);
  EXPECT_FALSE(panel->IsGizmite());
  EXPECT_EQ(panel->GetPageIcon(), gmItemExtraInfo::Icon_WarpGate);
  EXPECT_EQ(panel->GetTitle(), "KEY_A");
  EXPECT_EQ(panel->GetDescription(), "KEY_B");
  EXPECT_EQ(panel->GetSubtitle(), "KEY_C");
}

TEST_F(ExtraInfo, LoadingResetsTheContentsMarkersAndTheTeamColoursArePackedTruncated) {
  auto* panel = Make<gmItemExtraInfo>();
  // The contents and the slide are changed first, so that the values checked after loading again
  // can only come from the reset.
  panel->SetInfo("X", 1, 1, false, 1);
  panel->SetState(true);
  panel->UnloadResources();
  panel->LoadResources();
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Hidden);
  EXPECT_EQ(panel->GetPageIcon(), gmItemExtraInfo::Icon_None);
  EXPECT_EQ(panel->GetIconIndex(), 12);
  EXPECT_EQ(panel->GetTeam(), 5);
  // The byte order is alpha, red, green, blue. Index 5, the team a freshly loaded panel has, is
  // opaque black.
  const std::uint32_t expected[] = {0xFF9CCC41u, 0xFF5C81CDu, 0xFFE73F40u, 0xFF8758E7u, 0xFFF6B94Du, 0xFF000000u};
  for (int team = 0; team < 6; ++team) EXPECT_EQ(panel->GetTeamColour(team), expected[team]) << team;
}

TEST_F(ExtraInfo, LevelTextsFollowCompletionAndTheHomeWorldCountsEveryEpisode) {
  Text("KEY_EP_Jungle", "Jungle");
  Text("KEY_MI_TERRAIN", "Terrain: %s");
  Text("KEY_MI_TERRAIN_J", "jungle");
  Text("KEY_MI_CLIMATE", "Climate: %s");
  Text("KEY_MI_SHADLINGACT", "Clones");
  Text("KEY_MI_SHADLINGACT_H", "high");
  Text("KEY_MI_SHADLINGACT_M", "medium");
  Text("KEY_MI_UMBRANTPRE_DVX", "leader");
  Text("KEY_MI_UMBRANTPRE_NO", "none");
  Text("KEY_MI_GIZMITESRES", "Robots %d/%d");
  Text("KEY_MI_LORECHIPSFOUND", "Chips %d/%d");
  Text("KEY_MI_SITUATION_PREBOSS_Amazon_1", "Before");
  Text("KEY_MI_SITUATION_POSTBOSS_Amazon_1", "After");
  Text("KEY_MI_SITUATION_PREBOSS_Ferronis", "Found %d so far");
  Text("KEY_MI_SITUATION_POSTBOSS_Ferronis", "Home %d");
  // The title and description keys are built from m_name, here KEY_EP_Jungle and
  // KEY_EP_Jungle_DESC. The situation keys use another suffix, Amazon_1, so changing m_name does
  // not touch them.
  Episode(0)->m_name = "Jungle";
  Episode(0)->m_gizmiteCount = 2;
  Episode(0)->m_lorechipCount = 0;
  gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  // The robots found are counted from a new game's progress, whatever the tests before found.
  *progress = gmMetaGameProgressData();
  // Each find is a bit of its own: three in episode 0 and one in episode 4. Episode 0 therefore
  // reports 3 of its 2, and the home world's total is 4.
  for (int i = 0; i < 3; ++i) progress->IncrementNumberOfGizmitesFound(0, 1ull << i);
  progress->IncrementNumberOfGizmitesFound(4, 1ull << 8);

  auto* panel = Make<gmItemExtraInfoLevel>();
  panel->SetInfoLevel(0);
  std::vector<std::string> before;
  for (int i = 0; i < 8; ++i) before.push_back(panel->GetLine(i));
  const std::string descriptionBefore = panel->GetSituationDescription();
  EXPECT_EQ(panel->GetTitle(), "Jungle");
  EXPECT_EQ(panel->GetPageIcon(), gmItemExtraInfo::Icon_Level);
  EXPECT_EQ(panel->GetDescription(), "KEY_EP_Jungle_DESC");
  EXPECT_EQ(before[0], "Terrain: jungle");
  // The value is looked up by its own key and then put into the line's format; without a text the
  // key itself is put in.
  EXPECT_EQ(before[1], "Climate: KEY_MI_CLIMATE_TR");
  EXPECT_EQ(before[3], "high");
  EXPECT_EQ(before[5], "leader");
  EXPECT_EQ(before[6], "Robots 3/2") << "more found than placed is shown as it is";
  EXPECT_EQ(before[7], "Chips 0/0");
  EXPECT_EQ(descriptionBefore, "Before");

  progress->SetEpisodeCompleted(0);
  // The texts are fetched again by a new call after the progress has changed.
  panel->SetInfoLevel(0);
  EXPECT_EQ(panel->GetLine(3), "medium");
  EXPECT_EQ(panel->GetLine(5), "none");
  EXPECT_EQ(panel->GetSituationDescription(), "After");
  for (int i : {0, 1, 2, 4, 6, 7}) EXPECT_EQ(panel->GetLine(i), before[i]) << "line " << i;

  // The home world's report before completion holds the total found; after it, the text is not formatted.
  panel->SetInfoLevel(7);
  EXPECT_EQ(panel->GetSituationDescription(), "Found 4 so far");
  progress->SetEpisodeCompleted(7);
  panel->SetInfoLevel(7);
  // The same number could have filled this %d, but the text after completion is shown as it
  // stands.
  EXPECT_EQ(panel->GetSituationDescription(), "Home %d");
}

// Index 8 has no report of its own, so KEY_NULL's text stands in for it both before and after
// completion. The description key is the bare suffix _DESC, which has no text and shows as itself.
TEST_F(ExtraInfo, TheNinthEpisodeHasNoNameAndKeyNullReports) {
  Text("KEY_NULL", "Nothing known");
  auto* panel = Make<gmItemExtraInfoLevel>();
  panel->SetInfoLevel(8);
  EXPECT_EQ(panel->GetTitle(), "");
  EXPECT_EQ(panel->GetSubtitle(), "");
  EXPECT_EQ(panel->GetDescription(), "_DESC");
  EXPECT_EQ(panel->GetSituationDescription(), "Nothing known");
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(8);
  panel->SetInfoLevel(8);
  EXPECT_EQ(panel->GetSituationDescription(), "Nothing known");
}

TEST_F(ExtraInfo, ATranslationWhoseConversionsDoNotMatchIsShownUnformatted) {
  // A string where a number is given, and a count too many: neither may read an argument not passed.
  Text("KEY_MI_GIZMITESRES", "Robots %s of %d");
  Text("KEY_MI_LORECHIPSFOUND", "Chips %d %d %d");
  Text("KEY_MI_SITUATION", "Report %d");
  auto* panel = Make<gmItemExtraInfoLevel>();
  panel->SetInfoLevel(1);
  // The %d would fit a number, yet the whole line stays as written: one conversion of the wrong
  // kind stops the formatting of the entire text, not just of that part.
  EXPECT_EQ(panel->GetLine(6), "Robots %s of %d");
  EXPECT_EQ(panel->GetLine(7), "Chips %d %d %d");
  EXPECT_EQ(panel->GetSituationLabel(), "Report %d");
}

TEST_F(ExtraInfo, ACharacterOutsideTheThreeKeepsTheTextsAndUsesBareSuffixKeys) {
  Text("KEY_BRISKO", "Brisko");
  Text("KEY_BRISKO_DESC", "Leader");
  Text("KEY_MI_BK_MASS", "Mass 4t");
  Text("KEY_MI_ROBOTMODE", "Robot");
  Text("KEY_MI_VC_VEHICLEMODE", "Vehicle");
  auto* panel = Make<gmItemExtraInfoHeliant>();
  panel->SetInfoHeliant(1);
  // The character's key gives both title and subtitle; the description adds _DESC to it.
  EXPECT_EQ(panel->GetTitle(), "Brisko");
  EXPECT_EQ(panel->GetSubtitle(), "Brisko");
  EXPECT_EQ(panel->GetDescription(), "Leader");
  EXPECT_EQ(panel->GetPageIcon(), gmItemExtraInfo::Icon_Heliant);
  EXPECT_EQ(panel->GetLine(0), "Mass 4t");
  EXPECT_EQ(panel->GetLine(2), "KEY_MI_BK_RM_HEIGHT");
  EXPECT_EQ(panel->GetLine(4), "Vehicle");

  // Index 5 matches no character, so title and description keep what the call before left there.
  // The lines are looked up again, now without the KEY_MI_BK_ prefix.
  panel->SetInfoHeliant(5);
  EXPECT_EQ(panel->GetTitle(), "Brisko");
  EXPECT_EQ(panel->GetDescription(), "Leader");
  // Entries 1 and 4 are the two mode headings. Their keys do not depend on the character, so they
  // are still translated among the bare suffixes.
  const char* bare[] = {"MASS",    "Robot",     "RM_HEIGHT", "RM_SPEED", "Vehicle",
                        "VM_TYPE", "VM_HEIGHT", "VM_SPEED",  "VM_POWER"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(panel->GetLine(i), bare[i]) << i;
}

TEST_F(ExtraInfo, CompanionValueRowsShowZeroInTheirLanguagesFormat) {
  Text("KEY_MI_RANGE", "Range");
  auto* panel = Make<gmItemExtraInfoGizmite>();
  panel->SetInfo("KEY_NULL", 0, 0, false, 0);
  EXPECT_EQ(panel->GetLabel(0), "Range");
  // The format string is itself the key that is looked up. With no entry in the table it comes
  // back unchanged and is used as the format, giving 0.000.
  for (int row = 0; row < 5; ++row) EXPECT_EQ(panel->GetValue(row), "0.000") << row;
  EXPECT_EQ(panel->GetValue(5), "0.000 sec");
  EXPECT_GT(panel->GetValueWidth(5), panel->GetValueWidth(0));

  Text("%0.3f sec", "%0.1f s");
  Text("%0.3f", "%d");  // a translation asking for the wrong kind is shown as it stands
  // The values are formatted when the info is set, so the new formats need another call to show.
  panel->SetInfo("KEY_NULL", 0, 0, false, 0);
  EXPECT_EQ(panel->GetValue(5), "0.0 s");
  EXPECT_EQ(panel->GetValue(0), "%d");
}

TEST_F(ExtraInfo, TheSmallPanelKeepsOnlyTheFirstLongDescription) {
  Text("KEY_GIZMITE_DESC_LONG_Zap", "Long");
  Text("KEY_GIZMITE_DESC_LONG2_Zap", "More");
  auto* panel = Make<gmItemExtraInfoGizmiteSmall>();
  // The last argument picks the side: false puts the panel on the right, true on the left.
  panel->SetTheInfo("Zap", 0, 0, false, 1, false);
  EXPECT_EQ(panel->GetDescription(), "Long");
  EXPECT_EQ(panel->GetPlacement(), gmItemExtraInfoGizmiteSmall::Placement_Right);
  panel->SetTheInfo("KEY_NULL", 0, 0, false, 0, true);
  // Unlike the full panel, this one appends KEY_NULL to the long description's prefix like an
  // ordinary name, and the resulting key has no text.
  EXPECT_EQ(panel->GetDescription(), "KEY_GIZMITE_DESC_LONG_KEY_NULL");
  EXPECT_EQ(panel->GetPlacement(), gmItemExtraInfoGizmiteSmall::Placement_Left);
}

// ---------------------------------------------------------------------------------------------------------
// Resources.

TEST_F(ExtraInfo, PageIconsAreFetchedAndDeletedOnlyOutsideTheInGameCompanionMenus) {
  for (const char* screen : {"CharacterSelectRing", "GizmitePickupMenu", "GizmiteExchangeMenu"}) {
    SCOPED_TRACE(screen);
    // The notes of the screen before, its deletions included, would otherwise be counted again.
    archive.fetched.clear();
    archive.deleted.clear();
    archive.classes.clear();
    // A value other than the UI class 4, so the check after loading can tell a restored class from
    // one left at 4.
    archive.SetClassForNewTextures(9);
    auto* panel = Make<gmItemExtraInfo>(screen);
    const bool pages = std::string(screen) == "CharacterSelectRing";
    // The difference of four is the page icons, GZ_LEV among them.
    EXPECT_EQ(archive.fetched.size(), pages ? 22u : 18u);
    EXPECT_EQ(std::count(archive.fetched.begin(), archive.fetched.end(), "UserInterface/Textures/GZ_LEV"),
              pages ? 1 : 0);
    EXPECT_EQ(std::count(archive.classes.begin(), archive.classes.end(), 4), static_cast<long>(archive.classes.size()))
        << "every texture is a UI texture";
    EXPECT_EQ(archive.GetClassForNewTextures(), 9) << "the class in force before comes back";
    panel->UnloadResources();
    // Sorted copies are compared, so the order of deletion is free, but a texture left behind or
    // deleted twice still makes the lists differ.
    std::vector<std::string> fetched = archive.fetched;
    std::vector<std::string> deleted = archive.deleted;
    std::sort(fetched.begin(), fetched.end());
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, fetched);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Drawing.

TEST_F(ExtraInfo, TheBasePanelsTabBadgeAndBoxLieWhereTheSlidePutsThem) {
  for (const char* screen : {"LevelSelectRing", "GizmiteButtonSelect"}) {
    SCOPED_TRACE(screen);
    auto* panel = Make<gmItemExtraInfo>(screen);
    panel->SetInfoNonGizmite("KEY_A", "KEY_B", "KEY_C", gmItemExtraInfo::Icon_Heliant, false);
    panel->SetState(true);
    panel->Update(0.125f);  // half-way: the panel lies 315 to the left
    const std::vector<InfoRect> rects = Draw(panel);
    const float x = -315.0f;
    // The box is 170 high on the first screen and 240 on the second, so its lower edge lies at y
    // 170 or y 100, which is device row 278 or 348.
    const float h = std::string(screen) == "GizmiteButtonSelect" ? 240.0f : 170.0f;
    // Six rectangles for the tab, one for the icon and seventeen for the box. The texts come on
    // top of these, hence the lower bound.
    ASSERT_GE(rects.size(), 6u + 1u + 17u);
    // The tab: square left end (middle's coordinates), middle, rounded right cap; twice, in two colours.
    EXPECT_FLOAT_EQ(rects[0].x1, x);
    EXPECT_FLOAT_EQ(rects[0].y1, 448.0f - 400.0f);
    EXPECT_FLOAT_EQ(rects[0].x2, x + 36.0f);
    EXPECT_FLOAT_EQ(rects[0].y2, 448.0f - 360.0f);
    EXPECT_FLOAT_EQ(rects[0].u1, 0.02f);
    EXPECT_FLOAT_EQ(rects[2].u1, 0.5f);
    EXPECT_FLOAT_EQ(rects[2].x2, x + 350.0f);
    EXPECT_EQ(rects[0].colour1, 0xFF23669Bu);
    // The second pass over the tab begins at index 3, with the same three pieces in the lighter
    // colour.
    EXPECT_EQ(rects[3].colour1, 0xFF73B6EBu);
    // The page icon, whole and upright, with its lower-left corner at (x + 40, 350).
    EXPECT_FLOAT_EQ(rects[6].x1, x + 40.0f);
    EXPECT_FLOAT_EQ(rects[6].y1, 448.0f - 350.0f);
    EXPECT_FLOAT_EQ(rects[6].x2, x + 100.0f);
    EXPECT_FLOAT_EQ(rects[6].y2, 448.0f - 410.0f);
    EXPECT_EQ(rects[6].colour1, 0xFFFFFFFFu);
    // The box: its bottom-right corner closes it at 340 - h.
    const InfoRect& bottomRight = rects[7 + 3];
    EXPECT_FLOAT_EQ(bottomRight.x2, x + 400.0f);
    EXPECT_FLOAT_EQ(bottomRight.y2, 448.0f - (340.0f - h));
  }
}

TEST_F(ExtraInfo, AnOpenSideTakesTheCoordinatesOfThePiecesThatContinueIt) {
  auto* panel = Make<gmItemExtraInfo>();
  // Pieces in drawing order: corners TL, TR, BL, BR, centre, edges L, R, T, B. For each side, the piece
  // whose coordinates each piece takes.
  const struct {
    int side;
    // For side 0, the open left, the two left corners take the top and bottom edges (7 and 8) and
    // the left edge takes the centre (4), so the box seems to run on past that side. Sides 4 and 9
    // open nothing, and each piece keeps its own coordinates.
    int from[9];
  } cases[] = {
      {0, {7, 1, 8, 3, 4, 4, 6, 7, 8}}, {1, {0, 7, 2, 8, 4, 5, 4, 7, 8}}, {2, {5, 6, 2, 3, 4, 5, 6, 4, 8}},
      {3, {0, 1, 5, 6, 4, 5, 6, 7, 4}}, {4, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  device.ClearCalls();
  // The box hangs down from its top-left corner at (10, 300). Corners are 32 square, so the centre
  // starts at x 10 + 32 = 42 and ends at y 300 - 100 + 32 = 232.
  panel->RenderBox(mlVector2D(10.0f, 300.0f), mlVector2D(200.0f, 100.0f), 4);
  const std::vector<InfoRect> closed = InfoRects(device);
  ASSERT_EQ(closed.size(), 17u) << "nine pieces, then eight borders";
  EXPECT_FLOAT_EQ(closed[4].x1, 42.0f);
  EXPECT_FLOAT_EQ(closed[4].y2, 448.0f - 232.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE("side " + std::to_string(c.side));
    device.ClearCalls();
    panel->RenderBox(mlVector2D(10.0f, 300.0f), mlVector2D(200.0f, 100.0f), c.side);
    const std::vector<InfoRect> open = InfoRects(device);
    ASSERT_EQ(open.size(), 17u);
    // Only the nine pieces are compared; the eight borders after them are covered by the count
    // alone.
    for (int piece = 0; piece < 9; ++piece) {
      EXPECT_EQ(open[piece].x1, closed[piece].x1) << "positions stay";
      EXPECT_EQ(open[piece].u1, closed[c.from[piece]].u1) << piece;
      EXPECT_EQ(open[piece].v2, closed[c.from[piece]].v2) << piece;
    }
  }
}

TEST_F(ExtraInfo, ACompanionBadgeIsARingInTheTeamColourUnderTheWhiteIcon) {
  auto* panel = Make<gmItemExtraInfo>();
  panel->SetInfo("KEY_NULL", 7, 2, false, 1);
  device.ClearCalls();
  panel->RenderIcon(mlVector2D(100.0f, 200.0f), mlVector2D(60.0f, 60.0f));
  const std::vector<std::string> triangles = device.CallsNamed("RenderTriangle2D");
  ASSERT_EQ(triangles.size(), 8u) << "two halves of two triangles, twice";
  // Triangles 0 to 3 are the ring in the colour of team 2, and 4 to 7 the icon over it in plain
  // white.
  EXPECT_NE(triangles[0].find("0xffe73f40"), std::string::npos) << triangles[0];
  EXPECT_NE(triangles[4].find("0xffffffff"), std::string::npos) << triangles[4];
  const std::vector<std::string> textures = device.CallsNamed("SetTexture");
  ASSERT_EQ(textures.size(), 2u);
  // The archive returns one fixed texture per name, so equal pointers prove which texture was set;
  // at() throws if the name was never fetched.
  EXPECT_EQ(textures[0], "SetTexture(0, " + tsRecordingDevice::Pointer(&archive.textures.at("HUD/GZ_C_COLsm")) + ")");
  EXPECT_EQ(textures[1], "SetTexture(0, " + tsRecordingDevice::Pointer(&archive.textures.at("HUD/GZ_SPDsm")) + ")");
}

TEST_F(ExtraInfo, TwoSmallPanelsShareTheScreenExactlyAndSlideFromOppositeEdges) {
  Text("KEY_GIZMITE_NAME_Zap", "Zapper");
  auto* left = Make<InfoSmallProbe>("GizmiteExchangeMenu", "ExtraInfo1");
  // The same screen as the left panel's, found again by Make under a second item name.
  auto* right = Make<InfoSmallProbe>("GizmiteExchangeMenu", "ExtraInfo2");
  left->SetTheInfo("Zap", 0, 0, false, 1, true);
  right->SetTheInfo("Zap", 0, 0, false, 1, false);
  for (auto* panel : {left, right}) panel->SetState(true);
  // Half-way in, each is 315 out towards its own edge.
  for (auto* panel : {left, right}) panel->Update(0.125f);
  std::vector<InfoRect> l = Draw(left);
  std::vector<InfoRect> r = Draw(right);
  EXPECT_FLOAT_EQ(l[0].x1, -315.0f);
  // The second piece is the top-right corner: the box's left edge at 320, pushed out by 315, plus
  // the width of 320.
  EXPECT_FLOAT_EQ(r[1].x2, 320.0f + 315.0f + 320.0f);
  // Another 0.2 s adds 0.8 to the fraction of 0.5, so both panels have arrived and their offset is
  // 0.
  for (auto* panel : {left, right}) panel->Update(0.2f);
  l = Draw(left);
  r = Draw(right);
  // Box: the left one from 0 to 320, the right one from 320 to 640, each 190 high from y 340.
  EXPECT_FLOAT_EQ(l[0].x1, 0.0f);
  EXPECT_FLOAT_EQ(l[1].x2, 320.0f);
  EXPECT_FLOAT_EQ(r[0].x1, 320.0f);
  EXPECT_FLOAT_EQ(r[1].x2, 640.0f);
  EXPECT_FLOAT_EQ(l[3].y2, 448.0f - 150.0f);
  // The left box is open on the left (its left corners are edge pieces), the right one on the right.
  EXPECT_FLOAT_EQ(l[0].u1, 0.5f);
  // Both outer top corners take the top edge's coordinates, which start at 0.5, as in the
  // open-side table above.
  EXPECT_FLOAT_EQ(r[1].u1, 0.5f);
  EXPECT_FLOAT_EQ(r[1].u2, 0.01f);
  // The badges meet at the centre line.
  Draw(left);
  // The range is read from the calls the last Draw left behind, so each panel has to be measured
  // before the other is drawn.
  EXPECT_EQ(TriangleXRange(device), std::make_pair(260.0f, 320.0f));
  Draw(right);
  EXPECT_EQ(TriangleXRange(device), std::make_pair(320.0f, 380.0f));
  l = Draw(left);
  r = Draw(right);
  // Titles at 0.53 of the font; the left one ends at its badge, the right one starts at its badge.
  EXPECT_FLOAT_EQ(left->TitleScale(), 0.53f);
  // The title is drawn last, so the final rectangle is its last letter. The tolerance leaves room
  // for the gap between a letter's rectangle and the text's edge.
  EXPECT_NEAR(l.back().x2, 260.0f, 1.5f);
  EXPECT_NEAR(r[r.size() - 6].x1, 380.0f, 1.5f) << "the first of the six letters";
  // The full panel serves as the comparison: its title keeps a scale of 0.6, where the small one's
  // is 0.53.
  auto* full = Make<InfoFullProbe>("GizmiteSelect");
  full->SetInfo("Zap", 0, 0, false, 1);
  full->SetState(true);
  full->Update(1.0f);
  Draw(full);
  EXPECT_FLOAT_EQ(full->TitleScale(), 0.6f);
}

}  // namespace
