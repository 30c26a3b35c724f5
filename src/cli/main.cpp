#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "CliCommands.h"
#include "Console.h"

namespace zarvo::cli {
namespace {
std::vector<std::pair<int, CommandGroupAdder>>& Groups() {
  static std::vector<std::pair<int, CommandGroupAdder>> groups;
  return groups;
}
}  // namespace

bool RegisterCommandGroup(int order, CommandGroupAdder adder) {
  Groups().emplace_back(order, std::move(adder));
  return true;
}
}  // namespace zarvo::cli

int main(int argc, char** argv) {
  using namespace zarvo::cli;
  const std::vector<std::string> arguments = PrepareConsole(argc, argv);
  std::vector<const char*> argumentPointers;
  for (const std::string& argument : arguments) argumentPointers.push_back(argument.c_str());
  CLI::App app{"zarvo-cli: check, convert and transfer programmable keyboard templates", "zarvo-cli"};
  app.require_subcommand(1);
  CommandResult result;
  auto& groups = Groups();
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, add] : groups) add(app, result);
  try {
    app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  return result.exitCode;
}
