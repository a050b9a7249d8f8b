// The information panels and the pop-up message drawn with the disc's fonts in every language, every glyph caught
// as it is drawn: no two lines of text overlap and no text leaves the screen or its panel's area.
#include "files/ST_StringTable.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemExtraInfoGizmite.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/items/GM_ItemExtraInfoLevel.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/frontend/GM_UIPopUpOverlay.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The game's display: 512 by 448 pixels, shown stretched to the 640 columns of the picture.
constexpr float kFitScreenWidth = 512.0f;
constexpr float kFitScreenHeight = 448.0f;

// A rectangle in the screen's pixels, y up from the bottom edge.
struct FitRect {
  // Overlap and the box checks count on x0 <= x1 and y0 <= y1, which Normalised sets up.
  float x0, y0, x1, y1;
  // Each side is held at zero before multiplying. Without that, a rectangle inverted both ways
  // would give a positive area, as -10 times -10 makes 100.
  float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
};

// Puts two opposite corners into order, whichever way round the glyph was drawn; a flipped glyph
// would otherwise have no area and drop out of the overlap check.
FitRect Normalised(float ax, float ay, float bx, float by) {
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// The intersection of rectangles that do not meet comes out inverted: x from 0 to 10 against 20 to
// 30 gives x0 = 20 and x1 = 10, which Area turns into 0.
float Overlap(const FitRect& a, const FitRect& b) {
  const FitRect both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return both.Area();
}

// The recording device that keeps each rectangle drawn with a font's texture (a glyph), numbering the texts: a
// text is the glyphs drawn between two texture choices.
class GlyphDevice : public tsRecordingDevice {
 public:
  struct Glyph {
    FitRect rect;
    int text;
  };
  // Takes a rectangle for a glyph when the texture on stage 0 is one of the known font textures,
  // so panel backgrounds and icons are passed over. The vertices arrive with the immediate mode's
  // mapping applied; subtracting the offset and dividing by the scale undoes it. With an offset of
  // 10 and a scale of 2, a vertex at 30 goes back to 10.
  void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) override {
    tsRecordingDevice::RenderRect(a, b);
    const gxTexture* texture = GetTexture(0);
    if (texture != nullptr && fonts.count(texture) != 0) {
      const gxImmediate::Mapping m = gxImmediate::GetCoordinateMapping();
      glyphs.push_back({Normalised((a.x - m.offsetX) / m.scaleX, (a.y - m.offsetY) / m.scaleY,
                                   (b.x - m.offsetX) / m.scaleX, (b.y - m.offsetY) / m.scaleY),
                        text});
    }
  }
  // Counts up on each call, even when the same texture is chosen again. The numbers therefore have
  // gaps, and only whether two glyphs share one has a meaning.
  void SetTexture(int stage, const gxTexture* texture) override {
    tsRecordingDevice::SetTexture(stage, texture);
    ++text;
  }
  // Filled by the fixture's Clear; while it is empty no glyph is caught. The font's name is the
  // value, but the lookup uses the texture alone.
  std::map<const gxTexture*, std::string> fonts;
  std::vector<Glyph> glyphs;
  int text = 0;
};

