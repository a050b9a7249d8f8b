/*
 * Runs one sequence of stream calls for both reading and writing, with locals that are filled
 * beforehand when writing and filled by the stream when reading. Serialise frames the block and
 * checks the version chain before the class's serialiseData touches its fields. The chain helpers
 * work from the end of the string, so classes check in the reverse of the order in which they
 * append.
 */
#include "game/ui/framework/FE_SerialSupport.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"

#include <cstdlib>
#include <cstring>

void feSerialSupport::Serialise(pkSerialiser& s) {
  const std::string* name = GetName();
  qorString instance(name != nullptr ? name->c_str() : "");
  s.BeginBlock(GetType(), &instance);
  s.TextFormatting("Version = ");
  std::string chain;
  qorString word;
  if (!s.Input()) {
    GetVersion(chain);
    word = chain.c_str();
  }
  s.Word(word);
  s.TextNewLine();
  if (!s.Good()) feFatalBadData(s, std::string("bad stream in the version line of a \"") + GetType() + "\" block");
  chain = word.c_str();
  // The check cuts numbers off its argument, so it gets a copy and the whole chain stays for the
  // message.
  std::string rest = chain;
  if (!serialiseCheck(rest)) {
    std::string expected;
    GetVersion(expected);
    feFatalBadData(s, "\"" + std::string(GetType()) + "\" block with version chain \"" + chain + "\" where \"" +
                          expected + "\" is expected");
  }
  serialiseData(s);
  s.EndBlock("");
  if (!s.Good()) feFatalBadData(s, std::string("bad stream in a \"") + GetType() + "\" block");
}

const std::string* feSerialSupport::GetName() const {
  static const std::string empty;
  return &empty;
}

void serialiseResponseString(pkSerialiser& s, char** response) {
  qorString text;
  if (!s.Input()) {
    if (*response != nullptr) text = *response;
    s.StringData(text);
    return;
  }
  s.StringData(text);
  // The old response must be null or come from new[], as this frees it.
  delete[] *response;
  *response = nullptr;
  if (text.empty()) return;
  *response = new char[text.size() + 1];
  // Copies the terminating zero as well.
  std::memcpy(*response, text.c_str(), text.size() + 1);
}

namespace {

// As atoi reads it, without its overflow: out-of-range numbers saturate.
int Number(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  return value > 0x7FFFFFFFL ? 0x7FFFFFFF : value < -0x7FFFFFFFL ? -0x7FFFFFFF : static_cast<int>(value);
}

}  // namespace

void addVersionNumberToString(std::string& chain, int version) {
  if (!chain.empty()) chain += ':';
  chain += std::to_string(version);
}

int getVersionNumberFromString(std::string& chain) {
  // For "3:2" the first call returns 2 and leaves "3"; the next returns 3 and leaves the chain
  // empty.
  const std::size_t colon = chain.rfind(':');
  if (colon == std::string::npos) {
    const int version = Number(chain.c_str());
    chain.clear();
    return version;
  }
  const int version = Number(chain.c_str() + colon + 1);
  chain.resize(colon);
  return version;
}

bool serialiseCheckTest(std::string& chain, int expected) {
  return getVersionNumberFromString(chain) == expected;
}

void feFatalBadData(pkSerialiser& s, const std::string& fault) {
  qorFatalBadData(s.FileName().c_str(), s.Tell(), fault.c_str());
}

void feReadNewBlocks(pkSerialiser& s, const std::function<bool(const std::string& name)>& held,
                     const std::function<void(const std::string& type, const std::string& name)>& read) {
  // A stream gone bad just ends the loop; the enclosing Serialise makes it fatal after EndBlock.
  while (s.Good() && !s.BlockEnded()) {
    qorString type;
    qorString instance;
    s.PeekBlockInfo(type, instance);
    // After a failed peek the type and name mean nothing, so neither callback may see them.
    if (!s.Good()) break;
    const std::string name(instance.c_str());
    if (held(name)) {
      s.SkipBlock();
      continue;
    }
    // Peeking leaves the block in place, so `read` must consume all of it or the loop meets the
    // same block again.
    read(type.c_str(), name);
  }
}
