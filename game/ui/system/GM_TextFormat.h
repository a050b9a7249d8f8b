// Formats a translated text of the string table with arguments, but only when the text's conversions match
// the arguments in number and kind; otherwise the text is shown as it stands and a debug line names the key.
// A translation can thus never read an argument that was not given.
#pragma once
#include <initializer_list>
#include <string>

class gmTextFormat {
 public:
  enum Kind { Kind_Integer, Kind_Real, Kind_String };
  struct Argument {
    Argument(int value) : kind(Kind_Integer), integer(value) {}
    Argument(long long value) : kind(Kind_Integer), integer(value) {}
    Argument(double value) : kind(Kind_Real), real(value) {}
    Argument(const char* value) : kind(Kind_String), string(value != nullptr ? value : "") {}
    Argument(const std::string& value) : kind(Kind_String), string(value.c_str()) {}
    Kind kind;
    long long integer = 0;
    double real = 0.0;
    const char* string = "";
  };

  // `text` with its conversions filled from `arguments`; `text` unchanged when they do not match.
  static std::string Format(const std::string& key, const std::string& text, std::initializer_list<Argument> arguments);
  // The key's text in the default string table, formatted as above.
  static std::string FormatKey(const std::string& key, std::initializer_list<Argument> arguments);
};
