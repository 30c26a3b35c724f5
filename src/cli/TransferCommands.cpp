// zarvo-cli read, zarvo-cli write: copy a template from or into a keyboard on USB or on the PS/2 port, for
// roll-out scripts. The exit status is 0 only when all 64 packages went through.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "AtomicFileWriter.h"
#include "CZarvoDoc.h"
#include "CliCommands.h"
#include "ImageAssembly.h"
#include "KeyboardImage.h"
#include "KeyboardLink.h"
#include "LinkMessages.h"
#include "SystemLinkBackends.h"
#include "WindowsVersion.h"

namespace zarvo::cli {
namespace {

constexpr std::int32_t kBlankImageModel = 2013;
constexpr int kBarWidth = 32;

struct TransferOptions {
  std::string port;
  std::string templatePath;
  bool force = false;
};

void PrintMessage(std::string_view text) { std::cerr << text << '\n'; }

class StderrReporter final : public MessageReporter {
 public:
  void Report(std::string_view message) override { PrintMessage(message); }
};

// The progress bar is for people watching; a script reading standard error gets only the messages.
TransferCallbacks MakeCallbacks() {
  TransferCallbacks callbacks;
  callbacks.message = PrintMessage;
  if (!::isatty(STDERR_FILENO)) return callbacks;
  callbacks.progressOpened = [](std::string_view title) { std::cerr << title << '\n'; };
  callbacks.packageDone = [](int packageNo) {
    const int filled = (packageNo + 1) * kBarWidth / 64;
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << ProgressPercent(packageNo)
              << '%' << std::flush;
  };
  callbacks.progressClosed = [] { std::cerr << '\n'; };
  return callbacks;
}

// Opens the chosen link the way the editor does at start-up; false (after printing why) when it cannot be used.
bool ChoosePort(KeyboardLink& link, SystemLinkBackends& backends, const std::string& port) {
  if (port == "ps2") {
    switch (link.ChoosePs2()) {
      case KBDriverOpenResult::Opened:
      case KBDriverOpenResult::NoDeviceOpened:
        return true;
      case KBDriverOpenResult::VersionUnreadable:
        PrintMessage(kWrongSystemInformationMessage);
        return false;
      case KBDriverOpenResult::DriverUnavailable:
        PrintMessage(kCantOpenDriverMessage);
        return false;
    }
    return false;
  }
  const std::optional<int> version = GetWindowsVersion(backends.Platform());
  if (!version) {
    PrintMessage(kWrongOsVersionMessage);
    return false;
  }
  if (!link.ChooseUsb(*version)) {
    PrintMessage(kNoUsbKeyboardMessage);
    return false;
  }
  return true;
}

std::optional<KeyboardImage> LoadTemplate(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "zarvo-cli write: cannot open " << path << ": " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  KeyboardImage image{};
  file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
  // A template file is the 2048 image bytes; a longer file gives its first 2048 bytes, as in the editor.
  if (file.gcount() != static_cast<std::streamsize>(image.size())) {
    PrintMessage(kUnexpectedFileFormatMessage);
    return std::nullopt;
  }
  return image;
}

int RunRead(const TransferOptions& options, const std::string& outputPath) {
  SystemLinkBackends backends;
  KeyboardLink link(backends.Services());
  if (!ChoosePort(link, backends, options.port)) return kExitFailure;
  KeyboardImage image{};
  ResetImage(image, kBlankImageModel);
  const TransferResult result = link.Read(image, kBlankImageModel, MakeCallbacks());
  // After a failed read the image is a blank template; it is not what the user asked for, so nothing is saved.
  if (!result.Completed()) return kExitFailure;
  const WriteResult saved = WriteFileAtomically(outputPath, image);
  if (!saved.Ok()) {
    std::cerr << "zarvo-cli read: cannot save " << outputPath << ": " << DescribeWriteStep(saved.failedStep) << ": "
              << std::strerror(saved.error) << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

int RunWrite(const TransferOptions& options) {
  const std::optional<KeyboardImage> image = LoadTemplate(options.templatePath);
  if (!image) return kExitFailure;
  StderrReporter reporter;
  if (!CheckImage(*image, reporter) && !options.force) {
    std::cerr << "zarvo-cli write: not written; give --force to write this template anyway\n";
    return kExitFailure;
  }
  SystemLinkBackends backends;
  KeyboardLink link(backends.Services());
  if (!ChoosePort(link, backends, options.port)) return kExitFailure;
  const ImageAssembler assemble = [&image](KeyboardImage& transferImage) {
    transferImage = *image;
    return true;
  };
  return link.Write(assemble, MakeCallbacks()).Completed() ? kExitOk : kExitFailure;
}

CLI::Option* AddPortOption(CLI::App* command, TransferOptions& options) {
  return command
      ->add_option("--port", options.port, "Where the keyboard is: usb, or ps2 (through the keyboard port driver)")
      ->required()
      ->check(CLI::IsMember({"usb", "ps2"}));
}

void AddTransferCommands(CLI::App& app, CommandResult& result) {
  auto readOptions = std::make_shared<TransferOptions>();
  auto outputPath = std::make_shared<std::string>();
  CLI::App* read = app.add_subcommand("read", "Read the keyboard's image into a template file");
  AddPortOption(read, *readOptions);
  read->add_option("-o,--output", *outputPath, "Template file to write")->required();
  read->callback([&result, readOptions, outputPath] { result.exitCode = RunRead(*readOptions, *outputPath); });

  auto writeOptions = std::make_shared<TransferOptions>();
  CLI::App* write = app.add_subcommand("write", "Write a template file into the keyboard");
  write->add_option("TEMPLATE", writeOptions->templatePath, "Template file to write into the keyboard")->required();
  AddPortOption(write, *writeOptions);
  write->add_flag("--force", writeOptions->force, "Write even a template that fails the template checks");
  write->callback([&result, writeOptions] { result.exitCode = RunWrite(*writeOptions); });
}

const bool registered = RegisterCommandGroup(30, AddTransferCommands);

}  // namespace
}  // namespace zarvo::cli
