#include "PageForms.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PageBridge.h"
#include "PageContract.h"
#include "UserInterfaceServices.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogUnits.h"
#include "settings/KeyboardPropertiesForm.h"
#include "settings/ReaderPropertiesForm.h"

namespace zarvo {
namespace {

using nlohmann::json;
// A user's event in the open form; nothing for an answer the contract does not allow, which ends the form as Cancel.
using FormAnswer = std::optional<contract::FormEvent>;

// A drop-down list closed is one line high: the height that counts when its label is looked for.
constexpr int kClosedListHeight = 12;
// A label beside a control stands at most this far from it (dialog units); one further along the line labels
// something else.
constexpr double kLabelGap = 12;

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return "button";
    case ControlKind::DefaultButton:
      return "default";
    case ControlKind::Edit:
      return "edit";
    case ControlKind::Radio:
      return "radio";
    case ControlKind::Check:
      return "check";
    case ControlKind::Label:
      return "label";
    case ControlKind::Group:
      return "group";
    case ControlKind::DropDown:
      return "list";
  }
  return "label";
}

// A place in dialog units; controls made in pixels are converted with the layouts' own base units, which is all
// the finding of labels and groups below needs.
struct Area {
  double x, y, width, height;
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
};

struct FormControl {
  int id = 0;
  std::string kind;
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;
  bool pixels = false;  // placed in pixels of the client area, not in dialog units
  json value;           // null for a control without one
  bool shown = true;
  bool enabled = true;
  json extra = json::object();

  Area Place() const {
    if (!pixels) {
      return {double(x), double(y), double(width), double(kind == "list" ? kClosedListHeight : height)};
    }
    return {x * 4.0 / kDesignBaseX, y * 8.0 / kDesignBaseY, width * 4.0 / kDesignBaseX, height * 8.0 / kDesignBaseY};
  }
  // The user can change it only where it shows and is enabled; the page's word for any other is not taken.
  bool Editable() const { return shown && enabled; }
};

// One modal form on the page, from its opening to its end.
class PageForm {
 public:
  PageForm(std::string_view caption, int width, int height) : caption_(caption), width_(width), height_(height) {}

  FormControl& Add(const ControlLayout& layout) {
    FormControl control;
    control.id = layout.id;
    control.kind = KindName(layout.kind);
    control.text = page::Latin1ToUtf8(layout.text);
    control.x = layout.x;
    control.y = layout.y;
    control.width = layout.width;
    control.height = layout.height;
    controls_.push_back(std::move(control));
    return controls_.back();
  }
  FormControl& AddInPixels(int id, std::string_view kind, const DialogRect& rect) {
    FormControl control;
    control.id = id;
    control.kind = kind;
    control.x = rect.x;
    control.y = rect.y;
    control.width = rect.width;
    control.height = rect.height;
    control.pixels = true;
    controls_.push_back(std::move(control));
    return controls_.back();
  }
  FormControl* Find(int id) {
    const auto it = std::find_if(controls_.begin(), controls_.end(), [id](const FormControl& c) { return c.id == id; });
    return it == controls_.end() ? nullptr : &*it;
  }

  // Shows the form; the user's first event (nothing: the page's answer was none the contract allows).
  FormAnswer Open() { return page::Ask<contract::request::FormOpen>(Describe()); }
  // The form stays; `show` sets what its controls show (id -> value). The user's next event.
  FormAnswer Next(std::map<std::string, contract::FormValue> show = {}) {
    return page::Ask<contract::request::FormNext>({std::move(show)});
  }
  void Close() { page::Ask<contract::request::FormClose>({}); }

  // A value the event carries for a control the user could change; none for any other or one of the wrong type.
  std::optional<bool> Flag(const FormAnswer& event, int id) {
    const bool* value = Value<bool>(event, id);
    if (value == nullptr) return std::nullopt;
    return *value;
  }
  std::optional<int> Index(const FormAnswer& event, int id, std::size_t count) {
    const int* index = Value<int>(event, id);
    if (index == nullptr || *index < 0 || *index >= static_cast<long long>(count)) return std::nullopt;
    return *index;
  }
  // In the core's Latin-1.
  std::optional<std::string> Text(const FormAnswer& event, int id) {
    const std::string* value = Value<std::string>(event, id);
    if (value == nullptr) return std::nullopt;
    return page::Utf8ToLatin1(*value);
  }

 private:
  template <class T>
  const T* Value(const FormAnswer& event, int id) {
    const FormControl* control = Find(id);
    if (control == nullptr || !control->Editable() || !event) return nullptr;
    const auto value = event->values.find(std::to_string(id));
    return value == event->values.end() ? nullptr : std::get_if<T>(&value->second);
  }

