#pragma once
// One progress line per keyboard on standard error, rewritten in place while the keyboards' workers run; only on a
// terminal, where a person watches (a script reading standard error gets the messages alone).
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo::cli {

class BatchProgress {
 public:
  BatchProgress(const std::vector<std::string>& names, bool enabled);

  // A transfer stage starts ("backup", "write", "verify", "read").
  void Stage(std::size_t row, std::string_view stage);
  void Package(std::size_t row, std::string_view stage, int packageNo);
  void Done(std::size_t row, std::string_view result);

 private:
  std::string Pad(const std::string& name) const;
  void Set(std::size_t row, std::string line);

  bool enabled_;
  std::vector<std::string> names_;
  std::size_t nameWidth_ = 0;
  std::vector<std::string> lines_;
  std::mutex mutex_;
};

// The table a batch ends with on standard output: per keyboard its name, its result in a column `resultWidth`
// wide, and its message (if any), under the heading KEYBOARD RESULT MESSAGE.
struct BatchTableRow {
  std::string name;
  std::string result;
  std::string message;
};
void PrintBatchTable(const std::vector<BatchTableRow>& rows, std::size_t resultWidth);

}  // namespace zarvo::cli