// The tests add panels to one screen, draw them under each language's table and check the glyphs
// that `device` caught. Draw must come before ExpectTextsFit, since it empties the glyph list and
// learns the font textures before rendering. The device, the fonts and the default string table
// are global, so TearDown has to detach them before the fixture's members are destroyed.
class PanelTextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    ts::WriteSampleUIFonts(root);
    for (const char* language : {"English", "French", "German", "Italian", "Spanish"}) {
      const std::string name = std::string("Strings/") + language + ".txt";
      root.Write(name, ts::SampleDataFile(name));
      // The fixture owns the tables for the whole test, because ForEachLanguage makes each of them
      // the default in turn.
      auto table = std::make_unique<parlix::stringtable::StringTable>();
      ASSERT_TRUE(table->SerialiseFromFilename(name.c_str())) << name;
      tables[language] = std::move(table);
    }
    // The display mode and the viewport report the same size, so layout code that asks for either
    // works in the pixels the checks use.
    device.displayModeInfo.width = static_cast<int>(kFitScreenWidth);
    device.displayModeInfo.height = static_cast<int>(kFitScreenHeight);
    device.viewportAnswer.width = static_cast<int>(kFitScreenWidth);
    device.viewportAnswer.height = static_cast<int>(kFitScreenHeight);
    gxRenderDeviceBase::s_instance = &device;
    gxImmediate::SetDevice(&device);
    // Sets up the mapping that GlyphDevice::RenderRect later undoes.
    gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
    archive = std::make_unique<gmTextureArchive>();
    gxxFontManager::Startup("/fonts", true);
    system.SetDevice(&device);
    // The pointer stays with the fixture for adding panels, but the screen is removed through the
    // system's DeleteAllScreens.
    screen = new gmScreen;
    system.AddScreen("Panels", screen);
    gmMetaGame::Startup();
  }
  void TearDown() override {
    // The items must still exist here, so they are unloaded before the screens holding them are
    // deleted.
    for (feItem* item : loaded) item->UnloadResources();
    system.DeleteAllScreens();
    gmMetaGame::Shutdown();
    gxxFontManager::Shutdown();
    // The font manager is started again after its shutdown, so it is running when the test ends.
    gxxFontManager::Startup("", true);
    archive.reset();
    gxImmediate::SetDevice(nullptr);
    gxRenderDeviceBase::s_instance = nullptr;
    // The default may still be the last language's table, which goes away with the fixture.
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
    dbDictionaryManager::Shutdown();
  }
  template <class Panel>
  Panel* Add(const std::string& name) {
    auto* panel = new Panel;
    // The argument is evaluated first, so the panel is already on the screen, and AddItem's result
    // known, when Initialise runs. Resources are loaded after that, and the panel is noted in
    // `loaded` so that TearDown unloads it.
    panel->Initialise(screen, screen->AddItem(name, panel));
    panel->LoadResources();
    loaded.push_back(panel);
    return panel;
  }
  // Shows the panels fully slid in and catches the glyphs they draw.
  void Draw(const std::vector<gmItemExtraInfo*>& panels) {
    for (gmItemExtraInfo* panel : panels) {
      panel->ExecTransition_MoveIn();  // takes the display's size
      panel->SetState(true);
      // Thirty steps of 0.05 s give the slide 1.5 s to finish; a panel caught halfway would have
      // its texts measured in the wrong place.
      for (int i = 0; i < 30; ++i) panel->Update(0.05f);
    }
    // Emptied after the updates and before the first Render, so the list holds the glyphs of this
    // one drawing. The panels are then rendered together, which lets the check find one panel's
    // text lying over another's.
    Clear();
    for (gmItemExtraInfo* panel : panels) panel->Render();
  }
  // Forgets the glyphs caught, and learns the fonts' textures.
  void Clear() {
    device.glyphs.clear();
    device.fonts.clear();
    for (const char* font : {gmItemExtraInfo::c_TheFontName, gmItemExtraInfo::c_TheLittleFontName}) {
      const gxxFont* loadedFont = gxxFontManager::GetFont(font);
      // A font that is not loaded is left out quietly. If neither is found no glyph is caught, and
      // ExpectTextsFit fails on the empty list.
      if (loadedFont != nullptr && loadedFont->GetTexture() != nullptr) device.fonts[loadedFont->GetTexture()] = font;
    }
  }
  // Fails on any glyph off the screen or outside `inside`, and on glyphs of two texts drawn over each other by more
  // than a quarter of the smaller one (a text is what is drawn between two choices of texture: a wrapped text
  // chooses its font's texture again for every line, so its lines count as texts of their own).
  void ExpectTextsFit(const std::string& what, const FitRect& inside) {
    // Both loops below would pass on an empty list, so a panel that wrote nothing has to fail
    // here.
    ASSERT_FALSE(device.glyphs.empty()) << what << ": nothing was written";
    int off = 0;
    for (const GlyphDevice::Glyph& g : device.glyphs) {
      const bool onScreen =
          g.rect.x0 >= 0.0f && g.rect.x1 <= kFitScreenWidth && g.rect.y0 >= 0.0f && g.rect.y1 <= kFitScreenHeight;
      // The box allows half a pixel for rounding while the screen's edges allow none. With a panel
      // top of 150, a glyph reaching 150.5 passes and one reaching 151 fails.
      const bool inBox = g.rect.x0 >= inside.x0 - 0.5f && g.rect.x1 <= inside.x1 + 0.5f &&
                         g.rect.y0 >= inside.y0 - 0.5f && g.rect.y1 <= inside.y1 + 0.5f;
      // The count goes up for misplaced glyphs alone, and the first three are reported, so one
      // badly placed text does not flood the output.
      if ((!onScreen || !inBox) && off++ < 3) {
        ADD_FAILURE() << what << ": a glyph of text " << g.text << " at (" << g.rect.x0 << ", " << g.rect.y0 << ")-("
                      << g.rect.x1 << ", " << g.rect.y1 << ") lies outside its box";
      }
    }
    int overlaps = 0;
    for (std::size_t i = 0; i < device.glyphs.size(); ++i) {
      // Starting at i + 1 compares each pair once and never a glyph with itself; 100 glyphs make
      // 4950 pairs.
      for (std::size_t j = i + 1; j < device.glyphs.size(); ++j) {
        const GlyphDevice::Glyph& a = device.glyphs[i];
        const GlyphDevice::Glyph& b = device.glyphs[j];
        if (a.text == b.text) continue;
        const float smaller = std::min(a.rect.Area(), b.rect.Area());
        // Glyphs of 8 by 10 and 10 by 10 have areas 80 and 100, so an overlap of up to 20 is let
        // through and anything more is a failure. Measuring by the smaller one keeps a comma
        // covered by a large letter from going unnoticed.
        if (smaller <= 0.0f || Overlap(a.rect, b.rect) <= 0.25f * smaller) continue;
        if (overlaps++ < 3) {
          ADD_FAILURE() << what << ": texts " << a.text << " and " << b.text << " overlap at (" << a.rect.x0 << ", "
                        << a.rect.y0 << ")-(" << a.rect.x1 << ", " << a.rect.y1 << ") and (" << b.rect.x0 << ", "
                        << b.rect.y0 << ")-(" << b.rect.x1 << ", " << b.rect.y1 << ")";
        }
      }
    }
  }
  // Makes each language's table the default before calling `run`, so texts must be looked up
  // inside the callback. The last table stays the default afterwards, until TearDown puts the
  // standard one back.
  void ForEachLanguage(const std::function<void(const std::string&)>& run) {
    for (const auto& [language, table] : tables) {
      SCOPED_TRACE(language);
      parlix::stringtable::SetDefaultStringTable(*table);
      run(language);
    }
  }

  GlyphDevice device;
  tsTempDataRoot root;
  std::unique_ptr<gmTextureArchive> archive;
  std::map<std::string, std::unique_ptr<parlix::stringtable::StringTable>> tables;
  feSystem system{nullptr, nullptr};
  feScreen* screen = nullptr;
  // Borrowed pointers, kept for UnloadResources in TearDown; the fixture does not delete them.
  std::vector<feItem*> loaded;
};

