#include "settings/CMREdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <string>

#include "UserInterfaceServices.h"
#include "dialogs/DialogFont.h"
#include "dialogs/LayoutControls.h"

namespace zarvo {
namespace {

// The edit box's text limit (ReaderEditAccepts). Each character must be one byte of the field, so only Latin-1
// characters are taken.
class TextLimitValidator final : public QValidator {
 public:
  TextLimitValidator(int limit, QLineEdit* edit) : QValidator(edit), limit_(limit) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { last_ = text; });
  }

  // The text the dialog puts into the box, which may be longer than the limit. The box must take it as valid
  // input: a box whose text counts as invalid stops refusing what is typed into it.
  void Admit(const QString& text) { last_ = text; }

  State validate(QString& input, int& /*position*/) const override {
    for (const QChar c : input) {
      if (c.unicode() == 0 || c.unicode() > 0xFF) return Invalid;
    }
    const QByteArray typed = input.toLatin1();
    const QByteArray before = last_.toLatin1();
    return ReaderEditAccepts(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())),
                             static_cast<std::size_t>(limit_),
                             std::string_view(before.constData(), static_cast<std::size_t>(before.size())))
               ? Acceptable
               : Invalid;
  }

 private:
  int limit_;
  QString last_;
};

QString ToText(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text) {
  const QByteArray latin1 = text.toLatin1();
  return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

}  // namespace

CMREdit::CMREdit(const ReaderSettings& values, UserInterfaceServices& messages, QWidget* parent)
    : QDialog(parent), values_(values), messages_(messages) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const QtDialogUnits units(font());

  std::map<int, TextLimitValidator*> limits;
  const ReaderPropertiesForm form(values_);
  // Each edit box keeps to its field's limit and has its text checked when the focus leaves it (eventFilter).
  const auto makeOwn = [this, &form, &limits](const ControlLayout& layout) -> QWidget* {
    if (layout.kind != ControlKind::Edit) return MakeLayoutList(*this, form.StateOf(layout.id).items);
    auto* edit = new QLineEdit(this);
    if (const std::size_t limit = form.Limit(layout.id); limit != 0) {
      limits[layout.id] = new TextLimitValidator(static_cast<int>(limit), edit);
      edit->setValidator(limits[layout.id]);
    }
    edit->installEventFilter(this);
    return edit;
  };
  for (const auto& [id, control] : MakeLayoutControls(*this, ReaderPropertiesLayout(), units, makeOwn)) {
    Register(id, control);
  }
  connect(static_cast<QPushButton*>(Control(kOk)), &QPushButton::clicked, this, &CMREdit::accept);
  connect(static_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this, &CMREdit::reject);

  // Data exchange into the controls.
  for (const ControlLayout& layout : ReaderPropertiesLayout()) {
    if (layout.kind == ControlKind::Check || layout.kind == ControlKind::Radio) {
      static_cast<QAbstractButton*>(Control(layout.id))->setChecked(form.Checked(layout.id));
    }
  }
  for (const ReaderTextField& field : kReaderTextFields) {
    const QString text = ToText(form.Text(field.controlId));
    limits.at(field.controlId)->Admit(text);
    Edit(field.controlId)->setText(text);
  }

  ApplyFormStates(*this, controls_, [&form](int id) { return form.StateOf(id); }, ReaderPropertiesForm::ClientSize(),
                  units);
}

void CMREdit::Register(int id, QWidget* control) {
  control->setObjectName(QStringLiteral("control%1").arg(id));
  controls_[id] = control;
}

QWidget* CMREdit::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

QCheckBox* CMREdit::CheckBox(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }
QLineEdit* CMREdit::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

ReaderPropertiesForm CMREdit::FormFromControls() const {
  ReaderPropertiesForm form(values_);
  for (const ControlLayout& layout : ReaderPropertiesLayout()) {
    if (layout.kind == ControlKind::Check || layout.kind == ControlKind::Radio) {
      form.SetChecked(layout.id, static_cast<QAbstractButton*>(Control(layout.id))->isChecked());
    }
  }
  for (const ReaderTextField& field : kReaderTextFields) form.SetText(field.controlId, ToBytes(Edit(field.controlId)->text()));
  return form;
}

void CMREdit::CheckField(int editId) {
  if (const std::optional<std::string> message = FormFromControls().CheckField(editId)) messages_.Warn(*message);
}

bool CMREdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window taking over (a menu, another program, the message box itself) is not leaving the box.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      for (const auto& [id, control] : controls_) {
        if (control != watched) continue;
        // After the focus has moved on: a modal message box inside the focus change would disturb it. OK may
        // come first (a click whose press and release arrive together); it runs the check that is still due.
        const int editId = id;
        pendingCheck_ = editId;
        QTimer::singleShot(0, this, [this, editId] {
          if (pendingCheck_ != editId) return;
          pendingCheck_ = 0;
          if (isVisible()) CheckField(editId);
        });
        break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CMREdit::accept() {
  // Closing straight from a box (Enter in it, or an OK click that arrives before the focus change is handled) must
  // not skip the box's check: the user learns about the text before it is stored.
  int editId = pendingCheck_;
  if (editId == 0) {
    for (const auto& [id, control] : controls_) {
      if (control == focusWidget() && FormFromControls().Limit(id) != 0) editId = id;
    }
  }
  pendingCheck_ = 0;
  if (editId != 0) CheckField(editId);
  values_ = FormFromControls().Accept();
  QDialog::accept();
}

}  // namespace zarvo
