// Reading the sample sound data as the tests check it: which tones each sound of the list plays, and which tones
// a sound bank's text defines.
#pragma once

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ts {

// Each "~NAME" block of a sound list's text with its quoted tone names.
inline std::map<std::string, std::vector<std::string>> SoundListTones(const std::string& text) {
  std::map<std::string, std::vector<std::string>> tones;
  std::istringstream list(text);
  std::string current;
  for (std::string line; std::getline(list, line);) {
    const std::size_t tilde = line.find('~');
    if (tilde != std::string::npos) {
      current = line.substr(tilde + 1);
      tones[current];
    } else if (!current.empty() && line.find('"') != std::string::npos && line.find(':') == std::string::npos) {
      const std::size_t open = line.find('"');
      tones[current].push_back(line.substr(open + 1, line.rfind('"') - open - 1));
    } else if (line.find('}') != std::string::npos) {
      current.clear();
    }
  }
  return tones;
}

// The names of the "tone" lines of a sound bank's text.
inline std::set<std::string> SoundBankTones(const std::string& text) {
  std::set<std::string> bank;
  std::istringstream lines(text);
  for (std::string word, line; std::getline(lines, line);) {
    std::istringstream words(line);
    if (words >> word && word == "tone" && words >> word) bank.insert(word);
  }
  return bank;
}

}  // namespace ts
