// The data-object form of UI data (".tdb"): screens by their types' ancestry first, then items on their
// screens, each reading its fields through its class.
#include "files/data/DB_DictionaryManager.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using feTest::Factories;

// The game's background screen as far as the loader sees it: a class registered under a type whose
// dictionary parents reach "Screen".
class BackgroundScreen : public feScreen {
 public:
  static constexpr char Type[] = "GMScreenBG";
  const char* GetType() const override { return Type; }
};

// Reads the game's own common dictionary from the source tree, in binary mode so that its bytes
// stay as they are. ROBOTS_SOURCE_DIR must be set, because a null from getenv cannot be made into
// a string. A file that does not open gives an empty string.
std::string CommonDictionary() {
  std::ifstream in(std::string(std::getenv("ROBOTS_SOURCE_DIR")) + "/data/userinterface/UIData/00Common.tmd",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The types added on top of the common dictionary. GMScreenBG reaches Screen in two steps, through
// GMScreen, which is what marks its instances as screens. Cutout is an ItemImage to the
// dictionary, but no item class is registered under it, and the fatal test relies on that.
const char* const kGameDictionary = R"(3523
~IncludedFiles
{
	"00Common.tmd"
}
~Dictionary
{
	~GMScreen
	{
		:Screen
		Bool "False" "m_RenderToSurface" false ""
	}
	~GMScreenBG
	{
		:GMScreen
		String "False" "m_textureFilename" "" ""
	}
	~Cutout
	{
		:ItemImage
	}
}
)";

// Items come first in the file: the screens are still made first.
const char* const kDatabase = R"(3507
~IncludedFiles
{
	"Game.tmd"
}
~FileDictionary
{
	~ItemText
	{
		"m_Name"
		"Parent_Screen_Name"
		"m_Flag"
		"m_X"
		"m_Y"
		"m_TextAlign.horizontal"
		"m_Color"
		"m_TextLabel"
	}
	~ItemActiveText
	{
		"m_Name"
		"Parent_Screen_Name"
		"m_TextAlign.horizontal"
		"m_SelectResponse"
	}
	~ItemImage
	{
		"m_Name"
		"Parent_Screen_Name"
		"m_X1"
		"m_TextureFile"
	}
	~GMScreenBG
	{
		"m_Name"
		"m_DefaultFocus"
		"m_TransInSpeed"
	}
	~Screen
	{
		"m_Name"
		"m_DefaultFocus"
	}
}
~Instances
{
	~ItemText
	{
		ObjectId:       1
		NotDefault "Hidden"
		NotDefault "Title"
		NotDefault 1
		NotDefault 50
		NotDefault 100
		NotDefault 1
		NotDefault 65280
		NotDefault "KEY_TITLE"
	}
	~ItemActiveText
	{
		ObjectId:       2
		NotDefault "Row"
		NotDefault "Title"
		NotDefault 2
		NotDefault "%Next"
	}
	~ItemImage
	{
		ObjectId:       3
		NotDefault "Row"
		NotDefault "Title"
		NotDefault 7
		NotDefault "second"
	}
	~GMScreenBG
	{
		ObjectId:       4
		NotDefault "Title"
		NotDefault "Row"
		NotDefault 2.5
	}
	~Screen
	{
		ObjectId:       5
		NotDefault "Title"
		NotDefault "Other"
	}
}
)";

// Each test gets a fresh dictionary manager and a temporary data root holding both dictionaries;
// the database itself is written by the test, through WriteDatabase.
class UIDataObjectForm : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    factories.screens.Register<BackgroundScreen>();
    root.Write("UI/00Common.tmd", CommonDictionary());
    root.Write("UI/Game.tmd", kGameDictionary);
    // The loader measures y from the other edge of the display, so this height enters the expected
    // positions: 448 - 100 = 348.
    device.displayModeInfo.height = 448;
    system.SetDevice(&device);
    system.SetVideoModeOffset(mlVector2D(0.0f, 4.0f));
  }
  void TearDown() override {
    // The screens go first, while the dictionaries are still there.
    system.DeleteAllScreens();
    dbDictionaryManager::Shutdown();
  }
  // The database with every `from` replaced.
  void WriteDatabase(const std::string& from = "", const std::string& to = "") {
    std::string text = kDatabase;
    // An empty `from` starts at npos and leaves the text alone. After a replacement the search
    // goes on behind the inserted text, so a `to` that contains `from` cannot make the loop run
    // for ever.
    for (std::size_t at = from.empty() ? std::string::npos : text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    root.Write("UI/Test.tdb", text);
  }
  tsTempDataRoot root;
  Factories factories;
  tsRecordingDevice device;
  // Declared after the factories and the device because it holds pointers to them: members are
  // destroyed in reverse order, so the system goes before what it points to.
  feSystem system{&factories.items, &factories.screens};
};

