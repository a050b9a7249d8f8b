// The README and the pages of docs/ against the built program: every flag they
// give the game is one that
// "--help" lists (and the flag table lists every one of those), every file,
// folder, program and link they name is there, and the road table's refreshes
// are those its own command shows.
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DocsPage {
  std::string name;  // "README.md", "docs/running.md"
  std::vector<std::string> lines;
};

std::vector<std::string> DocsLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The anchors of a page's headings, as links name them: lower case, a space to
// "-", other punctuation dropped.
std::set<std::string> DocsAnchors(const std::vector<std::string>& lines) {
  std::set<std::string> anchors;
  for (const std::string& line : lines) {
    if (line.rfind("#", 0) != 0) continue;
    std::string anchor;
    for (char c : line.substr(line.find(' ') + 1)) {
      if (std::isalnum(static_cast<unsigned char>(c)))
        anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      else if (c == ' ' || c == '-')
        anchor += '-';
    }
    anchors.insert(anchor);
  }
  return anchors;
}

std::vector<DocsPage> DocsPages() {
  std::vector<DocsPage> pages;
  std::vector<std::string> names = {"README.md"};
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ts::CheckoutRoot()) / "docs")) {
    if (entry.path().extension() == ".md") names.push_back("docs/" + entry.path().filename().string());
  }
  std::sort(names.begin() + 1, names.end());
  for (const std::string& name : names) {
    pages.push_back(DocsPage{name, DocsLines(ts::CheckoutFile(name))});
  }
  return pages;
}

// The spans between backticks, and the lines of code blocks, of a page: where
// it names commands and files.
std::vector<std::string> DocsCode(const DocsPage& page) {
  std::vector<std::string> code;
  bool block = false;
  for (const std::string& line : page.lines) {
    if (line.rfind("```", 0) == 0) {
      block = !block;
      continue;
    }
    if (block) {
      code.push_back(line.substr(0, line.find('#')));  // a comment after the command names nothing
      continue;
    }
    for (std::size_t open = line.find('`'); open != std::string::npos;) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      code.push_back(line.substr(open + 1, close - open - 1));
      open = line.find('`', close + 1);
    }
  }
  return code;
}

std::vector<std::string> DocsWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The flags "game --help" lists.
std::set<std::string> HelpFlags() {
  const tsGameRun help = tsRunGame(ROBOTS_GAME_PROGRAM, {"--help"});
  EXPECT_EQ(help.status, 0) << help.output;
  std::set<std::string> flags;
  std::istringstream in(help.output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  -", 0) != 0) continue;
    for (const std::string& word : DocsWords(line.substr(0, 27))) {
      std::string flag = word;
      if (!flag.empty() && flag.back() == ',') flag.pop_back();
      if (flag.rfind("-", 0) == 0) flags.insert(flag);
    }
  }
  return flags;
}

// The flag a word of a command is ("--frames=30" is "--frames"), or "".
std::string DocsFlag(const std::string& word) {
  if (word.size() < 2 || word[0] != '-' || word == "--") return "";
  return word.substr(0, word.find('='));
}

// The folder of the build the program lies in: "build/" of the docs.
fs::path DocsBuildFolder() {
  return fs::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path();
}

