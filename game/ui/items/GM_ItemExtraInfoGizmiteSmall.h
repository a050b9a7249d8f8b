// A half-screen companion-robot panel without a title tab, for two robots side by side: the left one
// slides in from the left edge, the right one from the right edge, and they meet at the centre line.
#pragma once
#include "game/ui/items/GM_ItemExtraInfo.h"

#include <string>

class gmItemExtraInfoGizmiteSmall : public gmItemExtraInfo {
 public:
  static constexpr char Type[] = "GMItemExtraInfoGizmiteSmall";
  enum Placement { Placement_Left = 0, Placement_Right = 1 };
  static constexpr float c_smallTitleScale = 0.53f;
  static constexpr float c_smallBoxHeight = 190.0f;

  const char* GetType() const override { return Type; }
  // The base's texts for the robot, the long description alone, and the half of the screen.
  virtual void SetTheInfo(const std::string& name, int icon, int team, bool flag, std::uint64_t gizmite, bool left);
  void Render() override;

  int GetPlacement() const { return m_placement; }

 private:
  int m_placement = Placement_Left;
};

using gmItemExtraInfoGizmiteSmallFactoryMethod = feFactoryMethod<gmItemExtraInfoGizmiteSmall, feItem>;
