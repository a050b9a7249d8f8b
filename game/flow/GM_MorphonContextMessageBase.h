// A context prompt a world object gives the player creature: the text (a format with two character
// conversions for the buttons' glyphs) and the input commands of the two buttons it names (-1 none).
// Least form: both set at construction; the world objects' messages replace it.
#pragma once
#include <string>

class gmMorphonContextMessageBase {
 public:
  gmMorphonContextMessageBase(std::string message, int button0, int button1)
      : m_message(std::move(message)), m_buttons{button0, button1} {}
  virtual ~gmMorphonContextMessageBase() = default;

  virtual const char* GetMessage() const { return m_message.c_str(); }
  // Button 0 or 1; -1 for any other.
  virtual int GetContextButton(int index) const { return index == 0 || index == 1 ? m_buttons[index] : -1; }

 private:
  std::string m_message;
  int m_buttons[2];
};