TEST(GameDocsRun, EveryFlagTheDocsGiveTheGameIsOneItsHelpLists) {
  const std::set<std::string> help = HelpFlags();
  ASSERT_GE(help.size(), 15u);
  std::set<std::string> table;
  for (const DocsPage& page : DocsPages()) {
    // The game's commands: the program, "./run" (which passes its flags on) and
    // the game under xvfb-run.
    for (const std::string& code : DocsCode(page)) {
      const std::vector<std::string> words = DocsWords(code);
      const auto game = std::find_if(words.begin(), words.end(), [](const std::string& word) {
        return word == "build/bin/game" || word == "./run" || word == "game";
      });
      if (game == words.end() || (game != words.begin() && *words.begin() != "xvfb-run" && *words.begin() != "$"))
        continue;
      for (auto word = game + 1; word != words.end(); ++word) {
        const std::string flag = DocsFlag(*word);
        if (flag.empty()) continue;
        EXPECT_EQ(help.count(flag), 1u) << page.name << ": " << flag << " in `" << code << "`";
      }
    }
    // The flag tables: rows whose first cell is a flag.
    for (const std::string& line : page.lines) {
      if (line.rfind("| `-", 0) != 0) continue;
      const std::string cell = line.substr(1, line.find('|', 1) - 1);
      for (const std::string& word : DocsWords(cell)) {
        std::string flag = word;
        flag.erase(std::remove(flag.begin(), flag.end(), '`'), flag.end());
        if (!flag.empty() && flag.back() == ',') flag.pop_back();
        flag = DocsFlag(flag);
        if (flag.empty()) continue;
        EXPECT_EQ(help.count(flag), 1u) << page.name << ": the table's " << flag;
        if (page.name == "docs/running.md") table.insert(flag);
      }
    }
  }
  EXPECT_EQ(table, help) << "docs/running.md's flag table lists every flag the game takes";
}

TEST(GameDocsRun, EveryFileProgramAndLinkTheDocsNameIsThere) {
  const fs::path checkout = ts::CheckoutRoot();
  const fs::path build = DocsBuildFolder();
  std::set<std::string> topFolders;
  for (const fs::directory_entry& entry : fs::directory_iterator(checkout)) {
    if (entry.is_directory() && entry.path().filename().string()[0] != '.')
      topFolders.insert(entry.path().filename().string());
  }
  // A word that stands for something to fill in, not a file.
  const std::regex placeholder(R"(<|>|\*|…|\.\.\.|\b(N|NAME|DIR|FILE|TARGET|OUT_DIR|SECONDS)\b)");
  int checked = 0;
  const auto check = [&](const std::string& page, std::string path) {
    while (!path.empty() && std::string(",;:.)'").find(path.back()) != std::string::npos) path.pop_back();
    if (path.rfind("./", 0) == 0) path = path.substr(2);
    const std::string top = path.substr(0, path.find('/'));
    const bool inBuild = top == "build";
    if (path.find('/') == std::string::npos && path != "run" && path != "test") return;
    if (!inBuild && topFolders.count(top) == 0 && path != "run" && path != "test") return;
    if (std::regex_search(path, placeholder)) return;
    const fs::path where = inBuild ? build / path.substr(6) : checkout / path;
    EXPECT_TRUE(fs::exists(where)) << page << " names " << path << ", which is not at " << where;
    ++checked;
  };
  for (const DocsPage& page : DocsPages()) {
    for (const std::string& code : DocsCode(page)) {
      for (const std::string& word : DocsWords(code)) check(page.name, word);
    }
    bool programTable = false;
    for (const std::string& line : page.lines) {
      // A table whose first column is "program" names programs the build makes.
      if (line.rfind("| program |", 0) == 0) programTable = true;
      if (line.rfind("|", 0) != 0) programTable = false;
      if (programTable && line.rfind("| `", 0) == 0) {
        const std::string program = line.substr(3, line.find('`', 3) - 3);
        // A tree built without the benchmarks (the sanitized one) has only their sources to show.
        const bool benchmark = fs::exists(checkout / "bench" / (program + ".cpp"));
        if (benchmark && !fs::exists(build / "bin" / "level_frame")) continue;
        EXPECT_TRUE(fs::exists(build / "bin" / program)) << page.name << " names the program " << program;
        ++checked;
      }
      // Links to pages and pictures of the checkout, and to their headings.
      static const std::regex link(R"(\]\(([^)#]*)(#[^)]*)?\))");
      for (auto m = std::sregex_iterator(line.begin(), line.end(), link); m != std::sregex_iterator(); ++m) {
        const fs::path from = fs::path(page.name).parent_path();
        const std::string target = (*m)[1].str();
        const std::string anchor = (*m)[2].matched ? (*m)[2].str().substr(1) : "";
        EXPECT_TRUE(fs::exists(checkout / from / target)) << page.name << " links to " << target;
        ++checked;
        if (anchor.empty()) continue;
        const std::set<std::string> anchors =
            target.empty() ? DocsAnchors(page.lines)
                           : DocsAnchors(DocsLines(ts::CheckoutFile((from / target).lexically_normal().string())));
        EXPECT_EQ(anchors.count(anchor), 1u) << page.name << " links to the heading #" << anchor << " of " << target;
      }
    }
  }
  EXPECT_GT(checked, 50) << "the docs name files, programs and links";
}

