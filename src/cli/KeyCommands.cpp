// zarvo-cli key ... and zarvo-cli words [--reference]: what a key text becomes in the keyboard image, for people who
// author templates. Texts travel as raw 8-bit bytes in both directions.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "HexBytes.h"
#include "KeyCodec.h"
#include "KeyWordReference.h"
#include "KeyWords.h"

namespace zarvo::cli {
namespace {

void WriteLine(std::string_view text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout << '\n';
}

// A key text may begin with "-", which the parser would take for an option: such a text is picked up from
// what the parser leaves over, and "--" before a text always works ("--" before "-h" or "--help").
void AddTextCommand(CLI::App& parent, const std::string& name, const std::string& description,
                    std::function<void(const std::string&)> run, CommandResult& result) {
  auto text = std::make_shared<std::string>();
  CLI::App* command = parent.add_subcommand(name, description);
  CLI::Option* option = command->add_option("TEXT", *text, "key text; put -- before a text that begins with -");
  command->allow_extras();
  command->callback([command, option, text, run = std::move(run), &result] {
    std::vector<std::string> extras = command->remaining();
    // The parser lists the "--" mark itself among what it left over.
    if (const auto mark = std::find(extras.begin(), extras.end(), "--"); mark != extras.end()) extras.erase(mark);
    if (option->count() == 0 && extras.size() == 1) {
      *text = extras.front();
    } else if (option->count() == 0 || !extras.empty()) {
      std::cerr << "zarvo-cli key " << command->get_name() << ": give exactly one key text (put -- before a text"
                << " that begins with -)\nRun with --help for more information.\n";
      result.exitCode = kExitUsage;
      return;
    }
    run(*text);
  });
}

void AddKeyCommands(CLI::App& app, CommandResult& result) {
  CLI::App* key = app.add_subcommand("key", "Check, encode and decode one key text");
  key->require_subcommand(1);

  AddTextCommand(
      *key, "check", "Print ascii, scancode or invalid; exit status 1 when invalid",
      [&result](const std::string& text) {
        if (IsAsciiKeyText(text)) {
          WriteLine("ascii");
        } else if (IsScanCodeKeyText(text)) {
          WriteLine("scancode");
        } else {
          WriteLine("invalid");
          result.exitCode = kExitFailure;
        }
      },
      result);

  AddTextCommand(
      *key, "encode", "Print the bytes of the key text, without the terminator",
      [&result](const std::string& text) {
        if (!IsValidKeyText(text)) {
          std::cerr << kWrongWordMessage << '\n';
          result.exitCode = kExitFailure;
          return;
        }
        const Bytes bytes = EncodeKeyText(text);
        WriteLine(HexBytes(bytes.data(), bytes.size()));
      },
      result);

  AddTextCommand(
      *key, "length", "Print the number of bytes the key text takes, without the terminator",
      [](const std::string& text) { WriteLine(std::to_string(EncodedKeyLength(text))); }, result);

  AddTextCommand(
      *key, "decimal", "Print the ASCII decimal display form (empty when not ASCII mode text)",
      [](const std::string& text) { WriteLine(ToDecimalDisplay(text)); }, result);

  auto hex = std::make_shared<std::vector<std::string>>();
  CLI::App* decode = key->add_subcommand("decode", "Print the key text of one key content given in hex bytes");
  decode->add_option("HEX", *hex, "bytes as two hex digits, one per argument or several in one")->required();
  decode->callback([hex, &result] {
    const HexArguments parsed = ParseHexArguments(*hex);
    if (parsed.badToken) {
      std::cerr << "zarvo-cli key decode: not a byte in hex: " << *parsed.badToken << '\n';
      result.exitCode = kExitUsage;
      return;
    }
    const Bytes& bytes = parsed.bytes;
    if (bytes.empty()) {
      std::cerr << "zarvo-cli key decode: no bytes given\n";
      result.exitCode = kExitUsage;
      return;
    }
    WriteLine(DecodeKeyContent(bytes, 0, bytes.size()).text);
  });
}

std::string_view FamilyName(KeyWordFamily family) {
  switch (family) {
    case KeyWordFamily::Function: return "function";
    case KeyWordFamily::SingleByte: return "single-byte";
    case KeyWordFamily::MultiByte: return "multi-byte";
    case KeyWordFamily::Consumer: return "consumer";
    case KeyWordFamily::Prefix: return "prefix";
  }
  return "";
}

void PrintWords() {
  for (KeyWordFamily family : {KeyWordFamily::Function, KeyWordFamily::SingleByte, KeyWordFamily::MultiByte,
                               KeyWordFamily::Consumer, KeyWordFamily::Prefix}) {
    for (const KeyWord& entry : KeyWordsOf(family)) {
      std::string line(FamilyName(family));
      line.append("\t").append(entry.word).append("\t").append(HexBytes(entry.bytes, entry.length));
      if (!entry.decodes) line.append("\tdecodes as ").append(WordForScanCode(entry.bytes[0]));
      WriteLine(line);
    }
    if (family == KeyWordFamily::Function) {
      for (const NumberedFunctionWord& entry : NumberedFunctionWords()) {
        std::ostringstream line;
        line << FamilyName(family) << '\t' << entry.prefix << "N]\t" << entry.bytes << " (N from " << entry.minimum
             << " to " << entry.maximum << ')';
        WriteLine(line.str());
      }
    }
  }
}

// The same text as the editor's key word table, tabs and all, so scripts can compare it or page through it.
void PrintReference() {
  const std::string& text = KeyWordReferenceText();
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void AddWordsCommand(CLI::App& app) {
  auto reference = std::make_shared<bool>(false);
  CLI::App* words = app.add_subcommand("words", "List every key word with its bytes, family by family");
  words->add_flag("--reference", *reference,
                  "Print the key word table of the editor's Help menu instead: scan-code words with descriptions");
  words->callback([reference] {
    if (*reference) {
      PrintReference();
    } else {
      PrintWords();
    }
  });
}

const bool registered = RegisterCommandGroup(10, [](CLI::App& app, CommandResult& result) {
  AddKeyCommands(app, result);
  AddWordsCommand(app);
});

}  // namespace
}  // namespace zarvo::cli
