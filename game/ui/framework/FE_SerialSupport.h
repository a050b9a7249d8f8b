// The common base of the UI's items, screens and systems: writes and reads an object's block in the UI data's
// serialised form, with a version chain (the class version numbers joined by ":", base class first) that
// rejects data written by another version of the class.
#pragma once
#include <functional>
#include <string>

class dbObject;
class pkSerialiser;

class feSerialSupport {
 public:
  feSerialSupport() = default;
  virtual ~feSerialSupport() = default;
  feSerialSupport(const feSerialSupport&) = delete;
  feSerialSupport& operator=(const feSerialSupport&) = delete;

  // The object's block: type string, instance name, the "Version = " line and the class's fields. A chain
  // that does not match the class, or a stream gone bad, is fatal.
  virtual void Serialise(pkSerialiser& s);
  // The object's name (a static empty string by default); null when it has none yet.
  virtual const std::string* GetName() const;
  virtual const char* GetType() const = 0;
  // Appends the class's version chain to `chain`.
  virtual void GetVersion(std::string& chain) const = 0;
  virtual dbObject* GetDbObject() const { return nullptr; }
  // Reads the object's fields from its data object.
  virtual void BrindleToMirelle() {}
  // Takes the class's numbers off the end of `chain`, base class last; false when one differs.
  virtual bool serialiseCheck(std::string& chain) const = 0;
  virtual void serialiseData(pkSerialiser& s) = 0;
};

// A navigation response: reading gives null for an empty string, else a new array holding a copy; writing
// puts out the response, or the empty string for null.
void serialiseResponseString(pkSerialiser& s, char** response);
// Appends the number, with ":" in front when the chain is not empty.
void addVersionNumberToString(std::string& chain, int version);
// The number after the last ":" (the whole chain without one), which is cut off; 0 for an empty chain.
int getVersionNumberFromString(std::string& chain);
// Takes the last number off the chain and compares it with the one expected.
bool serialiseCheckTest(std::string& chain, int expected);
// Stops on bad UI data: one debug line naming the file, the offset and the fault, then the fatal report.
[[noreturn]] void feFatalBadData(pkSerialiser& s, const std::string& fault);
// Reads the blocks up to the end of the enclosing one: a block named as one already held (`held`) is
// skipped, any other handed to `read` with its type and name, which reads it.
void feReadNewBlocks(pkSerialiser& s, const std::function<bool(const std::string& name)>& held,
                     const std::function<void(const std::string& type, const std::string& name)>& read);