  // The smallest group box around a control's corner: the page nests the control in it, so assistive technology
  // reads it with the group's title ("Track2 Properties", "Enable data"). Controls made in pixels stay outside.
  int ContainerOf(std::size_t index) const {
    const FormControl& control = controls_[index];
    if (control.pixels) return -1;
    const Area place = control.Place();
    int best = -1;
    double bestSize = 0;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      const FormControl& group = controls_[i];
      if (i == index || group.kind != "group" || group.pixels) continue;
      const Area box = group.Place();
      if (place.x < box.x || place.y < box.y || place.x >= box.Right() || place.y >= box.Bottom()) continue;
      const double size = box.width * box.height;
      if (best < 0 || size < bestSize) {
        best = static_cast<int>(i);
        bestSize = size;
      }
    }
    return best;
  }

  // The label that names an edit box, list or number edit: the one just before it on its line, else the one just
  // after it, else the nearest above it.
  int LabelOf(std::size_t index) const {
    const Area place = controls_[index].Place();
    int left = -1, right = -1, above = -1;
    double leftGap = 0, rightGap = 0, aboveGap = 0;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      const FormControl& label = controls_[i];
      if (label.kind != "label" || label.text.empty()) continue;
      const Area box = label.Place();
      const double overlap = std::min(place.Bottom(), box.Bottom()) - std::max(place.y, box.y);
      const int candidate = static_cast<int>(i);
      if (overlap > 1) {
        if (box.Right() <= place.x + 2 && place.x - box.Right() <= kLabelGap) {
          const double gap = place.x - box.Right();
          if (left < 0 || gap < leftGap) left = candidate, leftGap = gap;
        } else if (box.x >= place.Right() - 2 && box.x - place.Right() <= kLabelGap) {
          const double gap = box.x - place.Right();
          if (right < 0 || gap < rightGap) right = candidate, rightGap = gap;
        }
      } else if (box.Bottom() <= place.y + 1 && box.x < place.Right() && box.Right() > place.x) {
        const double gap = place.y - box.Bottom();
        if (above < 0 || gap < aboveGap) above = candidate, aboveGap = gap;
      }
    }
    return left >= 0 ? left : right >= 0 ? right : above;
  }

  // Both settings forms close on the same Cancel button.
  static_assert(kbproperties::kCancel == mrproperties::kCancel);

  contract::FormDescription Describe() const {
    contract::FormDescription form;
    form.caption = page::Latin1ToUtf8(caption_);
    form.width = width_;
    form.height = height_;
    form.font = {kDialogFontFamily, kDialogFontPixelSize};
    form.cancelId = kbproperties::kCancel;
    form.closedListHeight = kClosedListHeight;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      const FormControl& c = controls_[i];
      contract::FormControl& entry = form.controls.emplace_back();
      entry.index = static_cast<int>(i);
      entry.id = c.id;
      entry.kind = contract::FromWireName<contract::FormControlKind>(c.kind).value_or(contract::FormControlKind::Label);
      entry.text = c.text;
      entry.x = c.x;
      entry.y = c.y;
      entry.width = c.width;
      entry.height = c.height;
      entry.pixels = c.pixels;
      entry.shown = c.shown;
      entry.enabled = c.enabled;
      entry.value = contract::FromJson<contract::FormValue>(c.value);
      entry.container = ContainerOf(i);
      if (c.kind == "edit" || c.kind == "list" || c.kind == "spin") entry.label = LabelOf(i);
      // The extras a kind of control has.
      auto extra = [&c](const char* name, auto& member) {
        const auto found = c.extra.find(name);
        if (found == c.extra.end()) return;
        using Member = typename std::decay_t<decltype(member)>::value_type;
        member = contract::FromJson<Member>(*found);
      };
      extra("items", entry.items);
      extra("limit", entry.limit);
      extra("checkOnLeave", entry.checkOnLeave);
      extra("minimum", entry.minimum);
      extra("maximum", entry.maximum);
    }
    return form;
  }

  std::string caption_;
  int width_;
  int height_;
  std::vector<FormControl> controls_;
};

std::string EventOf(const FormAnswer& event) {
  return event ? std::string(contract::WireName(event->event)) : std::string();
}

// The control the event names under `key` ("id", "steps" or "focus"); 0 when it names none.
int IdOf(const FormAnswer& event, std::string_view key) {
  if (!event) return 0;
  const std::optional<int>& id = key == "steps" ? event->steps : key == "focus" ? event->focus : event->id;
  return id.value_or(0);
}

json Items(std::span<const std::string_view> texts) {
  json items = json::array();
  for (const std::string_view text : texts) items.push_back(page::Latin1ToUtf8(text));
  return items;
}

}  // namespace

