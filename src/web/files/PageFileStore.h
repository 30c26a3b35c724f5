#pragma once
// The files a page has: the bytes the user picked or dropped, the default text templates served with the page, and
// what the document writes to be saved or downloaded, held in memory with the file calls the document makes on
// them (open, read, write, rename, link, unlink, ...). Failures return -1 and set errno as the system's calls do,
// so the document reports them the same way. Paths are absolute ('/' between names); a relative one is taken from
// the root. A page has no symbolic links, owners or special files.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo {

class PageFileStore {
 public:
  PageFileStore();

  // The page's side: a file's bytes put in (its folders made as needed; an existing file's bytes replaced), taken
  // out, and a number that grows with each change of a file's bytes (0: no file there), by which the page tells
  // which files were written since it last took them.
  std::uint64_t Put(std::string_view path, std::string_view bytes);
  std::optional<std::string> Take(std::string_view path) const;
  std::uint64_t Version(std::string_view path) const;
  // A folder and those it is in; false when a file is in the way.
  bool MakeFolders(std::string_view path);

  // The calls behind the document's file functions (SystemFiles.h), on paths and on descriptors.
  int Open(std::string_view path, int flags, unsigned int mode);
  long long Read(int fd, void* data, std::size_t size);
  long long Write(int fd, const void* data, std::size_t size);
  // As lseek: the new position, or -1.
  long long Seek(int fd, long long offset, int whence);
  int Close(int fd);
  bool IsOpen(int fd) const;
  int Rename(std::string_view from, std::string_view to);
  int LinkNoReplace(std::string_view from, std::string_view to);
  int Unlink(std::string_view path);
  int SetMode(int fd, unsigned int mode);
  int Truncate(int fd, long long length);
  int MakeFolder(std::string_view path);

  enum class Kind { Missing, Regular, Folder };
  struct Status {
    Kind kind = Kind::Missing;
    unsigned int mode = 0;
  };
  Status StatusOf(std::string_view path) const;
  // Missing for a descriptor that is not open.
  Kind KindOf(int fd) const;
  std::optional<long long> SizeOf(int fd) const;
  // The names of the files in a folder, in order.
  std::vector<std::string> NamesIn(std::string_view folder) const;
  // The folder an open descriptor of a folder stands for.
  std::optional<std::string> FolderOfDescriptor(int fd) const;

  // "/a/b/../c" -> "/a/c": the path as the store keys it.
  static std::string Normalised(std::string_view path);

 private:
  struct Node {
    std::string bytes;
    unsigned int mode = 0644;
    std::uint64_t version = 0;
  };
  struct OpenFile {
    std::shared_ptr<Node> node;  // null for a folder
    std::string folder;          // the folder's path, for a folder
    long long position = 0;
    bool readable = false;
    bool writable = false;
    bool append = false;
  };

  bool ParentExists(const std::string& path) const;
  void Touch(Node& node) { node.version = ++lastVersion_; }
  OpenFile* Find(int fd);
  const OpenFile* Find(int fd) const;

  std::map<std::string, std::shared_ptr<Node>, std::less<>> files_;
  std::set<std::string, std::less<>> folders_;
  std::map<int, OpenFile> open_;
  int nextDescriptor_ = 3;
  std::uint64_t lastVersion_ = 0;
};

}  // namespace zarvo
