// Translated texts are formatted only when their conversions take the arguments given.
#include "game/ui/system/GM_TextFormat.h"

#include <gtest/gtest.h>

namespace {

// A text is filled as a whole or returned untouched. "%%" shrinks to "%" only in a text that is
// filled: "100%%" after a matching %i becomes "100%", while "Port %%d" takes no argument, does not
// match the one given, and keeps both signs.
TEST(TextFormat, MatchingConversionsAreFilledAndOthersLeaveTheTextAsItStands) {
  struct Case {
    const char* text;
    std::string expected;
  };
  // Every case is given the one integer 1, as the controller message is.
  const Case cases[] = {
      {"Insert a controller in port %d", "Insert a controller in port 1"},
      {"Manette manquante (port %i) : 100%%", "Manette manquante (port 1) : 100%"},
      {"Port %02d", "Port 01"},
      {"Port %ld", "Port 1"},
      {"No conversion", "No conversion"},
      {"Port %d of %d", "Port %d of %d"},
      {"Port %s", "Port %s"},
      {"Port %f", "Port %f"},
      {"Port %n", "Port %n"},
      {"Port %*d", "Port %*d"},
      {"Port %", "Port %"},
      {"Port %%d", "Port %%d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(gmTextFormat::Format("KEY_CONTROLLER_MISSING", c.text, {1}), c.expected);
  }
}

TEST(TextFormat, KindsAndCountsMustAgree) {
  EXPECT_EQ(gmTextFormat::Format("K", "%s has %d of %.1f", {"Brisko", 3, 2.5}), "Brisko has 3 of 2.5");
  // The count agrees but the kinds are swapped, so neither conversion is filled.
  EXPECT_EQ(gmTextFormat::Format("K", "%s has %d", {3, "Brisko"}), "%s has %d");
  EXPECT_EQ(gmTextFormat::Format("K", "%s", {}), "%s");
  EXPECT_EQ(gmTextFormat::Format("K", "plain", {}), "plain");
  // An integer also satisfies %c: 65 comes out as "A".
  EXPECT_EQ(gmTextFormat::Format("K", "%c!", {65}), "A!");
}

TEST(TextFormat, AKeyTheTableLacksFormatsItself) {
  // The missing key comes back as its own text, and its %d then takes the 7.
  EXPECT_EQ(gmTextFormat::FormatKey("KEY_NOT_IN_ANY_TABLE_%d", {7}), "KEY_NOT_IN_ANY_TABLE_7");
  EXPECT_EQ(gmTextFormat::FormatKey("", {7}), "");
}

}  // namespace
