// Runs part of a test in a forked child process, for code that changes process-wide state for good (the
// heap start-up can run only once in a program). The child prints its own failures; its exit status says
// whether there were any.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs `body` in a child and returns its exit status: 0 when the body's checks passed, 1 when one failed
// (or the body ended in the fatal-error path), 128 + signal when it was killed by a signal.
int RunInChildProcess(const std::function<void()>& body);

// Runs a shell command, collecting its standard output in `output`; returns its exit status (-1 when it
// did not exit normally or could not start).
int RunCommand(const std::string& command, std::string& output);
// Runs the shell commands side by side, as RunCommand each; `outputs` and the statuses returned follow
// `commands`. For runs of the game that a test compares with one another.
std::vector<int> RunCommands(const std::vector<std::string>& commands, std::vector<std::string>& outputs);
// The lines of `text` that begin with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

}  // namespace testsupport
