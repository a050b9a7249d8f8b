// The information panel of a playable character: its name, a description, its mass and its figures in
// robot and vehicle form.
#pragma once
#include "game/ui/items/GM_ItemExtraInfo.h"

#include <string>

class gmItemExtraInfoHeliant : public gmItemExtraInfo {
 public:
  static constexpr char Type[] = "GMItemExtraInfoHeliant";
  static constexpr int c_lineCount = 9;
  static constexpr int c_heliantCount = 3;

  const char* GetType() const override { return Type; }
  // Fills the panel for character 0 to 2; another number keeps the panel's texts and fills the lines from
  // the bare suffix keys.
  virtual void SetInfoHeliant(unsigned short character);
  void Render() override;

  const std::string& GetLine(int line) const { return m_lines[line]; }

 private:
  std::string m_lines[c_lineCount];
};

using gmItemExtraInfoHeliantFactoryMethod = feFactoryMethod<gmItemExtraInfoHeliant, feItem>;
