#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "CliCommands.h"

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
  CLI::App app{"zarvo-cli: check, convert and transfer programmable keyboard templates", "zarvo-cli"};
  app.require_subcommand(1);
  CommandResult result;
  auto& groups = Groups();
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, add] : groups) add(app, result);
  try {
    app.parse(argc, argv);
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
