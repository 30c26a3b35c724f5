#include "ImageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace zarvo {

std::optional<KeyboardImage> LoadImageFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  KeyboardImage image{};
  file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (file.gcount() != static_cast<std::streamsize>(image.size())) {
    error = path + ": not a template file (fewer than 2048 bytes)";
    return std::nullopt;
  }
  return image;
}

bool SaveImageFile(const std::string& path, const KeyboardImage& image, std::string& error) {
  return ReplaceFileWhole(path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), error);
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, std::string& error) {
  // A name of our own that nobody else may have prepared: created exclusively and never through a symbolic link,
  // so a link planted at the temporary name cannot make the simulator overwrite another file.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  bool ok = true;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // a write that takes no byte sets no error of its own
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  error = path + ": " + std::strerror(ok ? errno : failure);
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace zarvo