// The panel area: the whole width from the screen's bottom up to the panel's top.
FitRect PanelArea(const gmItemExtraInfo& panel) {
  // Follows from y running upwards: the bottom edge is 0 and the panel's top is the upper limit.
  // GetPanelTop is read at each call, after Draw has given the panel the display's size.
  return {0.0f, 0.0f, kFitScreenWidth, panel.GetPanelTop()};
}

// Runs through the episodes twice, first with none marked completed by the test and then with all
// of them marked, because the report is checked in both states. The order matters: the completion
// is not undone between the passes.
TEST_F(PanelTextFit, TheMissionReportsTextsFitInEveryLanguage) {
  auto* report = Add<gmItemExtraInfoLevel>("ExtraInfo");
  const gmMetaGameStaticData* statics = gmMetaGame::GetStaticData();
  int shown = 0;
  for (bool completed : {false, true}) {
    // With `completed` in the condition, this loop does nothing on the first pass.
    for (int episode = 0; completed && episode < gmItemExtraInfoLevel::c_namedEpisodes; ++episode) {
      gmMetaGame::GetProgressData()->SetEpisodeCompleted(episode);
    }
    ForEachLanguage([&](const std::string& language) {
      for (int episode = 0; episode < gmItemExtraInfoLevel::c_namedEpisodes; ++episode) {
        const gmMetaGameEpisodeStaticData* record = statics->GetEpisodeStaticData(episode);
        if (record == nullptr || record->GetNameKey().empty()) continue;
        report->SetInfoLevel(episode);
        Draw({report});
        ++shown;
        ExpectTextsFit(language + " episode " + std::to_string(episode) + (completed ? " after" : " before"),
                       PanelArea(*report));
      }
    });
  }
  // Five languages, three named episodes and two states make 30. The exact count keeps the
  // skipping of unnamed episodes from hiding a report that was never drawn.
  EXPECT_EQ(shown, 5 * 3 * 2);
}

