#include "settings/CProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <string>

#include "dialogs/DialogFont.h"
#include "dialogs/LayoutControls.h"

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

}  // namespace

CProperty::CProperty(const KeyboardSettings& values, QWidget* parent) : QDialog(parent), values_(values) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const QtDialogUnits units(font());
  const KeyboardPropertiesForm form(values_);

  // The lists get their texts; the delay's entry is not in the layout (below).
  const auto makeOwn = [this, &form](const ControlLayout& layout) -> QWidget* {
    if (layout.kind == ControlKind::Edit) return new QLineEdit(this);
    return MakeLayoutList(*this, form.StateOf(layout.id).items);
  };
  for (const auto& [id, control] : MakeLayoutControls(*this, KeyboardPropertiesLayout(), units, makeOwn)) {
    Register(id, control);
  }
  connect(static_cast<QPushButton*>(Control(kOk)), &QPushButton::clicked, this, &CProperty::accept);
  connect(static_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this, &CProperty::reject);

  // The delay entry is made in pixels of the client area when the window is created, not in dialog units.
  auto* delay = new DelaySpinBox(this);
  delay->setRange(kMinimumDelay, kMaximumDelay);
  delay->setKeyboardTracking(false);
  delay->setGeometry(kDelayEditPixels.x, kDelayEditPixels.y, kDelayEditPixels.width, kDelayEditPixels.height);
  delay->setValue(form.Delay().Position());
  delay_ = delay;
  Register(kDelayEdit, delay);

  // Data exchange into the controls, and what the settings show of them.
  for (const ControlLayout& layout : KeyboardPropertiesLayout()) {
    if (layout.kind == ControlKind::Check) CheckBox(layout.id)->setChecked(form.Checked(layout.id));
    if (layout.kind == ControlKind::DropDown) List(layout.id)->setCurrentIndex(form.Selection(layout.id));
  }
  ApplyFormStates(*this, controls_, [&form](int id) { return form.StateOf(id); }, KeyboardPropertiesForm::ClientSize(),
                  units);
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
