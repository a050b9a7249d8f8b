/*
 * Shares name strings through two parallel arrays of the animation manager, one of strings and one
 * of their reference counts. SetString takes a reference and RemoveString gives it back; copying,
 * assigning and destroying go through these two.
 */
#include "animation/AN_NodeName.h"

#include "animation/AN_AnimationManager.h"

anNodeName::anNodeName(const anNodeName& other) {
  if (other.m_string) SetString(*other.m_string);
}

anNodeName& anNodeName::operator=(const anNodeName& other) {
  if (this != &other) {
    if (other.m_string) {
      SetString(*other.m_string);
    } else if (m_string) {
      RemoveString(m_string);
      m_string = nullptr;
    }
  }
  return *this;
}

anNodeName::~anNodeName() {
  if (m_string) RemoveString(m_string);
}

const qorString& anNodeName::GetString() const {
  return m_string ? *m_string : qorEmptyString;
}

void anNodeName::SetString(const qorString& text) {
  // Equal text must not count again, since this object already holds its one reference.
  if (m_string && *m_string == text) return;
  if (m_string) {
    RemoveString(m_string);
    m_string = nullptr;
  }
  std::vector<qorString*>& names = anAnimationManager::s_nodeNameArray;
  std::vector<int>& counts = anAnimationManager::s_nodeNameRefCountArray;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (*names[i] == text) {
      ++counts[i];
      m_string = names[i];
      return;
    }
  }
  if (text.empty()) return;
  names.push_back(new qorString(text));
  counts.push_back(1);
  m_string = names.back();
}

void anNodeName::RemoveString(const qorString* string) {
  std::vector<qorString*>& names = anAnimationManager::s_nodeNameArray;
  std::vector<int>& counts = anAnimationManager::s_nodeNameRefCountArray;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != string) continue;
    if (--counts[i] == 0) {
      delete names[i];
      // The last entry fills the gap in both arrays, which keeps string and count at the same
      // index: removing A from A, B, C leaves C, B.
      names[i] = names.back();
      counts[i] = counts.back();
      names.pop_back();
      counts.pop_back();
    }
    return;
  }
}
