// Removal of one pointer from an unordered list: the last element takes the removed one's place, so nothing
// after it shifts.
#pragma once
#include <vector>

// False when the pointer is not in the list.
template <class T>
bool anEraseFromVector(std::vector<T*>& list, const T* item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == item) {
      list[i] = list.back();
      list.pop_back();
      return true;
    }
  }
  return false;
}
