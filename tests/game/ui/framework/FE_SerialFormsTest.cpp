// The serialised form of UI data (".tui" text, ".bui" binary): version chains, responses, flag words,
// blocks whose names are held already, and what is fatal.
#include "tests/game/ui/framework/FE_TestUI.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using feTest::Factories;

// A text file from lines whose leading "|" marks stand for tabs.
std::string Text(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) {
    // Only bars at the start of a line become tabs, so "||{" gives two tabs and a brace, while a
    // bar further along would stay as it is.
    while (*line == '|') {
      out += '\t';
      ++line;
    }
    out += line;
    out += '\n';
  }
  return out;
}

// One screen "A" with the item blocks given.
std::string OneScreen(std::initializer_list<const char*> itemLines) {
  // The header gives the screen "T" as its default focused item, a move-in speed of 2 and a
  // move-out speed of 4.
  std::string out = Text({"~UISystem", "{", "|Version = 1", "|~Screen \"A\"", "|{", "||Version = 2", "||\"T\" 2 4"});
  out += Text(itemLines);
  out += Text({"|}", "}"});
  return out;
}

// The system is built from pointers to the factories, so they are declared first and destroyed
// after it. The shared log pointer is not set here, so log screens and items record nothing.
class UISerialForms : public ::testing::Test {
 protected:
  Factories factories;
  feSystem system{&factories.items, &factories.screens};
};

TEST_F(UISerialForms, VersionChainsAreCheckedFromTheTail) {
  struct Case {
    const char* chain;
    bool image;  // 1:1
    bool text;   // 1:2
  };
  // Each class takes its own number from the end of the chain and leaves the rest to its base. For
  // "5:1:2" the text takes 2, the base takes 1, and 5 is never looked at, which is why "x:1:2"
  // passes too. With "1" the image's own number matches, but nothing is left for the base.
  for (const Case& c : {Case{"1:1", true, false}, Case{"1:2", false, true}, Case{"5:1:2", false, true},
                        Case{"5:1:1", true, false}, Case{"1", false, false}, Case{"", false, false},
                        Case{"2:1", false, false}, Case{"0:1:2", false, true}, Case{"x:1:2", false, true}}) {
    SCOPED_TRACE(c.chain);
    std::string chain = c.chain;
    EXPECT_EQ(feItemImage().serialiseCheck(chain), c.image);
    // The chain is set afresh before each check because reading a version number cuts it off the
    // string, as the end of this test shows.
    chain = c.chain;
    EXPECT_EQ(feItemText().serialiseCheck(chain), c.text);
    chain = c.chain;
    EXPECT_EQ(feItemActiveText().serialiseCheck(chain), c.text);
  }
  struct Written {
    std::unique_ptr<feSerialSupport> object;
    const char* chain;
  };
  // The active text writes the same chain as the plain text, so it adds no version number of its
  // own.
  Written written[] = {{std::make_unique<feItemImage>(), "1:1"},  {std::make_unique<feItemText>(), "1:2"},
                       {std::make_unique<feItemActiveText>(), "1:2"}, {std::make_unique<feScreen>(), "2"},
                       {std::make_unique<feTest::LogItem>(), "1"}};
  for (const Written& w : written) {
    std::string chain;
    w.object->GetVersion(chain);
    EXPECT_EQ(chain, w.chain) << w.object->GetType();
  }
  std::string chain;
  system.GetVersion(chain);
  EXPECT_EQ(chain, "1");
  // The number after the last colon is returned and removed together with its colon. Without a
  // colon the whole string is the number, and an empty string gives 0.
  std::string cut = "12:7";
  EXPECT_EQ(getVersionNumberFromString(cut), 7);
  EXPECT_EQ(cut, "12");
  EXPECT_EQ(getVersionNumberFromString(cut), 12);
  EXPECT_EQ(cut, "");
  EXPECT_EQ(getVersionNumberFromString(cut), 0);
}

TEST_F(UISerialForms, AChainOfTheWrongVersionIsFatalNamingTheFault) {
  for (const char* chain : {"1", "1:1"}) {
    SCOPED_TRACE(chain);
    const std::string version = std::string("|||Version = ") + chain;
    const std::string file = OneScreen({"||~ItemText \"T\"", "||{", version.c_str(), "|||\"visible \"",
                                        "|||0 0 0 0 \"left\" 1 4294967295 \"KEY\" \"\"", "||}"});
    // The fatal exit happens in a child process, so this process's system stays empty and can be
    // used for the next chain and for the read at the end. The (.|\n)* in the pattern lets the two
    // messages stand on different lines.
    EXPECT_EXIT(feTest::Read(system, file, false), ::testing::ExitedWithCode(1),
                "\"ItemText\" block with version chain \"" + std::string(chain) +
                    "\" where \"1:2\" is expected(.|\n)*Generic fatal error");
  }
  const std::string tail = OneScreen({"||~ItemText \"T\"", "||{", "|||Version = 5:1:2", "|||\"visible \"",
                                      "|||0 0 0 0 \"left\" 1 4294967295 \"KEY\" \"\"", "||}"});
  feTest::Read(system, tail, false);
  EXPECT_NE(system.GetScreen("A")->GetItem("T"), nullptr) << "\"5:1:2\" passes";
}

