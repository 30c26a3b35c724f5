// zarvo-cli legends: hands its arguments to zarvo-legends, the program that makes the sheet. PDF's library is that
// program's alone, so no other command loads it. The program is looked for only next to zarvo-cli itself: beside it
// in a build folder, in ../lib/zarvo where the package installs it; never through PATH or the environment, which
// would let whoever sets them choose what runs.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CliCommands.h"

#ifndef _WIN32
#include <unistd.h>

#include <climits>
#endif

namespace zarvo::cli {
namespace {

constexpr const char* kHelperName = "zarvo-legends";

#ifndef _WIN32
std::string OwnFolder() {
  std::vector<char> path(PATH_MAX + 1);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string self(path.data(), static_cast<std::size_t>(length));
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string() : self.substr(0, slash);
}
#endif

int RunHelper(const std::vector<std::string>& arguments) {
#ifdef _WIN32
  (void)arguments;
  std::cerr << "zarvo-cli legends: legend sheets are made by the Linux build of zarvo-cli and by the editor\n";
  return kExitFailure;
#else
  const std::string folder = OwnFolder();
  std::string helper;
  for (const std::string& candidate : {folder + "/" + kHelperName, folder + "/../lib/zarvo/" + kHelperName}) {
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
      helper = candidate;
      break;
    }
  }
  if (helper.empty()) {
    std::cerr << "zarvo-cli legends: " << folder << "/../lib/zarvo/" << kHelperName
              << " is missing; it comes with zarvo-cli\n";
    return kExitFailure;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(helper.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();
  ::execv(helper.c_str(), argv.data());
  std::cerr << "zarvo-cli legends: cannot start " << helper << ": " << std::strerror(errno) << '\n';
  return kExitFailure;
#endif
}

void AddLegendsCommand(CLI::App& app, CommandResult& result) {
  CLI::App* legends = app.add_subcommand(
      "legends", "Print a sheet of key legends, a label per key at the keyboard's real size, as PDF or SVG");
  // Every argument, --help too, is the sheet program's.
  legends->set_help_flag();
  legends->prefix_command();
  legends->footer(
      "Usage: zarvo-cli legends T.txt|T.tpl --model M [--label name|content] [--arrange packed|keyboard]\n"
      "       [--pitch MM] [--inset MM] [--paper a4|letter] [--date YYYY-MM-DD] [--keep-blank] -o sheet.pdf|sheet.svg\n"
      "zarvo-cli legends --help describes every option.");
  legends->callback([legends, &result] { result.exitCode = RunHelper(legends->remaining()); });
}

const bool legendsCommandRegistered = RegisterCommandGroup(40, AddLegendsCommand);

}  // namespace
}  // namespace zarvo::cli