TEST_F(PanelTextFit, TheRobotPanelsTextsFitInEveryLanguage) {
  auto* panel = Add<gmItemExtraInfoGizmite>("ExtraInfo");
  const gmMetaGameStaticData* statics = gmMetaGame::GetStaticData();
  int shown = 0;
  ForEachLanguage([&](const std::string& language) {
    for (int bit = 0; bit < gmMetaGameStaticData::c_gizmiteCount; ++bit) {
      // A robot is asked for by a mask with a single bit set, so bit 5 asks for 32. The one is 64
      // bits wide because shifting a plain int by 32 or more would be undefined.
      const gmMetaGameGizmiteStaticData* record = statics->GetGizmiteStaticData(std::uint64_t{1} << bit);
      if (record == nullptr || record->GetNameKey().empty()) continue;
      panel->SetInfo(record->GetNameKey().c_str(), record->m_icon, record->m_team, true, std::uint64_t{1} << bit);
      Draw({panel});
      ++shown;
      ExpectTextsFit(language + " robot " + record->GetNameKey().c_str(), PanelArea(*panel));
    }
  });
  // The records do not depend on the language, so more than 10 over five languages means at least
  // three named robots were drawn in each.
  EXPECT_GT(shown, 5 * 2);
}

// No count of drawings is needed here: no hero is skipped, and ExpectTextsFit fails by itself if a
// panel writes nothing.
TEST_F(PanelTextFit, TheHeroPanelsTextsFitInEveryLanguage) {
  auto* panel = Add<gmItemExtraInfoHeliant>("ExtraInfo");
  ForEachLanguage([&](const std::string& language) {
    for (unsigned short hero = 0; hero < gmItemExtraInfoHeliant::c_heliantCount; ++hero) {
      panel->SetInfoHeliant(hero);
      Draw({panel});
      ExpectTextsFit(language + " hero " + std::to_string(hero), PanelArea(*panel));
    }
  });
}

// Draws both panels at once with different robots, so that a long text in one running into the
// other is caught as an overlap.
TEST_F(PanelTextFit, TheTwoSmallRobotPanelsTextsFitInEveryLanguage) {
  auto* left = Add<gmItemExtraInfoGizmiteSmall>("ExtraInfo1");
  auto* right = Add<gmItemExtraInfoGizmiteSmall>("ExtraInfo2");
  const gmMetaGameStaticData* statics = gmMetaGame::GetStaticData();
  std::vector<const gmMetaGameGizmiteStaticData*> robots;
  for (int bit = 0; bit < gmMetaGameStaticData::c_gizmiteCount; ++bit) {
    const gmMetaGameGizmiteStaticData* record = statics->GetGizmiteStaticData(std::uint64_t{1} << bit);
    if (record != nullptr && !record->GetNameKey().empty()) robots.push_back(record);
  }
  // With one robot the neighbour chosen below would be the same robot, and the pairs would prove
  // little.
  ASSERT_GT(robots.size(), 1u);
  ForEachLanguage([&](const std::string& language) {
    for (std::size_t i = 0; i < robots.size(); ++i) {
      const gmMetaGameGizmiteStaticData* a = robots[i];
      // The remainder wraps the last robot round to the first: three robots give the pairs 0-1,
      // 1-2 and 2-0, so each appears once on either side.
      const gmMetaGameGizmiteStaticData* b = robots[(i + 1) % robots.size()];
      left->SetTheInfo(a->GetNameKey().c_str(), a->m_icon, a->m_team, false, 0, true);
      right->SetTheInfo(b->GetNameKey().c_str(), b->m_icon, b->m_team, false, 0, false);
      Draw({left, right});
      ExpectTextsFit(language + " robots " + a->GetNameKey().c_str() + " and " + b->GetNameKey().c_str(),
                     PanelArea(*left));
    }
  });
}

// Every message the pop-up shows, in every language: its lines stay apart and on the screen.
TEST_F(PanelTextFit, ThePopUpMessagesLinesFitInEveryLanguage) {
  gmUIPopUpOverlay popUp;
  Add<gmItemExtraInfo>("ExtraInfo");  // loads the fonts
  ForEachLanguage([&](const std::string& language) {
    for (const char* key : {"KEY_CONTROLLER_MISSING"}) {
      // Translated inside the callback, when the language's table is already the default.
      popUp.SetMessage(gmStringTable::Translate(key));
      // The pop-up does not go through Draw, so the previous language's glyphs must be dropped
      // here. This also learns the textures of the fonts loaded by the panel above, which is
      // itself never drawn.
      Clear();
      popUp.RenderMessage();
      ExpectTextsFit(language + " " + key, {0.0f, 0.0f, kFitScreenWidth, kFitScreenHeight});
    }
  });
}

}  // namespace
