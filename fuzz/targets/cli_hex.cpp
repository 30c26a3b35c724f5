// zarvo-cli key decode takes bytes in hex from its arguments. Any argument text either gives bytes or names the
// token it refused, and every byte the command prints in hex reads back as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "HexBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A zero byte splits the input into arguments, as the command line hands them over.
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(data[i]));
    }
  }
  const zarvo::cli::HexArguments parsed = zarvo::cli::ParseHexArguments(arguments);
  if (parsed.badToken && zarvo::cli::ParseHexByte(*parsed.badToken)) __builtin_trap();

  const std::string printed = zarvo::cli::HexBytes(parsed.bytes.data(), parsed.bytes.size());
  const zarvo::cli::HexArguments again = zarvo::cli::ParseHexArguments({printed});
  if (again.badToken || again.bytes != parsed.bytes) __builtin_trap();
  return 0;
}
