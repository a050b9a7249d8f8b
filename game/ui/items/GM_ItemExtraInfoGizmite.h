// The information panel of a companion robot: name, short and long description, its ability icon on a
// ring in its team colour, and six labelled value rows. No field of the companion robot's record feeds the
// rows yet: each row's format is applied to zero.
#pragma once
#include "game/ui/items/GM_ItemExtraInfo.h"

#include <string>

class gmItemExtraInfoGizmite : public gmItemExtraInfo {
 public:
  static constexpr char Type[] = "GMItemExtraInfoGizmite";
  static constexpr int c_rowCount = 6;
  static const char* const c_labelKeys[c_rowCount];
  static const char* const c_valueFormats[c_rowCount];

  const char* GetType() const override { return Type; }
  // The base's texts, then the labels and the values with their widths.
  void SetInfo(const std::string& name, int icon, int team, bool flag, std::uint64_t gizmite) override;
  void Render() override;

  const std::string& GetLabel(int row) const { return m_labels[row]; }
  const std::string& GetValue(int row) const { return m_values[row]; }
  float GetValueWidth(int row) const { return m_valueWidths[row]; }

 private:
  std::string m_labels[c_rowCount];
  std::string m_values[c_rowCount];
  float m_valueWidths[c_rowCount] = {};
};

using gmItemExtraInfoGizmiteFactoryMethod = feFactoryMethod<gmItemExtraInfoGizmite, feItem>;
