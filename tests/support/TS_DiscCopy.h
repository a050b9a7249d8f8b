// A copy of the built sample disc's GMD/ folder below a test's folder, with some of the disc's text files
// changed: each change replaces one text in a file of data/ (the first place it stands), and the changed
// files go into the copy's archive in place of the built ones (a changed text database in place of its
// binary form too). The game reads the copy with
// `--data-root FOLDER --host-files`. Header-only.
#pragma once
#include "tests/support/TS_SampleDataFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

struct tsDiscChange {
  std::string path;  // below data/, as it stands in the archive
  std::string from;
  std::string to;
};

// The changes that leave the sample level's creatures IDS out of a disc copy: each one's "Generate" (the
// first "NotDefault true" of its record in Levels/Sample/creature.tdb) turned off. An id without such a record
// gives a change that cannot be made, so the copy reports it.
inline std::vector<tsDiscChange> tsSampleCreaturesLeftOut(const std::vector<int>& ids) {
  const std::string path = "Levels/Sample/creature.tdb";
  const std::string text = ts::SampleDataFile(path);
  std::vector<tsDiscChange> changes;
  for (const int id : ids) {
    const std::string head = "ObjectId:       " + std::to_string(id) + "\n";
    const std::size_t start = text.find(head);
    const std::string on = "\t\tNotDefault true\n";
    const std::size_t flag = start == std::string::npos ? std::string::npos : text.find(on, start);
    if (flag == std::string::npos) {
      changes.push_back({path, head + "(no generate flag)", ""});
      continue;
    }
    const std::string record = text.substr(start, flag + on.size() - start);
    changes.push_back({path, record, record.substr(0, record.size() - on.size()) + "\t\tNotDefault false\n"});
  }
  return changes;
}

// Copies DISC/GMD to ROOT/GMD and makes the changes; "" when done, else what went wrong.
inline std::string tsCopyDiscWithChanges(const std::filesystem::path& disc, const std::string& root,
                                         const std::vector<tsDiscChange>& changes) {
  const std::filesystem::path copy = std::filesystem::path(root) / "GMD";
  std::error_code error;
  std::filesystem::copy(disc / "GMD", copy, std::filesystem::copy_options::recursive, error);
  if (error) return "cannot copy " + (disc / "GMD").string() + ": " + error.message();
  std::map<std::string, std::string> files;
  for (const tsDiscChange& change : changes) {
    auto [file, added] = files.try_emplace(change.path);
    if (added) file->second = ts::SampleDataFile(change.path);
    const std::size_t at = file->second.find(change.from);
    if (at == std::string::npos) return change.path + " has no \"" + change.from + "\"";
    file->second.replace(at, change.from.size(), change.to);
  }
  const std::filesystem::path stage = std::filesystem::path(root) / "stage";
  std::string names;
  for (const auto& [path, text] : files) {
    std::filesystem::create_directories((stage / path).parent_path());
    std::ofstream(stage / path, std::ios::binary) << text;
    names += " '" + path + "'";
  }
  const std::string command = "cd '" + stage.string() + "' && zip -q '" + (copy / "gmd.zip").string() + "'" + names;
  if (std::system(command.c_str()) != 0) return "failed: " + command;
  // A changed text database or dictionary's binary form (".tdb" to ".bdb", ".tmd" to ".bmd") leaves the copy,
  // so the game reads the text.
  for (const auto& [path, text] : files) {
    if (path.size() < 4) continue;
    const std::string kind = path.substr(path.size() - 4);
    if (kind != ".tdb" && kind != ".tmd") continue;
    const std::string binary = path.substr(0, path.size() - 4) + (kind == ".tdb" ? ".bdb" : ".bmd");
    const std::string remove = "zip -q -d '" + (copy / "gmd.zip").string() + "' '" + binary + "' >/dev/null 2>&1";
    // (A disc without the binary form has nothing to take out.)
    [[maybe_unused]] const int removed = std::system(remove.c_str());
  }
  return "";
}
