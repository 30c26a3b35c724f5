/*
 * Draws the batch's progress on standard error, one line per keyboard, and its closing table on
 * standard output. The constructor pads every name to the longest and, when enabled, prints each
 * keyboard as "waiting". Stage, Package and Done each build a new line, and Set rewrites it in
 * place under a mutex, so workers on several threads can report at once. When disabled, lines are
 * still built but nothing is written.
 */
#include "BatchProgress.h"

#include <algorithm>
#include <iostream>

#include "protocol/LinkMessages.h"

namespace zarvo::cli {
namespace {

constexpr int kBarWidth = 20;

std::string Bar(std::string_view stage, int packageNo) {
  // The bar fills over package numbers 0 to 63: a stage start (-1) gives 0 of 20, package 31 gives
  // 32*20/64 = 10, and package 63 gives all 20.
  const int filled = (packageNo + 1) * kBarWidth / 64;
  std::string text(stage);
  // The stage name is padded or cut to 7 characters so the bars of all rows start in the same
  // column.
  text.resize(7, ' ');
  // A stage start (packageNo -1) shows 0%; otherwise the percent comes from ProgressPercent.
  text += "[" + std::string(static_cast<std::size_t>(filled), '#') +
          std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
          std::to_string(packageNo < 0 ? 0 : ProgressPercent(packageNo)) + "%";
  return text;
}

}  // namespace

BatchProgress::BatchProgress(const std::vector<std::string>& names, bool enabled) : enabled_(enabled), names_(names) {
  for (const std::string& name : names_) nameWidth_ = std::max(nameWidth_, name.size());
  for (const std::string& name : names_) lines_.push_back(Pad(name) + "  waiting");
  if (!enabled_) return;
  for (const std::string& line : lines_) std::cerr << line << '\n';
  std::cerr << std::flush;
}

void BatchProgress::Stage(std::size_t row, std::string_view stage) {
  Set(row, Pad(names_[row]) + "  " + Bar(stage, -1));
}

void BatchProgress::Package(std::size_t row, std::string_view stage, int packageNo) {
  Set(row, Pad(names_[row]) + "  " + Bar(stage, packageNo));
}

void BatchProgress::Done(std::size_t row, std::string_view result) {
  Set(row, Pad(names_[row]) + "  " + std::string(result));
}

std::string BatchProgress::Pad(const std::string& name) const {
  // The min keeps the subtraction from wrapping around if a name is longer than nameWidth_.
  return name + std::string(nameWidth_ - std::min(nameWidth_, name.size()), ' ');
}

void BatchProgress::Set(std::size_t row, std::string line) {
  if (!enabled_) return;
  // Workers call from their own threads, and one line's escape sequences must not interleave with
  // another's.
  const std::lock_guard lock(mutex_);
  lines_[row] = std::move(line);
  // Up to the keyboard's line, rewrite it, and back below the last line.
  const std::size_t up = lines_.size() - row;
  // The cursor rests below the last line, so with three keyboards row 0 is 3 lines up and row 2 is
  // 1; \x1b[2K clears the old text first, so a shorter line leaves no leftovers.
  std::cerr << "\x1b[" << up << "A\r\x1b[2K" << lines_[row] << "\x1b[" << up << "B\r" << std::flush;
}

void PrintBatchTable(const std::vector<BatchTableRow>& rows, std::size_t resultWidth) {
  std::size_t nameWidth = std::string_view("KEYBOARD").size();
  for (const BatchTableRow& row : rows) nameWidth = std::max(nameWidth, row.name.size());
  auto print = [nameWidth, resultWidth](const BatchTableRow& row) {
    std::string line = row.name + std::string(nameWidth - row.name.size(), ' ') + "  " + row.result;
    if (!row.message.empty()) {
      // The result is padded out to resultWidth only when a message follows it.
      line += std::string(resultWidth - std::min(resultWidth, row.result.size()), ' ') + row.message;
    }
    std::cout << line << '\n';
  };
  // The heading goes through the same lambda, so its columns match the rows; the name column is at
  // least as wide as "KEYBOARD".
  print({"KEYBOARD", "RESULT", "MESSAGE"});
  for (const BatchTableRow& row : rows) print(row);
  std::cout << std::flush;
}

}  // namespace zarvo::cli
