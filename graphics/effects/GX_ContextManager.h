// The registry of particle context types: one record per registered type with a sample instance and its
// reflected variables (name, kind, byte offset, default and bounds), creation and deletion of contexts by
// type name (letter case ignored), and the variable tables effect data is written against.
#pragma once
#include "graphics/effects/GX_Context.h"
#include "graphics/effects/GX_ContextRegistration.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct gxxContextVariable {
  std::string name;
  int byteOffset;
  int size;
  const char* typeName;
  gxxContextMemberType memberType;
  std::vector<std::uint8_t> defaultValue;
  std::vector<std::uint8_t> low;
  std::vector<std::uint8_t> high;
};

struct gxxContextRecord {
  std::string name;
  gxxContext* sample = nullptr;  // owned; its member addresses define the byte offsets
  gxxContextCreator creator = nullptr;
  int typeIndex = 0;
  const char* typeName = nullptr;
  std::vector<std::unique_ptr<gxxContextVariable>> variables;
};

struct gxxCaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class gxxContextManager {
 public:
  // Builds the records of every registered type in registration order; the sample of each registers its
  // variables.
  gxxContextManager();
  virtual ~gxxContextManager();
  gxxContextManager(const gxxContextManager&) = delete;
  gxxContextManager& operator=(const gxxContextManager&) = delete;

  static gxxContextManager* GetInstance() { return s_instance; }

  // Called from a sample's DoRegisterMemberVariables only.
  static void RegisterContextVariable(const char* name, const void* address, int size, const char* typeName,
                                      const void* defaultValue, const void* low, const void* high,
                                      gxxContextMemberType kind);

  // Readers of the type list; a type index or variable index outside the tables is fatal.
  static int GetTypeCount();
  static const gxxContextRecord& GetRecord(int typeIndex);
  static int GetVariableCount(int typeIndex);
  static const std::string& GetVariableName(int typeIndex, int i);
  static gxxContextMemberType GetVariableType(int typeIndex, int i);
  static int GetVariableByteOffset(int typeIndex, int i);
  static const gxxContextVariable& GetVariable(int typeIndex, int i);

  // None for a name no type has, or for "gxxParticleContext_NULL".
  static gxxContextCreator GetContextCreator(const std::string& name);
  static gxxContext* CreateContext(const std::string& name);
  static void DeleteContext(gxxContext* context);

 private:
  static const gxxContextRecord* Find(const std::string& name);

  static gxxContextManager* s_instance;
  static std::map<std::string, gxxContextRecord*, gxxCaseInsensitiveLess> s_contextMap;
  static std::vector<gxxContextRecord*> s_contextVector;
  static gxxContextRecord* s_currentContextRecord;
};
