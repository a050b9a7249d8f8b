// A record of the calls the game makes into services that are not built yet, and of the phases of its
// start-up and shutdown: off unless a test lends a list to write to.
#pragma once
#include <string>
#include <vector>

class gmCallRecord {
 public:
  // Null stops the record.
  static void SetRecord(std::vector<std::string>* record) { s_record = record; }
  static bool IsRecording() { return s_record != nullptr; }
  static void Note(const std::string& call) {
    if (s_record != nullptr) s_record->push_back(call);
  }

 private:
  static std::vector<std::string>* s_record;
};
