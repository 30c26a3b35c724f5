#pragma once
// The one place the C++ tests make folders of their own: a fresh folder per test, removed with everything in it
// afterwards. CTest runs tests side by side (and the page's tests run the same programs under node), so nothing a
// test makes may sit at a fixed path: files, sockets and lock files all go in such a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zarvo::testing {

class TempFolder {
 public:
  // The prefix names the folder after what made it, so one left behind by a crashed run says whose it is.
  explicit TempFolder(const std::string& prefix = "zarvo-test") {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    } else {
      ADD_FAILURE() << "mkdtemp " << pattern << ": " << std::strerror(errno);
    }
  }
  ~TempFolder() {
    if (path_.empty()) return;
    // A test may have taken permissions away to make a place unwritable; give them back so everything goes.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder (which need not exist yet).
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` to a file `name` in the folder and gives its path.
  std::string MakeFile(const std::string& name, const std::string& bytes = {}) const;
  // What the folder holds, by name, sorted: the directory's own order is arbitrary, a sorted list can be compared.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "could not write " << path;
}

inline std::string TempFolder::MakeFile(const std::string& name, const std::string& bytes) const {
  const std::string path = *this / name;
  WriteBytes(path, bytes);
  return path;
}

}  // namespace zarvo::testing
