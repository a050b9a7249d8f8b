/*
 * Checks a text's printf conversions against typed arguments before anything is printed. Parse
 * cuts the text into conversions, Format compares their number and kinds with the arguments, and
 * FormatOne then prints one argument at a time through its own short format. Format joins these
 * pieces with the plain text between them. Any mismatch returns the whole text unformatted, so no
 * partly filled text appears.
 */
#include "game/ui/system/GM_TextFormat.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "files/ST_StringTable.h"
#include "game/ui/system/GM_StringTable.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One conversion of a format: its text without length modifiers and the kind of argument it reads.
struct Conversion {
  // Offset of the "%"; end is one past the conversion letter, so the text between two conversions
  // runs from one's end to the next one's begin.
  std::size_t begin;
  std::size_t end;
  std::string conversion;
  gmTextFormat::Kind kind;
};

// The text's conversions in order; false when one is of a form that takes no checked argument ("*",
// "%n", "%p", an unknown letter, a "%" at the end).
bool Parse(const std::string& text, std::vector<Conversion>& out) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') continue;
    const std::size_t begin = at++;
    // "%%" takes no argument: both characters are passed over here, and Format later writes them
    // as one.
    if (at < text.size() && text[at] == '%') continue;
    std::string conversion = "%";
    while (at < text.size() && std::strchr("-+ #0", text[at]) != nullptr) conversion += text[at++];
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') conversion += text[at++];
    if (at < text.size() && text[at] == '.') {
      conversion += text[at++];
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') conversion += text[at++];
    }
    while (at < text.size() && std::strchr("hlLqjzt", text[at]) != nullptr) ++at;
    // The text ended inside a conversion, as in "50%" or "%5".
    if (at >= text.size()) return false;
    const char letter = text[at];
    gmTextFormat::Kind kind;
    if (std::strchr("diuxXoc", letter) != nullptr) {
      kind = gmTextFormat::Kind_Integer;
      // Integers are held as long long, so "%5d" and "%5ld" both become "%5lld". A "c" takes an
      // int and gets no modifier.
      if (letter != 'c') conversion += "ll";
    } else if (std::strchr("fFeEgGaA", letter) != nullptr) {
      kind = gmTextFormat::Kind_Real;
    } else if (letter == 's') {
      kind = gmTextFormat::Kind_String;
    } else {
      return false;
    }
    conversion += letter;
    out.push_back({begin, at + 1, conversion, kind});
  }
  return true;
}

std::string FormatOne(const Conversion& c, const gmTextFormat::Argument& a) {
  int size = 0;
  switch (c.kind) {
    case gmTextFormat::Kind_Integer:
      // Printing to a null buffer of size 0 writes nothing and returns the length needed.
      size = c.conversion.back() == 'c' ? std::snprintf(nullptr, 0, c.conversion.c_str(), static_cast<int>(a.integer))
                                  : std::snprintf(nullptr, 0, c.conversion.c_str(), a.integer);
      break;
    case gmTextFormat::Kind_Real:
      size = std::snprintf(nullptr, 0, c.conversion.c_str(), a.real);
      break;
    case gmTextFormat::Kind_String:
      size = std::snprintf(nullptr, 0, c.conversion.c_str(), a.string);
      break;
  }
  // An empty result and a printing error both give an empty string.
  if (size <= 0) return {};
  // The extra character holds the terminator and is cut off at the end: 7 through "%03lld" needs 3
  // characters, a buffer of 4, and gives "007".
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  switch (c.kind) {
    case gmTextFormat::Kind_Integer:
      if (c.conversion.back() == 'c')
        std::snprintf(out.data(), out.size(), c.conversion.c_str(), static_cast<int>(a.integer));
      else
        std::snprintf(out.data(), out.size(), c.conversion.c_str(), a.integer);
      break;
    case gmTextFormat::Kind_Real:
      std::snprintf(out.data(), out.size(), c.conversion.c_str(), a.real);
      break;
    case gmTextFormat::Kind_String:
      std::snprintf(out.data(), out.size(), c.conversion.c_str(), a.string);
      break;
  }
  out.resize(static_cast<std::size_t>(size));
  return out;
}

}  // namespace

std::string gmTextFormat::Format(const std::string& key, const std::string& text,
                                 std::initializer_list<Argument> arguments) {
  std::vector<Conversion> conversions;
  // The sizes must agree before the loop below, which indexes the arguments by conversion number.
  bool match = Parse(text, conversions) && conversions.size() == arguments.size();
  for (std::size_t i = 0; match && i < conversions.size(); ++i) {
    // Kinds must be equal, with no conversion between them: an int given to "%f" is a mismatch.
    match = conversions[i].kind == arguments.begin()[i].kind;
  }
  if (!match) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmTextFormat: the text of \"%s\" does not take the %d argument(s) given; shown unformatted\n", key.c_str(),
        static_cast<int>(arguments.size())));
    return text;
  }
  std::string out;
  std::size_t from = 0;
  for (std::size_t i = 0; i < conversions.size(); ++i) {
    // Copies the plain text before the conversion, writing "%%" once. With 50 and "x", "%d%% of
    // %s" becomes "50% of x".
    for (std::size_t at = from; at < conversions[i].begin; ++at) {
      out += text[at];
      if (text[at] == '%' && at + 1 < conversions[i].begin && text[at + 1] == '%') ++at;
    }
    out += FormatOne(conversions[i], arguments.begin()[i]);
    from = conversions[i].end;
  }
  // The text after the last conversion, or the whole text when there is none.
  for (std::size_t at = from; at < text.size(); ++at) {
    out += text[at];
    if (text[at] == '%' && at + 1 < text.size() && text[at + 1] == '%') ++at;
  }
  return out;
}

// A missing key is translated to itself, so a key without conversions, given arguments, is shown
// as the key and reported as a mismatch.
std::string gmTextFormat::FormatKey(const std::string& key, std::initializer_list<Argument> arguments) {
  return Format(key, gmStringTable::Translate(key), arguments);
}