TEST_F(UISerialForms, ABlockTypeWithoutFactoryIsFatal) {
  const std::string file =
      OneScreen({"||~ItemSlider \"S\"", "||{", "|||Version = 1", "|||\"visible \"", "||}"});
  // A type that no factory knows ends the read, whereas a block whose name is already held is
  // merely passed over.
  EXPECT_EXIT(feTest::Read(system, file, false), ::testing::ExitedWithCode(1),
              "item block \"S\" of type \"ItemSlider\", a type with no item factory(.|\n)*Generic fatal error");
  const std::string screen = Text({"~UISystem", "{", "|Version = 1", "|~Menu \"M\"", "|{", "||Version = 2",
                                   "||\"\" 0 0", "|}", "}"});
  EXPECT_EXIT(feTest::Read(system, screen, false), ::testing::ExitedWithCode(1),
              "screen block \"M\" of type \"Menu\", a type with no screen factory(.|\n)*Generic fatal error");
}

TEST_F(UISerialForms, FlagWordsAreMatchedAsSubstringsWithoutTheFlagRules) {
  struct Case {
    const char* words;
    int flags;
  };
  // The flag values are visible 1, active 2 and disabled 4, added up in whatever order the words
  // come. "inactive visible" gives 3 because "inactive" contains "active". The last case keeps
  // active and disabled together, just as read.
  for (const Case& c : {Case{"visible disabled", 5}, Case{"disabled visible", 5}, Case{"active", 2},
                        Case{"inactive visible", 3}, Case{"", 0}, Case{"active visible disabled ", 7}}) {
    SCOPED_TRACE(c.words);
    // Without this the name "A" would still be held, the new block would be skipped, and the flags
    // of the first case would be compared each time.
    system.DeleteAllScreens();
    const std::string words = std::string("|||\"") + c.words + "\"";
    feTest::Read(system,
                 OneScreen({"||~ItemImage \"I\"", "||{", "|||Version = 1:1", words.c_str(), "|||1 2 3 4 \"tex\" 0.5",
                            "||}"}),
                 false);
    EXPECT_EQ(system.GetScreen("A")->GetItem("I")->GetFlags(), c.flags);
  }
}

TEST_F(UISerialForms, HeldNamesAreSkippedWholeAndLaterBlocksRead) {
  // The second item "A" and the second screen "A" carry names already held. Item "T" and screen
  // "B" come after them to show that a skip ends exactly at the end of its block, with reading
  // picked up at the next one.
  const std::string file = Text({"~UISystem", "{", "|Version = 1", "|~Screen \"A\"", "|{", "||Version = 2",
                                 "||\"T\" 2 4", "||~ItemImage \"A\"", "||{", "|||Version = 1:1", "|||\"visible \"",
                                 "|||1 2 3 4 \"first\" 0", "||}", "||~ItemImage \"A\"", "||{",
                                 "|||Version = 1:1", "|||\"visible \"", "|||5 6 7 8 \"second\" 0", "||}",
                                 "||~ItemText \"T\"", "||{", "|||Version = 1:2", "|||\"active visible \"",
                                 "|||10 20 100 30 \"centred\" 2 4278190335 \"KEY\" \"fonts/Sample\"", "||}", "|}",
                                 "|~Screen \"A\"", "|{", "||Version = 2", "||\"Other\" 9 9", "|}", "|~Screen \"B\"",
                                 "|{", "||Version = 2", "||\"\" 0 0", "|}", "}"});
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    system.DeleteAllScreens();
    if (!binary) {
      feTest::Read(system, file, false);
    } else {
      // The same content, written in the binary form by the classes themselves.
      feSystem textual(&factories.items, &factories.screens);
      feTest::Read(textual, file, false);
      // textual has already passed over the repeated names, so the binary data holds each name
      // once and this round checks the values.
      feTest::Read(system, feTest::Write(textual, true), true);
    }
    ASSERT_EQ(system.GetScreens().size(), 2u);
    feScreen* a = system.GetScreen("A");
    EXPECT_EQ(a->GetDefaultFocusedItemName(), "T") << "the first screen A keeps the name";
    EXPECT_EQ(a->GetMoveInSpeed(), 2.0f);
    EXPECT_EQ(a->GetMoveOutSpeed(), 4.0f);
    ASSERT_EQ(a->GetRenderOrder().size(), 2u) << "the second item A was passed over";
    auto* image = dynamic_cast<feItemImage*>(a->GetItem("A"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureFile(), "first");
    // The third number of the image's line is the right edge itself, not a width: 1 2 3 4 gives an
    // X2 of 3, not 4.
    EXPECT_EQ(image->GetX2(), 3.0f);
    auto* text = dynamic_cast<feItemText*>(a->GetItem("T"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetHorizontalAlignment(), feItemText::c_centre) << "\"centred\" reads as centre";
    EXPECT_EQ(text->GetX(), 10.0f);
    EXPECT_EQ(text->GetY(), 20.0f) << "no device: y as stored";
    EXPECT_EQ(text->GetSize(), 2.0f);
    // 4278190335 is 0xFF0000FF. Packing the stored colour again has to give back the same 32 bits.
    EXPECT_EQ(feItemText::PackedFromColour(text->GetColour()), 4278190335u);
    EXPECT_EQ(*text->GetTextLabel(), "KEY");
    EXPECT_EQ(*text->GetText(), "KEY") << "a key the table lacks shows as itself";
    EXPECT_EQ(text->GetFontFile(), "fonts/Sample");
    EXPECT_EQ(text->GetFlags(), 3);
  }
}

TEST_F(UISerialForms, ResponsesRoundTripNullAsNull) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    char* none = nullptr;
    char* some = new char[4]{'$', 'B', 'x', 0};
    tsWritingSerialiser out(binary);
    // The null is written first and the string second. The reader takes them in the same order, so
    // a null that took up no space in the data would shift the second read.
    serialiseResponseString(out, &none);
    serialiseResponseString(out, &some);
    ts::SerialiserReader in(out.Bytes(), binary);
    char* first = new char[2]{'q', 0};  // reading replaces what was there
    char* second = nullptr;
    serialiseResponseString(*in, &first);
    serialiseResponseString(*in, &second);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, "$Bx");
    // A string that was read belongs to the caller and is an array. first came back null, so there
    // is nothing to release for it.
    delete[] second;
    delete[] some;
  }
}

