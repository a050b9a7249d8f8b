/*
 * Converts a field's editing hint between its members and one line of text, and translates flag
 * masks to and from names. ParseHint does both directions: writing appends keyword, limits and
 * bracketed names in turn, and reading searches the text for each part independently. The names
 * are numbered from 0 in text order, and GetFlagValue and GetFlagName rely on that numbering to
 * agree with each other.
 */
#include "files/data/DB_Hint.h"

#include "foundation/support/QOR_FatalError.h"

#include <cstdio>
#include <cstdlib>

const qorString dbHint::s_radiusName = "Radius";
const qorString dbHint::s_sliderName = "Slider";
const qorString dbHint::s_rangeName = "Range";
const qorString dbHint::s_uneditableName = "Uneditable";

namespace dbHintText {

double ToNumber(const qorString& text, std::size_t from, std::size_t to) {
  // An empty or reversed span becomes an empty string, which atof turns into 0.
  qorString number = text.substr(from, to > from ? to - from : 0);
  return std::atof(number.c_str());
}

void AppendLimit(qorString& text, float limit) {
  // The longest finite float in this format takes 47 characters with its sign, so 64 leave room
  // for the terminator.
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(limit));
  text += buffer;
}

}  // namespace dbHintText

dbHint::dbHint()
    : m_slider(false), m_radius(false), m_range(false), m_uneditable(false), m_lowerLimit(0.0f), m_upperLimit(0.0f) {}

void dbHint::ParseHint(qorString& text, bool reading) {
  // A radius hint with a slider from 0 to 1 and two names is written as "Radius
  // Slider(0.000000,1.000000) [A,B]".
  if (!reading) {
    if (m_radius) {
      text += s_radiusName;
    }
    if (m_uneditable) {
      // Added even when the text is empty; the reader searches for the keyword, so a leading space
      // does no harm.
      text += ' ';
      text += s_uneditableName;
    }
    if (m_range) {
      if (!text.empty()) {
        text += ' ';
      }
      text += m_slider ? s_sliderName : s_rangeName;
      text += '(';
      dbHintText::AppendLimit(text, m_lowerLimit);
      text += ',';
      dbHintText::AppendLimit(text, m_upperLimit);
      text += ')';
    }
    if (!m_names.empty()) {
      if (!text.empty()) {
        text += ' ';
      }
      text += '[';
      bool first = true;
      // Only the order of the names is written, not their keys: names at keys 0 and 2 are read
      // back at 0 and 1.
      for (const auto& [key, name] : m_names) {
        if (!first) {
          text += ',';
        }
        text += name;
        first = false;
      }
      text += ']';
    }
    return;
  }

  if (text.find(s_radiusName) != qorString::npos) {
    m_radius = true;
  }
  if (text.find(s_uneditableName) != qorString::npos) {
    m_uneditable = true;
  }

  // The limits begin after the keyword's opening bracket.
  std::size_t limits = qorString::npos;
  // A slider is a range with another control, so its keyword sets both flags, and the writer picks
  // the keyword by m_slider.
  std::size_t keyword = text.find(s_sliderName);
  if (keyword != qorString::npos) {
    m_slider = true;
    m_range = true;
    // The extra 1 skips the opening bracket. In "Range(1,5)" the limits start at 6, the comma is
    // at 7 and the closing bracket at 9, giving 1 and 5.
    limits = keyword + s_sliderName.size() + 1;
  } else if ((keyword = text.find(s_rangeName)) != qorString::npos) {
    m_range = true;
    limits = keyword + s_rangeName.size() + 1;
  }
  if (limits != qorString::npos) {
    std::size_t close = text.find(')', limits);
    if (close == qorString::npos) {
      qorFatalBadData(("hint \"" + text + "\"").c_str(), static_cast<long>(limits), "limits without \")\"");
    }
    std::size_t comma = text.find(',', limits);
    // A comma behind the closing bracket belongs to the names, as in "Range(2) [A,B]".
    if (comma == qorString::npos || comma > close) {
      // A single number: the lower limit, no upper one.
      m_lowerLimit = static_cast<float>(dbHintText::ToNumber(text, limits, close));
      m_upperLimit = 0.0f;
    } else {
      m_lowerLimit = static_cast<float>(dbHintText::ToNumber(text, limits, comma));
      m_upperLimit = static_cast<float>(dbHintText::ToNumber(text, comma + 1, close));
    }
  }

  std::size_t open = text.find('[');
  if (open == qorString::npos) {
    return;
  }
  std::size_t close = text.find(']', open + 1);
  if (close == qorString::npos) {
    qorFatalBadData(("hint \"" + text + "\"").c_str(), static_cast<long>(open), "names without \"]\"");
  }
  // Numbering starts at 0 on each read, so names already held are overwritten from the front and
  // any at higher keys stay.
  std::uint64_t key = 0;
  std::size_t position = open + 1;
  for (;;) {
    if (position > close) {
      return;
    }
    std::size_t comma = text.find(',', position);
    if (comma == qorString::npos) {
      break;
    }
    m_names[key++] = text.substr(position, comma - position);
    position = comma + 1;
  }
  // The last name has no comma after it and runs up to the closing bracket. For "[A,B,C]" the loop
  // stores A and B at keys 0 and 1, and this line stores C at 2.
  m_names[key] = text.substr(position, close - position);
}

bool dbHint::GetFlagValue(const qorString& names, unsigned int& value) const {
  // Cleared first, so the caller's value is overwritten even when the result is false.
  value = 0;
  if (names.empty()) {
    return true;
  }
  bool matched = false;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = names.find(',', start);
    std::size_t end = comma == qorString::npos ? names.size() : comma;
    // Only the first 32 names have a bit in the mask.
    unsigned int bit = 1;
    int index = 0;
    // The bit follows the name's place in the map, so "B,C" among A, B, C gives 2 | 4 = 6. A piece
    // that matches no name adds no bit and is otherwise ignored.
    for (auto it = m_names.begin(); it != m_names.end() && index < 32; ++it, ++index, bit <<= 1) {
      if (it->second.size() == end - start && it->second.compare(0, end - start, names, start, end - start) == 0) {
        value |= bit;
        matched = true;
        break;
      }
    }
    if (comma == qorString::npos) {
      break;
    }
    start = comma + 1;
  }
  return matched;
}

bool dbHint::GetFlagName(unsigned long value, qorString& names) const {
  names.clear();
  // Each set bit overwrites the result, so the highest one decides. With names only for bits 0 and
  // 1, mask 5 collects the first name but returns false; mask 0 returns true with an empty list.
  bool result = value == 0;
  std::uint64_t key = 0;
  while (value != 0) {
    if (value & 1) {
      auto it = m_names.find(key);
      if (it != m_names.end()) {
        if (!names.empty()) {
          names += ',';
        }
        names += it->second;
        result = true;
      } else {
        result = false;
      }
    }
    ++key;
    value >>= 1;
  }
  return result;
}

dbHint* dbHint::Clone() const {
  dbHint* copy = new dbHint;
  copy->m_slider = m_slider;
  copy->m_radius = m_radius;
  copy->m_range = m_range;
  copy->m_uneditable = m_uneditable;
  copy->m_lowerLimit = m_lowerLimit;
  copy->m_upperLimit = m_upperLimit;
  std::uint64_t key = 0;
  for (const auto& entry : m_names) {
    copy->m_names[key++] = entry.second;
  }
  return copy;
}
