// Global allocation operators of the game program: every form goes to the memory manager's hooks, so the
// current pool set decides where a block comes from.
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"

#include <cstddef>
#include <new>

namespace shGlobalOperatorsImpl {

// The memory manager stops the program when memory runs out; a null can only come back while its
// ignore switch is set, and a throwing operator new must not return one.
void* NeverNull(void* block) {
  if (block == nullptr) qorFatalErrorMinimal();
  return block;
}

}  // namespace shGlobalOperatorsImpl

void* operator new(std::size_t size) {
  return shGlobalOperatorsImpl::NeverNull(qorInternal_OperatorNew(size));
}
void* operator new[](std::size_t size) {
  return shGlobalOperatorsImpl::NeverNull(qorInternal_OperatorNew(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return qorInternal_OperatorNew(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return qorInternal_OperatorNew(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return shGlobalOperatorsImpl::NeverNull(qorInternal_OperatorNewAligned(size, static_cast<std::size_t>(alignment)));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return shGlobalOperatorsImpl::NeverNull(qorInternal_OperatorNewAligned(size, static_cast<std::size_t>(alignment)));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return qorInternal_OperatorNewAligned(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return qorInternal_OperatorNewAligned(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer) noexcept {
  qorInternal_OperatorDelete(pointer);
}
void operator delete[](void* pointer) noexcept {
  qorInternal_OperatorDelete(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  qorInternal_OperatorDelete(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  qorInternal_OperatorDelete(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  qorInternal_OperatorDelete(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  qorInternal_OperatorDelete(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
  qorInternal_OperatorDeleteAligned(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
  qorInternal_OperatorDeleteAligned(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
  qorInternal_OperatorDeleteAligned(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
  qorInternal_OperatorDeleteAligned(pointer);
}
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
  qorInternal_OperatorDeleteAligned(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
  qorInternal_OperatorDeleteAligned(pointer);
}
