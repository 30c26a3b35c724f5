#pragma once
// The catalogue of the six keyboard models and their key tables.
#include <cstdint>
#include <span>
#include <string_view>

namespace zarvo {

inline constexpr std::int32_t kModelTQ480 = 2013;
inline constexpr std::int32_t kModelTQ210 = 2014;
inline constexpr std::int32_t kModelTQ230 = 2015;
inline constexpr std::int32_t kModelMV150 = 2016;
inline constexpr std::int32_t kModelMV110 = 2017;
inline constexpr std::int32_t kModelMV130 = 2018;
inline constexpr std::int32_t kDefaultModelCode = kModelTQ480;
// A keyboard's image does not say which model it is: a read without a template (the command line, a bench
// roll-out's backup and check) starts from this model's blank image and checks what came against its tables.
inline constexpr std::int32_t kBlankImageModel = kModelTQ480;

// TQ480: the KeyLock key, and the key whose content the image keeps equal to it.
inline constexpr int kTQ480KeyLockKeyNumber = 161;
inline constexpr int kTQ480KeyLockPairNumber = 122;

enum Direction { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

// One key of a model, by list position.
struct KeyLayout {
  std::string_view name;
  int keyNumber;  // 1..176
  int x, y, w, h;
  int neighbour[4];  // list positions, indexed by Direction
};

struct KeyboardModel {
  std::int32_t code;
  std::string_view name;
  int keyCount;
  std::uint16_t selectCommandId;
  std::string_view menuCaption;
  std::string_view prompt;
  bool magneticReader;
  std::string_view defaultTextTemplate;
  std::span<const KeyLayout> keys;  // keyCount entries, list order
};

// The six models in the order of their codes.
std::span<const KeyboardModel> AllModels();
// Model codes in the order of the Keyboard menu.
std::span<const std::int32_t> KeyboardMenuOrder();
// nullptr when the code is none of the six.
const KeyboardModel* FindModel(std::int32_t code);
// The model a Keyboard menu command selects; nullptr for any other command id.
const KeyboardModel* FindModelByCommandId(std::uint16_t commandId);
// By name ("TQ480", letters in any case) or code ("2013"); nullptr when neither matches.
const KeyboardModel* FindModelByNameOrCode(std::string_view nameOrCode);
// The model whose tables a code uses: its own, or TQ480's for an unknown code.
const KeyboardModel& ModelTablesFor(std::int32_t code);
// Arrow-key neighbour (direction: a Direction value); 0 for a list position outside the
// model or a direction that is none of the four.
int Neighbour(std::int32_t code, int direction, int listPosition);

// Models whose Enter is the L-shaped pair of list positions 28 and 41.
bool HasLShapedEnter(std::int32_t code);
inline constexpr int kEnterUpperPosition = 28;
inline constexpr int kEnterPosition = 41;

}  // namespace zarvo
