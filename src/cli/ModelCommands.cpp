// zarvo-cli models, zarvo-cli layout MODEL: the keyboard model catalogue and a model's key tables.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "CliCommands.h"
#include "KeyboardModels.h"

namespace zarvo::cli {
namespace {

// Key names are raw 8-bit text; a field is quoted when a CSV reader would otherwise split or
// misread it (comma, double quote, line break), doubling the quotes inside.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void PrintModels(std::ostream& out) {
  for (std::int32_t code : KeyboardMenuOrder()) {
    const KeyboardModel& model = *FindModel(code);
    out << model.code << ' ' << model.name << ' ' << model.keyCount << ' ' << (model.magneticReader ? 1 : 0) << '\n';
  }
}

void PrintLayout(const KeyboardModel& model, std::ostream& out) {
  out << "position,name,key_number,x,y,w,h,left,right,up,down\n";
  for (int position = 0; position < model.keyCount; ++position) {
    const KeyLayout& key = model.keys[static_cast<std::size_t>(position)];
    out << position << ',' << CsvField(key.name) << ',' << key.keyNumber << ',' << key.x << ',' << key.y << ',' << key.w
        << ',' << key.h << ',' << key.neighbour[kLeft] << ',' << key.neighbour[kRight] << ',' << key.neighbour[kUp]
        << ',' << key.neighbour[kDown] << '\n';
  }
}

void AddModelCommands(CLI::App& app, CommandResult& result) {
  CLI::App* models = app.add_subcommand("models", "List the keyboard models: code, name, key count, card reader (1/0)");
  models->callback([&result] {
    PrintModels(std::cout);
    result.exitCode = kExitOk;
  });

  auto modelName = std::make_shared<std::string>();
  CLI::App* layout = app.add_subcommand("layout", "Print a model's key table as CSV, one row per list position");
  layout->add_option("MODEL", *modelName, "Model name (TQ480, ...) or code (2013, ...)")->required();
  layout->callback([&result, modelName] {
    const KeyboardModel* model = FindModelByNameOrCode(*modelName);
    if (model == nullptr) {
      std::cerr << "zarvo-cli layout: unknown keyboard model \"" << *modelName << "\"; use a name or code of:";
      for (const KeyboardModel& known : AllModels()) std::cerr << ' ' << known.name << " (" << known.code << ')';
      std::cerr << '\n';
      result.exitCode = kExitUsage;
      return;
    }
    PrintLayout(*model, std::cout);
    result.exitCode = kExitOk;
  });
}

// After the key commands: groups of one order would come in the order the linker happened to put their files.
const bool modelCommandsRegistered = RegisterCommandGroup(15, AddModelCommands);

}  // namespace

CLI::Validator ModelValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        if (FindModelByNameOrCode(value) != nullptr) return {};
        return "unknown keyboard model " + value + " (TQ210, TQ230, TQ480, MV130, MV150, MV110, or its code from zarvo-cli models)";
      },
      "MODEL", "keyboard model");
}

}  // namespace zarvo::cli
