/*
 * Builds zarvo-cli's command line from command groups registered through RegisterCommandGroup. It
 * adds them to one CLI11 app in the order of their numbers and returns the exit code that the
 * chosen subcommand leaves in the shared CommandResult. The arguments first pass through
 * PrepareConsole, and the parser is given pointers into the strings it returned. A formatter
 * installed before the groups are added appends the subcommand footers to --help-all. Help
 * requests exit with CLI11's status and other parse errors with kExitUsage.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CliCommands.h"
#include "Console.h"

namespace zarvo::cli {
namespace {
// A function-local static is constructed on first use, so a group registered from another file's
// static initialisation still finds the vector ready.
std::vector<std::pair<int, CommandGroupAdder>>& Groups() {
  static std::vector<std::pair<int, CommandGroupAdder>> groups;
  return groups;
}
}  // namespace

// Entries are kept in call order; the stable sort in main keeps that order among equal numbers.
// The returned true lets the call initialise a variable.
bool RegisterCommandGroup(int order, CommandGroupAdder adder) {
  Groups().emplace_back(order, std::move(adder));
  return true;
}
namespace {
// --help-all shows each subcommand expanded, and its own subcommands as a list; CLI11 leaves out their footers
// there, and the footers hold each subcommand's exit statuses.
class FormatterWithFooters final : public CLI::Formatter {
 public:
  // Appends to CLI11's expanded text the subcommand's own footer, then each nested subcommand's
  // footer led by its name.
  std::string make_expanded(const CLI::App* sub) const override {
    std::string text = CLI::Formatter::make_expanded(sub);
    text += Indented(sub->get_footer(), "");
    for (const CLI::App* nested : sub->get_subcommands({})) {
      text += Indented(nested->get_footer(), nested->get_name() + ": ");
    }
    return text;
  }

 private:
  // An empty footer adds nothing. With footer "0 ok\n1 fail" and lead "check: ", the result is "
  // check: 0 ok\n  1 fail\n".
  static std::string Indented(const std::string& footer, const std::string& lead) {
    if (footer.empty()) return {};
    return "  " + lead + CLI::detail::find_and_replace(footer, "\n", "\n  ") + "\n";
  }
};
}  // namespace

}  // namespace zarvo::cli

int main(int argc, char** argv) {
  using namespace zarvo::cli;
  const std::vector<std::string> arguments = PrepareConsole(argc, argv);
  // The pointers borrow from `arguments`, which lives until main returns, so they stay valid
  // through parsing.
  std::vector<const char*> argumentPointers;
  for (const std::string& argument : arguments) argumentPointers.push_back(argument.c_str());
  CLI::App app{"zarvo-cli: check, convert and transfer programmable keyboard templates", "zarvo-cli"};
  // A run without a subcommand becomes a parse error and exits with status 2.
  app.require_subcommand(1);
  app.set_version_flag("--version", "zarvo-cli " ZARVO_VERSION);
  // The manual page is made from --help-all, so what it says about every subcommand is what the program does.
  app.set_help_all_flag("--help-all", "Print this help and the help of every subcommand");
  // Before the subcommands are added: they take their parent's formatter.
  app.formatter(std::make_shared<FormatterWithFooters>());
  // Every adder receives this same object; the subcommand that runs sets exitCode, which main
  // returns.
  CommandResult result;
  auto& groups = Groups();
  // Sorts by group number, so the help lists the groups in that order whatever the registration
  // order.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, add] : groups) add(app, result);
  // Set after the subcommands are added, which would take it over as their own.
  app.footer(
      "Run zarvo-cli SUBCOMMAND --help for a subcommand's arguments and options.\n"
      "Put -- before a key text that is exactly -h or --help.\n"
      "\n"
      "Exit status:\n"
      "  0  success\n"
      "  1  failure: an invalid key text or template, a file that cannot be read or written, a transfer that\n"
      "     failed on at least one keyboard (nothing is written when a check fails first); doctor: no keyboard\n"
      "     can be reached\n"
      "  2  bad usage: an unknown subcommand or option, a missing or wrong argument\n"
      "  3  read: the image was read and saved, but it fails the template checks; export: the text template was\n"
      "     written, but the template fails the template checks\n"
      "  4  apply --check: a keyboard differs from the template, so a run would write it\n"
      "  130  write, apply: stopped by Ctrl-C or SIGTERM before a keyboard's next package\n"
      "  diff answers as diff(1) does: 0 the same, 1 different, 2 trouble\n"
      "\n"
      "Environment:\n"
      "  ZARVO_KBPORT   socket of the PS/2 port driver service (default /run/zarvo/kbport.sock)\n"
      "  ZARVO_HID_SIM  socket of a simulated USB keyboard (zarvo-kbsim --hid); USB goes there instead of hidraw\n"
      "  ZARVO_DEBUG    set (to anything): the USB link's diagnostic lines on standard error\n"
      "  ZARVO_SYSFS_ROOT, ZARVO_DEV_ROOT  where hidraw nodes are looked for instead of /sys and /dev (a test's\n"
      "                 tree); ignored in a program running set-user-ID");
  try {
    app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
  } catch (const CLI::CallForHelp& e) {
    // Both help exceptions derive from ParseError and are caught before it, so help exits with
    // CLI11's status rather than 2.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  // The exit code comes from the subcommand that ran.
  return result.exitCode;
}
