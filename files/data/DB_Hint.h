// How the authoring tools edit one dictionary field (radius, range or slider, not at all) and the names of
// an enumeration's values or a flag set's bits, kept in the text form of a dictionary line.
#pragma once
#include "foundation/support/QOR_String.h"

#include <cstdint>
#include <map>

class dbHint {
 public:
  dbHint();

  // Reading sets fields from the text (flags are only ever set); writing appends the text form to it.
  void ParseHint(qorString& text, bool reading);

  // The bit mask of a comma-separated list of names; false when no piece names a flag.
  bool GetFlagValue(const qorString& names, unsigned int& value) const;
  // The comma-separated names of a mask's bits; false when the highest set bit has no name.
  bool GetFlagName(unsigned long value, qorString& names) const;

  // A copy with the names renumbered 0, 1, 2 ... in key order.
  dbHint* Clone() const;

  bool m_slider;
  bool m_radius;
  bool m_range;
  bool m_uneditable;
  float m_lowerLimit;
  float m_upperLimit;
  // Key: the name's index as written; an enumeration's value or a flag set's bit number.
  std::map<std::uint64_t, qorString> m_names;

  static const qorString s_radiusName;
  static const qorString s_sliderName;
  static const qorString s_rangeName;
  static const qorString s_uneditableName;
};
