/*
 * Holds the six keyboard models as one compile-time catalogue, each row pointing at its key layout
 * from the model tables. It answers look-ups by model code, by menu command id, or by a typed name
 * or number. The look-ups that can fail return nullptr, while ModelTablesFor falls back to the
 * default code so it always yields a model. Neighbour builds on that fallback, and HasLShapedEnter
 * answers true for codes outside the catalogue, matching it.
 */
#include "KeyboardModels.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "ModelTables.h"

namespace zarvo {
namespace {

using namespace model_tables;

// Rows are in code order, 2013 to 2018. Each keyCount equals the size of the layout its row points
// to, and Neighbour relies on this to bound list positions. magneticReader is set for codes 2013
// to 2016, the same range that ResetImage gives reader defaults.
constexpr std::array<KeyboardModel, 6> kCatalogue{{
    {kModelTQ480, "TQ480", 124, 32811, "TQ480", "Select TQ480 keyboard\nTQ480", true, "TQ480.txt", kTQ480Layout},
    {kModelTQ210, "TQ210", 122, 32818, "TQ210", "Select TQ210 keyboard\nTQ210", true, "TQ210.txt", kTQ210Layout},
    {kModelTQ230, "TQ230", 134, 32819, "TQ230", "Select TQ230 keyboard\nTQ230", true, "TQ230.txt", kTQ230Layout},
    {kModelMV150, "MV150", 67, 32821, "MV150", "Select MV150 keyboard\nMV150", true, "MV150.txt", kMV150Layout},
    // The MV110 prompt really has the capital "Keyboard"; the other five do not.
    {kModelMV110, "MV110", 17, 32822, "MV110", "Select MV110 Keyboard\nMV110", false, "MV110.txt", kMV110Layout},
    {kModelMV130, "MV130", 176, 32823, "MV130", "Select MV130 keyboard\nMV130", false, "MV130.txt", kMV130Layout},
}};

// The menu uses the same six codes in a different order from the catalogue, so menu order has to
// come from here, not from AllModels().
constexpr std::array<std::int32_t, 6> kMenuOrder{kModelTQ210, kModelTQ230, kModelTQ480,
                                                 kModelMV130, kModelMV150, kModelMV110};

// Folds only A to Z, so every other byte must match exactly. The size test runs first, so
// std::equal never reads past the end of b.
constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char l, char r) { return lower(l) == lower(r); });
}

}  // namespace

std::span<const KeyboardModel> AllModels() { return kCatalogue; }

std::span<const std::int32_t> KeyboardMenuOrder() { return kMenuOrder; }

const KeyboardModel* FindModel(std::int32_t code) {
  for (const KeyboardModel& model : kCatalogue) {
    if (model.code == code) return &model;
  }
  return nullptr;
}

const KeyboardModel* FindModelByCommandId(std::uint16_t commandId) {
  for (const KeyboardModel& model : kCatalogue) {
    if (model.selectCommandId == commandId) return &model;
  }
  return nullptr;
}

// Names are tried before numbers, and a number must be the whole text in decimal. "2013" finds
// TQ480, while " 2013", "2013x" and "+2013" fail to parse, and a value too large for int32 makes
// from_chars report an error. All of these return nullptr.
const KeyboardModel* FindModelByNameOrCode(std::string_view nameOrCode) {
  for (const KeyboardModel& model : kCatalogue) {
    if (SameIgnoringAsciiCase(model.name, nameOrCode)) return &model;
  }
  std::int32_t code = 0;
  const char* end = nameOrCode.data() + nameOrCode.size();
  const auto [next, error] = std::from_chars(nameOrCode.data(), end, code);
  if (nameOrCode.empty() || error != std::errc{} || next != end) return nullptr;
  return FindModel(code);
}

const KeyboardModel& ModelTablesFor(std::int32_t code) {
  // A stored code the editor does not know still has to show a usable keyboard.
  const KeyboardModel* model = FindModel(code);
  // The fallback is dereferenced without a check, which holds because kDefaultModelCode is one of
  // the six catalogue codes.
  return model ? *model : *FindModel(kDefaultModelCode);
}

int Neighbour(std::int32_t code, int direction, int listPosition) {
  const KeyboardModel& model = ModelTablesFor(code);
  // Both checks return 0 before anything is indexed; for example, position 17 on MV110, whose
  // keyCount is 17, returns 0.
  if (listPosition < 0 || listPosition >= model.keyCount) return 0;
  if (direction < kLeft || direction > kDown) return 0;
  return model.keys[static_cast<std::size_t>(listPosition)].neighbour[direction];
}

// Works by exclusion, so an unknown code answers true, which matches ModelTablesFor's fallback to
// TQ480.
bool HasLShapedEnter(std::int32_t code) { return code != kModelMV150 && code != kModelMV110 && code != kModelMV130; }

}  // namespace zarvo
