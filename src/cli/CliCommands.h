#pragma once
// Each group of zarvo-cli subcommands lives in its own file and registers itself here.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "KeyboardImage.h"

namespace CLI {
class App;
class Validator;
}

namespace zarvo::cli {

// Exit codes every subcommand keeps to.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// zarvo-cli read: the image was read and saved, but it fails the template checks (a keyboard sending garbage).
inline constexpr int kExitSuspectTemplate = 3;

// A subcommand stores its exit code here from its callback.
struct CommandResult {
  int exitCode = kExitOk;
};

using CommandGroupAdder = std::function<void(CLI::App& app, CommandResult& result)>;

// Called from a static initializer of each group's file; `order` keeps --help readable.
bool RegisterCommandGroup(int order, CommandGroupAdder adder);

// The check of a --model value: a model's name or code, as `zarvo-cli models` lists them.
CLI::Validator ModelValidator();

// The image of one keyboard, read once as `zarvo-cli read` reads it: `port` "usb" or "ps2", or `device`, a USB
// keyboard's path; progress on a terminal and the system's messages on standard error. nullopt when it could not
// be read.
std::optional<KeyboardImage> ReadKeyboardImage(const std::string& port, const std::string& device);

}  // namespace zarvo::cli