TEST_F(UIDataObjectForm, ScreensByAncestryThenItemsWithTheirFields) {
  WriteDatabase();
  ASSERT_TRUE(system.LoadBrindleDBFile("UI/Test.tdb", true));
  // The database has two screens named "Title", a GMScreenBG and a plain Screen, but one is kept.
  // The default focus tells which: "Row" comes from the first, "Other" would come from the second.
  ASSERT_EQ(system.GetScreens().size(), 1u);
  feScreen* title = system.GetScreen("Title");
  ASSERT_NE(dynamic_cast<BackgroundScreen*>(title), nullptr) << "GMScreenBG reaches Screen";
  EXPECT_EQ(title->GetDefaultFocusedItemName(), "Row") << "the first screen named Title keeps the name";
  EXPECT_EQ(title->GetMoveInSpeed(), 2.5f);
  EXPECT_EQ(title->GetDbObject(), nullptr) << "the data objects went with the database";

  // Render order is database order; the second "Row" is drawn while the name finds the first.
  ASSERT_EQ(title->GetRenderOrder().size(), 3u);
  // The casts follow the ObjectIds 1, 2 and 3 of the database, so moving an item there changes the
  // indices here.
  auto* hidden = dynamic_cast<feItemText*>(title->GetRenderOrder()[0]);
  auto* row = dynamic_cast<feItemActiveText*>(title->GetRenderOrder()[1]);
  auto* image = dynamic_cast<feItemImage*>(title->GetRenderOrder()[2]);
  ASSERT_TRUE(hidden && row && image);
  EXPECT_EQ(title->GetItem("Row"), row);
  EXPECT_EQ(image->GetX1(), 7.0f);
  EXPECT_EQ(*image->GetName(), "Row");

  EXPECT_EQ(hidden->GetFlags(), feItem::c_disabled) << "\"m_Flag\" 1 loads hidden and disabled";
  EXPECT_EQ(row->GetFlags(), feItem::c_visible | feItem::c_active) << "the dictionary's default, 0";
  EXPECT_EQ(hidden->GetY(), 348.0f) << "448 lines less \"m_Y\" 100";
  EXPECT_EQ(hidden->GetHorizontalAlignment(), feItemText::c_left);
  // "m_TextAlign.horizontal" is 1 for the hidden text and 2 for the row, which load as left and
  // right.
  EXPECT_EQ(row->GetHorizontalAlignment(), feItemText::c_right);
  // "m_Color" 65280 is 0x0000FF00, green with an alpha of 0. Loading raises the alpha to 0x80 and
  // keeps the colour. The row's record has no colour field and comes out opaque white.
  EXPECT_EQ(feItemText::PackedFromColour(hidden->GetColour()), 0x8000FF00u) << "at least half opaque";
  EXPECT_EQ(feItemText::PackedFromColour(row->GetColour()), 0xFFFFFFFFu);
  EXPECT_EQ(*hidden->GetTextLabel(), "KEY_TITLE");
  EXPECT_STREQ(row->ProcessInput(feInput_Select, 0), "%Next");
  // The record gives a select response only, so the other inputs have no answer.
  EXPECT_EQ(row->ProcessInput(feInput_Up, 0), nullptr);

  // Written back, y runs down from the top again, with the offset added.
  const std::string text = feTest::Write(system, false);
  EXPECT_NE(text.find("50 104 0 0 \"left\""), std::string::npos) << text;
  system.SetVideoModeOffset(mlVector2D(0.0f, 0.0f));
  EXPECT_NE(feTest::Write(system, false).find("50 100 0 0 \"left\""), std::string::npos);
  EXPECT_EQ(hidden->GetY(), 348.0f) << "writing leaves the item as it was";
}

TEST_F(UIDataObjectForm, AnUnreadableFileIsFalse) {
  EXPECT_FALSE(system.LoadBrindleDBFile("UI/Missing.tdb", true));
  EXPECT_TRUE(system.GetScreens().empty());
}

TEST_F(UIDataObjectForm, ItemsThatCannotBePlacedAreFatal) {
  // The third value makes the match unique: the active text has "Row", "Title", 2, while the image
  // has "Row", "Title", 7. So one item alone loses its screen.
  WriteDatabase("NotDefault \"Row\"\n\t\tNotDefault \"Title\"\n\t\tNotDefault 2",
                "NotDefault \"Row\"\n\t\tNotDefault \"Nowhere\"\n\t\tNotDefault 2");
  // The load runs in a child process, so its exit leaves this system untouched for the second
  // case. The (.|\n)* lets other output, line breaks included, stand between the two messages.
  EXPECT_EXIT(system.LoadBrindleDBFile("UI/Test.tdb", true), ::testing::ExitedWithCode(1),
              "item \"Row\" names no screen of the UI \\(\"Nowhere\"\\)(.|\n)*Generic fatal error");
  // A type of the dictionaries that no item class is registered under.
  WriteDatabase("~ItemImage", "~Cutout");
  EXPECT_EXIT(system.LoadBrindleDBFile("UI/Test.tdb", true), ::testing::ExitedWithCode(1),
              "item \"Row\" of type \"Cutout\", a type with no item factory(.|\n)*Generic fatal error");
}

}  // namespace
