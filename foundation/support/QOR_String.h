// The engine's string type: the standard string over the support library's character allocator, whose
// buffers come from the string manager.
#pragma once
#include <cstddef>
#include <string>

class qorStringManager;

void* qorStringManager_Allocate(unsigned size);
void qorStringManager_Deallocate(void* pointer);

template <typename T>
class qorCharAllocator {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using propagate_on_container_move_assignment = std::true_type;
  using is_always_equal = std::true_type;

  qorCharAllocator() noexcept = default;
  template <typename U>
  qorCharAllocator(const qorCharAllocator<U>&) noexcept {}

  T* allocate(size_type count, const void* /*hint*/ = nullptr) {
    return static_cast<T*>(qorStringManager_Allocate(static_cast<unsigned>(count * sizeof(T))));
  }
  void deallocate(T* pointer, size_type /*count*/) noexcept { qorStringManager_Deallocate(pointer); }
  size_type max_size() const noexcept { return 0xFFFFFFFFu / sizeof(T); }

  template <typename U>
  bool operator==(const qorCharAllocator<U>&) const noexcept {
    return true;
  }
};

using qorString = std::basic_string<char, std::char_traits<char>, qorCharAllocator<char>>;

// The one shared empty string that interfaces return when they have nothing.
extern const qorString qorEmptyString;
