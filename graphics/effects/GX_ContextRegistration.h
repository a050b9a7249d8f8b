// The static registration of particle context types: each Maker's static object appends its class's name
// and creator to one list, in definition order, before main; the context manager builds its records from it.
#pragma once

class gxxContext;

using gxxContextCreator = gxxContext* (*)();

struct gxxContextRegisterRecord {
  const char* name;  // the class name it registers under
  gxxContextCreator creator;
};

class gxxContextRegistration {
 public:
  // Records the type and counts itself; only records (nothing that needs the heap started).
  gxxContextRegistration(const char* name, gxxContextCreator creator);
  ~gxxContextRegistration();
  gxxContextRegistration(const gxxContextRegistration&) = delete;
  gxxContextRegistration& operator=(const gxxContextRegistration&) = delete;

  static int GetInstanceCount();
  static int GetRecordCount();
  static const gxxContextRegisterRecord& GetRecord(int index);
};

// Declares `<Class>Maker`: its registration, its type index and the creator that stamps it. Expanded in
// the one source file that lists the registrations in their order.
#define GXX_CONTEXT_MAKER(Class)                                                          \
  class Class##Maker {                                                                    \
   public:                                                                                \
    static gxxContext* CreateInstance() {                                                 \
      Class* context = new Class();                                                       \
      context->SetTypeIndex(s_contextRecordID);                                           \
      return context;                                                                     \
    }                                                                                     \
    static const int s_contextRecordID;                                                   \
    static const gxxContextRegistration s_registration;                                   \
  };                                                                                      \
  const int Class##Maker::s_contextRecordID = gxxContextRegistration::GetInstanceCount(); \
  const gxxContextRegistration Class##Maker::s_registration(#Class, &Class##Maker::CreateInstance)