TEST_F(UISerialForms, AWholeSystemRoundTripsInBothForms) {
  feScreen* screen = feTest::AddLogScreen(system, "Menu", {}, 1.5f, 0.25f);
  // The default focus is kept as a name, so it can be set before the item "Row" exists.
  screen->SetDefaultFocusedItemName("Row");
  auto* row = new feItemActiveText;
  // AddItem runs before Initialise because its result is passed on as the argument, so the item is
  // already on the screen when it is initialised.
  row->Initialise(screen, screen->AddItem("Row", row));
  row->SetPosition(30.0f, 40.0f);
  row->SetBox(200.0f, 20.0f);
  row->SetAlignment(feItemText::c_right, feItemText::c_top);
  row->SetColour(feItemText::ColourFromPacked(0x80FF8000u));
  row->SetFontFile("fonts/Sample");
  row->SetTextLabel("KEY_ROW");
  row->SetFlags(feItem::c_visible | feItem::c_disabled);
  system.SetVideoModeOffset(mlVector2D(8.0f, 16.0f));
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string bytes = feTest::Write(system, binary);
    feSystem copy(&factories.items, &factories.screens);
    // Writing adds the offset and reading takes it off again, so the copy needs the same offset
    // before it reads. Without it the row's x would come back as 38 instead of 30.
    copy.SetVideoModeOffset(mlVector2D(8.0f, 16.0f));
    feTest::Read(copy, bytes, binary);
    feScreen* read = copy.GetScreen("Menu");
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetType(), feTest::LogScreen::Type);
    auto* readRow = dynamic_cast<feItemActiveText*>(read->GetItem("Row"));
    ASSERT_NE(readRow, nullptr);
    EXPECT_EQ(readRow->GetX(), 30.0f);
    EXPECT_EQ(readRow->GetY(), 40.0f);
    EXPECT_EQ(readRow->GetHorizontalAlignment(), feItemText::c_right);
    EXPECT_EQ(feItemText::PackedFromColour(readRow->GetColour()), 0x80FF8000u);
    EXPECT_EQ(readRow->GetFlags(), 5);
    EXPECT_EQ(readRow->ProcessInput(feInput_Up, 0), nullptr);
    // Writing the copy again must give the same bytes, which also covers values not compared one
    // by one above, such as the font file and the speeds.
    EXPECT_EQ(feTest::Write(copy, binary), bytes);
  }
  // The file holds the coordinates with the offset added.
  const std::string text = feTest::Write(system, false);
  // 30 + 8 is 38 and 40 + 16 is 56. The box size of 200 by 20 is not shifted.
  EXPECT_NE(text.find("38 56 200 20 \"right\""), std::string::npos) << text;
}

}  // namespace
