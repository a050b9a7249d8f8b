/*
 * Forks a child or opens a shell, waits for it and reduces the raw wait status to one int. The
 * parallel form gives each command a thread that calls the single-command form, and a line filter
 * picks lines out of text.
 */
#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

namespace testsupport {

int RunInChildProcess(const std::function<void()>& body) {
  // Empties the stdio buffers first, or the child would inherit unwritten text and print it again.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return -1;
  }
  if (child == 0) {
    body();
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors inherited from the parent.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // An interrupted wait is retried.
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<int> RunCommands(const std::vector<std::string>& commands, std::vector<std::string>& outputs) {
  std::vector<int> statuses(commands.size(), -1);
  outputs.assign(commands.size(), std::string());
  std::vector<std::thread> runs;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    // Captures i by value because the loop advances it; each thread writes only its own presized
    // elements.
    runs.emplace_back([&, i] { statuses[i] = RunCommand(commands[i], outputs[i]); });
  }
  for (std::thread& run : runs) run.join();
  return statuses;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    // For "a\nb" start goes 0, 2, 4, so an unterminated last line still counts.
    start = end + 1;
  }
  return lines;
}

}  // namespace testsupport
