// A button prompt offered to the player creature by what stands near it (a door, a switch, a gate): its text
// (a format with two character conversions for the buttons' glyphs), its priority among the offers, its two
// buttons (−1 none) and what pressing one does. The world objects' messages derive from it; the base keeps
// what it was made with and does nothing when pressed.
#pragma once
#include <string>
#include <utility>

class gmMorphonCreature;

class gmMorphonContextMessageBase {
 public:
  gmMorphonContextMessageBase() = default;
  gmMorphonContextMessageBase(std::string message, int button0, int button1, int priority = 0)
      : m_message(std::move(message)), m_buttons{button0, button1}, m_priority(priority) {}
  virtual ~gmMorphonContextMessageBase() = default;

  virtual const char* GetMessage() const { return m_message.c_str(); }
  virtual int GetMessagePriority() const { return m_priority; }
  // Button 0 or 1; -1 for any other.
  virtual int GetContextButton(int index) const { return index == 0 || index == 1 ? m_buttons[index] : -1; }
  virtual void ContextButtonPressed(gmMorphonCreature*) {}

 private:
  std::string m_message;
  int m_buttons[2] = {-1, -1};
  int m_priority = 0;
};
