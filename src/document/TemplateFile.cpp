/*
 * Opens a path without blocking and checks through the open descriptor that it is a regular file.
 * It then reads either a fixed-size prefix into a keyboard image (ReadTemplateFile) or the whole
 * file up to a byte limit (ReadWholeRegularFile). Both readers retry reads that a signal
 * interrupted, and they close the descriptor on every path once it is open. Failures come back as
 * errno values in the returned struct, never as exceptions. LooksLikeTextTemplate judges only the
 * prefix that ReadTemplateFile gathered.
 */
#include "TemplateFile.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "SystemFiles.h"

namespace zarvo {

TemplateFileRead ReadTemplateFile(const std::string& path) {
  TemplateFileRead outcome;
  // Without O_NONBLOCK opening a FIFO waits for a writer before the file's kind can be looked at.
  const int fd = files::Open(path, O_RDONLY | files::kCloseOnExec | files::kNoBlock, 0);
  if (fd < 0) {
    outcome.error = errno;
    return outcome;
  }
  outcome.opened = true;
  const files::Kind kind = files::KindOf(fd);
  const std::optional<long long> size = files::RegularFileSize(fd);
  // Kind and size come from the descriptor, not the path, so the file checked is the one that gets
  // read.
  if (kind != files::Kind::Regular || !size) {
    // A folder fails as its read would; anything else is not even tried.
    if (kind == files::Kind::Directory) {
      outcome.error = EISDIR;
    } else {
      outcome.special = true;
    }
    files::Close(fd);
    return outcome;
  }
  outcome.size = *size;
  // A short read simply continues at `count`. The loop stops when the image is full, at end of
  // file, or on a failed read.
  while (outcome.count < outcome.image.size()) {
    const long long n = files::Read(fd, outcome.image.data() + outcome.count, outcome.image.size() - outcome.count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      outcome.error = errno;
      break;
    }
    if (n == 0) break;
    outcome.count += static_cast<std::size_t>(n);
  }
  files::Close(fd);
  // A file that grew or shrank meanwhile is as long as what it gave.
  if (outcome.count < outcome.image.size()) outcome.size = static_cast<long long>(outcome.count);
  // If the file grew, a full image can exceed the stat size; for example, a stat size of 10 and a
  // full image give the image's size.
  outcome.size = std::max(outcome.size, static_cast<long long>(outcome.count));
  return outcome;
}

WholeFileRead ReadWholeRegularFile(const std::string& path, long long limit) {
  WholeFileRead outcome;
  const int fd = files::Open(path, O_RDONLY | files::kCloseOnExec | files::kNoBlock, 0);
  if (fd < 0) {
    outcome.error = errno;
    return outcome;
  }
  const files::Kind kind = files::KindOf(fd);
  const std::optional<long long> size = files::RegularFileSize(fd);
  // An oversized file is refused before any byte is read.
  if (kind != files::Kind::Regular || !size || *size > limit) {
    // Folder is checked first; a regular kind whose size could not be read counts as Special.
    outcome.outcome = kind == files::Kind::Directory ? WholeFileRead::Outcome::Folder
                      : kind != files::Kind::Regular || !size ? WholeFileRead::Outcome::Special
                                                              : WholeFileRead::Outcome::TooLarge;
    outcome.error = kind == files::Kind::Directory ? EISDIR : 0;
    files::Close(fd);
    return outcome;
  }
  outcome.outcome = WholeFileRead::Outcome::Read;
  char buffer[8192];
  while (true) {
    const long long n = files::Read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      outcome.outcome = WholeFileRead::Outcome::CannotRead;
      outcome.error = errno;
      break;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<long long>(outcome.bytes.size()) + n > limit) {
      outcome.outcome = WholeFileRead::Outcome::TooLarge;
      break;
    }
    outcome.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  files::Close(fd);
  // Only a file read to its end keeps its bytes, so callers never get a partial file.
  if (outcome.outcome != WholeFileRead::Outcome::Read) outcome.bytes.clear();
  return outcome;
}

bool LooksLikeTextTemplate(const TemplateFileRead& file) {
  const std::string_view bytes(reinterpret_cast<const char*>(file.image.data()), file.count);
  if (bytes.empty() || bytes.find('\0') != std::string_view::npos) return false;
  const std::size_t lineEnd = bytes.find('\n');
  // The comma must lie before the first line feed, and a prefix with no line feed is refused:
  // "a,b\n" passes, "a,b" does not.
  return lineEnd != std::string_view::npos && bytes.substr(0, lineEnd).find(',') != std::string_view::npos;
}

}  // namespace zarvo
