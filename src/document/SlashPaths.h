#pragma once
// Paths whose only separator is '/', as POSIX systems and the page's own file store write them. Both file backends
// answer FolderOf, FileNameOf and InFolder (SystemFiles.h) with these, so the two cannot drift apart.
#include <string>

namespace zarvo::slash_paths {

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
// The root gets no second slash: "/" and "a" make "/a".
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace zarvo::slash_paths
