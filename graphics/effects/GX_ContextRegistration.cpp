#include "graphics/effects/GX_ContextRegistration.h"

#include <vector>

namespace {

int s_instanceCount = 0;

// Function-local, so registrations in any static-initialisation order find it made; it takes the C
// library's memory, which static objects may use before the heap starts.
std::vector<gxxContextRegisterRecord>*& List() {
  static std::vector<gxxContextRegisterRecord>* list = nullptr;
  return list;
}

}  // namespace

gxxContextRegistration::gxxContextRegistration(const char* name, gxxContextCreator creator) {
  if (s_instanceCount == 0 || List() == nullptr) {
    List() = new std::vector<gxxContextRegisterRecord>();
    List()->reserve(32);
  }
  List()->push_back({name, creator});
  ++s_instanceCount;
}

gxxContextRegistration::~gxxContextRegistration() {
  if (--s_instanceCount == 0) {
    delete List();
    List() = nullptr;
  }
}

int gxxContextRegistration::GetInstanceCount() {
  return s_instanceCount;
}

int gxxContextRegistration::GetRecordCount() {
  return List() ? static_cast<int>(List()->size()) : 0;
}

const gxxContextRegisterRecord& gxxContextRegistration::GetRecord(int index) {
  return (*List())[static_cast<std::size_t>(index)];
}