// The screens a road run shows, in order: each screen's name and the refresh at
// which it became active (the first refresh shown after its line), and "level"
// at the game's first frame.
std::vector<std::pair<std::string, int>> DocsRoadEvents(const std::string& output) {
  std::vector<std::pair<std::string, int>> events;
  std::vector<std::string> waiting;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    int refresh = 0;
    char hash[32] = {};
    if (std::sscanf(line.c_str(), "frame %d hash %31s", &refresh, hash) == 2) {
      for (const std::string& screen : waiting) events.emplace_back(screen, refresh);
      waiting.clear();
    } else if (line.rfind("feScreen: \"", 0) == 0) {
      waiting.push_back(line.substr(11, line.find('"', 11) - 11));
    } else if (std::sscanf(line.c_str(), "first game frame at refresh %d", &refresh) == 1) {
      events.emplace_back("level", refresh);
    }
  }
  return events;
}

// How far a screen of the road may come from the table's refresh.
constexpr int kDocsRoadSlack = 12;

TEST(GameDocsRun, TheRoadTableHoldsForItsCommand) {
  DocsPage running;
  for (const DocsPage& page : DocsPages()) {
    if (page.name == "docs/running.md") running = page;
  }
  // The section's command, and its table: "| refresh | screen | ..." rows whose
  // screen is quoted or "level".
  const auto section = std::find(running.lines.begin(), running.lines.end(), "## The road through the game");
  ASSERT_NE(section, running.lines.end());
  std::vector<std::string> command;
  std::vector<std::pair<std::string, int>> table;
  for (auto line = section + 1; line != running.lines.end() && line->rfind("## ", 0) != 0; ++line) {
    if (command.empty() && line->rfind("build/bin/game ", 0) == 0) command = DocsWords(*line);
    int refresh = 0;
    char screen[64] = {};
    if (std::sscanf(line->c_str(), "| %d | %63[^|]|", &refresh, screen) != 2) continue;
    std::string name = screen;
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.size() > 2 && name.front() == '"' && name.back() == '"')
      table.emplace_back(name.substr(1, name.size() - 2), refresh);
    if (name == "level") table.emplace_back(name, refresh);
  }
  ASSERT_FALSE(command.empty()) << "the road's command";
  ASSERT_GE(table.size(), 20u);
  // The command as the docs give it, run from the top of the checkout: the
  // program of this build, the checkout's files by their paths.
  std::vector<std::string> arguments(command.begin() + 1, command.end());
  for (std::string& argument : arguments) {
    if (argument.rfind("tests/", 0) == 0) argument = ts::CheckoutRoot() + "/" + argument;
  }
  tsTempDataRoot folder;  // where any pictures of the run go
  const fs::path here = fs::current_path();
  fs::current_path(folder.Folder());
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, arguments);
  fs::current_path(here);
  ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
  const std::vector<std::pair<std::string, int>> events = DocsRoadEvents(run.output);
  // The same screens in the same order, each within a few refreshes of the table: a file more on the disc makes
  // loading a refresh or two longer, a road that lost its way is hundreds off.
  std::string measured;
  for (const auto& [screen, refresh] : events) measured += "\n" + std::to_string(refresh) + " " + screen;
  ASSERT_EQ(table.size(), events.size()) << "the run's screens:" << measured;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].first + " at " + std::to_string(table[i].second));
    EXPECT_EQ(table[i].first, events[i].first) << "the run's screens:" << measured;
    EXPECT_LE(std::abs(table[i].second - events[i].second), kDocsRoadSlack) << "the run's screens:" << measured;
  }
}

}  // namespace