bool EditKeyboardPropertiesOnPage(KeyboardSettings& values) {
  using namespace kbproperties;
  KeyboardPropertiesForm form(values);
  const DialogSize size = KeyboardPropertiesForm::ClientSize();
  PageForm page(kCaption, size.width, size.height);
  for (const ControlLayout& layout : KeyboardPropertiesLayout()) {
    FormControl& control = page.Add(layout);
    const ControlState state = form.StateOf(layout.id);
    if (layout.kind == ControlKind::Check) control.value = form.Checked(layout.id);
    if (layout.kind == ControlKind::DropDown) {
      control.value = form.Selection(layout.id);
      control.extra["items"] = Items(state.items);
    }
    control.shown = state.shown;
    control.enabled = state.enabled;
  }
  FormControl& delay = page.AddInPixels(kDelayEdit, "spin", kDelayEditPixels);
  delay.value = std::to_string(form.Delay().Position());
  delay.extra["minimum"] = form.Delay().Minimum();
  delay.extra["maximum"] = form.Delay().Maximum();

  FormAnswer event = page.Open();
  for (;;) {
    const std::string kind = EventOf(event);
    if (kind == "ok") {
      for (const int id : KeyboardFlagIds()) {
        if (const std::optional<bool> checked = page.Flag(event, id)) form.SetChecked(id, *checked);
      }
      for (const int id : {kBaudList, kParityList, kBitsList}) {
        if (const std::optional<int> index = page.Index(event, id, form.StateOf(id).items.size())) {
          form.Select(id, *index);
        }
      }
      values = form.Accept(page.Text(event, kDelayEdit).value_or(std::string()));
      page.Close();
      return true;
    }
    if (kind == "step" && IdOf(event, "id") == kDelayEdit) {
      // An arrow, or the Up or Down key: from the edit's number, stopping at the range's ends.
      const int steps = std::clamp(IdOf(event, "steps"), -1000, 1000);
      const int position = form.Delay().StepBy(page.Text(event, kDelayEdit).value_or(std::string()), steps);
      event = page.Next({{std::to_string(kDelayEdit), std::to_string(position)}});
      continue;
    }
    if (kind == "commit" && IdOf(event, "id") == kDelayEdit) {
      // The edit's text done with (the focus left it): a valid number becomes the arrows' position.
      form.Delay().Take(page.Text(event, kDelayEdit).value_or(std::string()));
      event = page.Next();
      continue;
    }
    if (kind == "leave") {
      event = page.Next();
      continue;
    }
    // Cancel, Escape, or an answer the page should not have given.
    page.Close();
    return false;
  }
}

bool EditReaderPropertiesOnPage(ReaderSettings& values, UserInterfaceServices& messages) {
  ReaderPropertiesForm form(values);
  const DialogSize size = ReaderPropertiesForm::ClientSize();
  PageForm page(mrproperties::kCaption, size.width, size.height);
  for (const ControlLayout& layout : ReaderPropertiesLayout()) {
    FormControl& control = page.Add(layout);
    const ControlState state = form.StateOf(layout.id);
    control.shown = state.shown;
    control.enabled = state.enabled;
    if (layout.kind == ControlKind::Check || layout.kind == ControlKind::Radio) control.value = form.Checked(layout.id);
    if (layout.kind == ControlKind::Edit) {
      control.value = page::Latin1ToUtf8(form.Text(layout.id));
      control.extra["limit"] = form.Limit(layout.id);
      control.extra["checkOnLeave"] = true;
    }
  }
  // The controls' states as the event gives them. An edit's text grows no further than its box lets the user
  // type, whatever the page sends.
  auto take = [&](const FormAnswer& event) {
    for (const ControlLayout& layout : ReaderPropertiesLayout()) {
      if (layout.kind == ControlKind::Check || layout.kind == ControlKind::Radio) {
        if (const std::optional<bool> checked = page.Flag(event, layout.id)) form.SetChecked(layout.id, *checked);
      } else if (layout.kind == ControlKind::Edit) {
        const std::optional<std::string> text = page.Text(event, layout.id);
        if (text && ReaderEditAccepts(*text, form.Limit(layout.id), form.Text(layout.id))) {
          form.SetText(layout.id, *text);
        }
      }
    }
  };
  auto check = [&](int editId) {
    if (form.Limit(editId) == 0) return;
    if (const std::optional<std::string> message = form.CheckField(editId)) messages.Warn(*message);
  };

  FormAnswer event = page.Open();
  for (;;) {
    const std::string kind = EventOf(event);
    if (kind == "leave") {
      take(event);
      check(IdOf(event, "id"));
      event = page.Next();
      continue;
    }
    if (kind == "ok") {
      // Closing straight from a box (Enter in it) must not skip the box's check.
      take(event);
      check(IdOf(event, "focus"));
      values = form.Accept();
      page.Close();
      return true;
    }
    if (kind == "step" || kind == "commit") {
      event = page.Next();
      continue;
    }
    page.Close();
    return false;
  }
}

}  // namespace zarvo
