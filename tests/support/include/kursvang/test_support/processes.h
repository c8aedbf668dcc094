#pragma once
// Helpers for tests of files that several programs share: children started
// at the same instant, children killed at a random moment, and the number of
// rounds a race test runs.

#include <functional>
#include <string>
#include <vector>

namespace kursvang::test_support {

/// The rounds a race or kill test runs: `ciRounds` normally, or the number in
/// the environment variable KURSVANG_STRESS_ROUNDS when set (the many-rounds
/// check run on demand; see the README's notes).
int StressRounds(int ciRounds);

/// Runs `body` in each of `count` child processes, released at the same
/// instant; answers each child's exit code (255 for one that did not exit).
std::vector<int> RunTogether(int count, const std::function<int(int index)>& body);

/// Starts `body` in a child and kills it (SIGKILL) after `delayMicros`; answers
/// true when the kill came before the child finished on its own.
bool KillAfter(long delayMicros, const std::function<void()>& body);

/// Runs `body` in a child process as an unprivileged user (user "nobody"
/// when the tests run as root) and answers its exit code.
int RunUnprivileged(const std::function<int()>& body);

/// The standard output of a shell command; empty when it cannot be started.
std::string CommandOutput(const std::string& command);

/// The text of a PDF file as pdftotext reads it (with its layout unless
/// `layout` is false); empty when the file cannot be read.
std::string PdfText(const std::string& pdf, bool layout = true);

} // namespace kursvang::test_support
