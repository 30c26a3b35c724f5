#include "settings/CProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <span>
#include <string>
#include <vector>

#include "dialogs/DialogFont.h"

namespace zarvo {
namespace {

// The delay's number edit with its arrows. Whatever is typed stays in the edit as typed; the form decides what OK
// takes of it.
class DelaySpinBox final : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& input, int& /*position*/) const override {
    bool ok = false;
    const int typed = input.trimmed().toInt(&ok);
    if (ok && typed >= minimum() && typed <= maximum()) return QValidator::Acceptable;
    return input.size() <= 8 ? QValidator::Intermediate : QValidator::Invalid;
  }
};

QComboBox* MakeList(QWidget* parent, std::span<const std::string_view> texts) {
  auto* list = new QComboBox(parent);
  for (std::string_view text : texts) list->addItem(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  return list;
}

std::span<const std::string_view> ListTexts(int id) {
  switch (id) {
    case CProperty::kBaudList:
      return kBaudTexts;
    case CProperty::kParityList:
      return kParityTexts;
    default:
      return kBitsTexts;
  }
}

// A drop-down list's size in the resource includes its dropped-down list; closed it is one line high.
void PlaceList(QComboBox* list, const QtDialogUnits& units, int x, int y, int width) {
  list->setGeometry(units.X(x), units.Y(y), units.X(width), list->sizeHint().height());
}

}  // namespace

CProperty::CProperty(const KeyboardSettings& values, QWidget* parent) : QDialog(parent), values_(values) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const QtDialogUnits units(font());

  std::vector<QGroupBox*> groups;
  for (const ControlLayout& layout : KeyboardPropertiesLayout()) {
    const QString text = QString::fromLatin1(layout.text);
    QWidget* control = nullptr;
    switch (layout.kind) {
      case ControlKind::Button:
      case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(layout.kind == ControlKind::DefaultButton);
        control = button;
        break;
      }
      case ControlKind::Edit:
        control = new QLineEdit(this);
        break;
      case ControlKind::Radio:
        control = new QRadioButton(text, this);
        break;
      case ControlKind::Check:
        control = new QCheckBox(text, this);
        break;
      case ControlKind::Label:
        control = new QLabel(text, this);
        break;
      case ControlKind::Group: {
        auto* group = new QGroupBox(text, this);
        groups.push_back(group);
        control = group;
        break;
      }
      case ControlKind::DropDown: {
        QComboBox* list = MakeList(this, ListTexts(layout.id));
        PlaceList(list, units, layout.x, layout.y, layout.width);
        control = list;
        break;
      }
    }
    if (layout.kind != ControlKind::DropDown) {
      control->setGeometry(units.Rect(layout.x, layout.y, layout.width, layout.height));
    }
    if (layout.id != 0) Register(layout.id, control);
  }
  connect(static_cast<QPushButton*>(Control(kOk)), &QPushButton::clicked, this, &CProperty::accept);
  connect(static_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this, &CProperty::reject);

  // The delay entry is made in pixels of the client area when the window is created, not in dialog units.
  auto* delay = new DelaySpinBox(this);
  delay->setRange(kMinimumDelay, kMaximumDelay);
  delay->setKeyboardTracking(false);
  delay->setGeometry(kDelayEditPixels.x, kDelayEditPixels.y, kDelayEditPixels.width, kDelayEditPixels.height);
  delay->setValue(KeyboardPropertiesForm(values_).Delay().Position());
  delay_ = delay;
  Register(kDelayEdit, delay);

  // Group boxes only frame their controls: beneath them and transparent for the mouse.
  for (QGroupBox* group : groups) {
    group->lower();
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  // Data exchange into the controls.
  const KeyboardPropertiesForm form(values_);
  for (int id : KeyboardFlagIds()) CheckBox(id)->setChecked(form.Checked(id));
  for (int id : {kBaudList, kParityList, kBitsList}) List(id)->setCurrentIndex(form.Selection(id));
  const bool shown = form.PortControlsShown();
  for (int id : {kPortGroup, kUsePort, kBaudList, kParityList, kBitsList}) {
    Control(id)->setEnabled(shown);
    Control(id)->setVisible(shown);
  }
  for (int id : {kBaudLabel, kParityLabel, kBitsLabel}) Control(id)->setVisible(shown);

  setFixedSize(units.Size(259, 151));
}

void CProperty::Register(int id, QWidget* control) {
  control->setObjectName(QStringLiteral("control%1").arg(id));
  controls_[id] = control;
}

QWidget* CProperty::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

QCheckBox* CProperty::CheckBox(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }
QComboBox* CProperty::List(int id) const { return qobject_cast<QComboBox*>(Control(id)); }

void CProperty::accept() {
  // Data exchange back from the controls.
  KeyboardPropertiesForm form(values_);
  for (int id : KeyboardFlagIds()) form.SetChecked(id, CheckBox(id)->isChecked());
  for (int id : {kBaudList, kParityList, kBitsList}) form.Select(id, List(id)->currentIndex());
  form.Delay().Take(std::to_string(delay_->value()));
  values_ = form.Accept(delay_->text().toLatin1().toStdString());
  QDialog::accept();
}

}  // namespace zarvo
