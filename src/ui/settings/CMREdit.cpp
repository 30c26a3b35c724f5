#include "settings/CMREdit.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <string>

#include "ReaderStringField.h"
#include "UserInterfaceServices.h"
#include "dialogs/DialogUnits.h"

namespace zarvo {
namespace {

enum class Kind { Button, DefaultButton, Edit, Radio, Check, Label, Group };

struct ControlLayout {
  int id;  // 0: the control has no id
  Kind kind;
  const char* text;
  int x, y, width, height;  // dialog units
};

// The dialog resource, in creation order (which is also the order of the Tab key).
constexpr ControlLayout kLayout[] = {
    {2, Kind::Button, "Cancel", 282, 24, 50, 14},
    {1, Kind::DefaultButton, "OK", 282, 6, 50, 14},
    {1065, Kind::Edit, "", 72, 15, 70, 12},
    {1060, Kind::Edit, "", 72, 30, 70, 12},
    {1079, Kind::Radio, "Skip output of track with error", 149, 18, 109, 10},
    {1080, Kind::Radio, "No data output with any error", 149, 32, 107, 10},
    {1069, Kind::Check, "Enable beep at good read", 14, 48, 98, 10},
    {1070, Kind::Check, "Enable 3 beepsat card read error", 14, 59, 119, 10},
    {1030, Kind::Check, "Enable data", 14, 89, 54, 10},
    {1034, Kind::Check, "Enable start sentinel", 14, 100, 79, 10},
    {1027, Kind::Edit, "", 36, 112, 67, 12},
    {1036, Kind::Check, "Enable LRC output", 118, 89, 76, 10},
    {1031, Kind::Check, "Enable separator", 118, 100, 69, 10},
    {1094, Kind::Edit, "", 172, 112, 49, 12},
    {1038, Kind::Check, "Enable end sentinel", 233, 100, 78, 10},
    {1028, Kind::Edit, "", 258, 112, 73, 12},
    {1044, Kind::Check, "Enable data", 13, 148, 54, 10},
    {1048, Kind::Check, "Enable start sentinel", 13, 157, 79, 10},
    {1041, Kind::Edit, "", 37, 169, 69, 12},
    {1050, Kind::Check, "Enable LRC output", 117, 148, 76, 10},
    {1045, Kind::Check, "Enable seperator", 117, 157, 69, 10},
    {1043, Kind::Edit, "", 173, 169, 50, 12},
    {1052, Kind::Check, "Enable end sentinel", 234, 157, 78, 10},
    {1042, Kind::Edit, "", 257, 169, 74, 12},
    {1058, Kind::Check, "Enable data", 13, 204, 54, 10},
    {1062, Kind::Check, "Enable start sentinel", 13, 215, 79, 10},
    {1055, Kind::Edit, "", 38, 225, 71, 12},
    {1064, Kind::Check, "Enable LRC output", 117, 204, 76, 10},
    {1059, Kind::Check, "Enable seperator", 117, 215, 69, 10},
    {1057, Kind::Edit, "", 174, 224, 51, 12},
    {1066, Kind::Check, "Enable end sentinel", 236, 215, 97, 10},
    {1056, Kind::Edit, "", 260, 225, 70, 12},
    {0, Kind::Label, "Field Terminator:", 118, 226, 53, 8},
    {0, Kind::Label, "Prefix:", 14, 112, 20, 8},
    {0, Kind::Label, "Suffix:", 233, 114, 20, 8},
    {0, Kind::Label, "Field Terminator:", 118, 112, 53, 8},
    {0, Kind::Group, "Track1 Properties", 7, 76, 329, 53},
    {0, Kind::Label, "Prefix:", 13, 169, 20, 8},
    {0, Kind::Label, "Suffix:", 234, 172, 20, 8},
    {0, Kind::Label, "Field Terminator:", 117, 172, 53, 8},
    {0, Kind::Group, "Track2 Properties", 7, 132, 329, 54},
    {0, Kind::Label, "Prefix:", 14, 226, 20, 8},
    {0, Kind::Label, "Suffix:", 237, 226, 20, 8},
    {0, Kind::Group, "Track3 Properties", 7, 191, 330, 52},
    {0, Kind::Label, "Card Data Suffix:", 14, 32, 54, 8},
    {0, Kind::Label, "Card Data Prefix:", 14, 17, 54, 8},
    {0, Kind::Group, "", 7, 6, 259, 65},
};

const ReaderTextField* TextFieldOf(int editId) {
  for (const ReaderTextField& field : kReaderTextFields) {
    if (field.controlId == editId) return &field;
  }
  return nullptr;
}

// The edit box's text limit: typing or pasting beyond it is refused, while a longer text the dialog put there
// (a field read as escapes, "[CR]" in a one-byte field) stays and may be shortened, never lengthened. Each character
// must be one byte of the field, so only Latin-1 characters are taken.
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
    if (input.size() <= limit_ || input.size() < last_.size() || input == last_) return Acceptable;
    return Invalid;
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
  const DialogUnits units(font());

  std::vector<QGroupBox*> groups;
  std::map<int, TextLimitValidator*> limits;
  for (const ControlLayout& layout : kLayout) {
    const QString text = QString::fromLatin1(layout.text);
    QWidget* control = nullptr;
    switch (layout.kind) {
      case Kind::Button:
      case Kind::DefaultButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(layout.kind == Kind::DefaultButton);
        control = button;
        break;
      }
      case Kind::Edit: {
        auto* edit = new QLineEdit(this);
        if (const ReaderTextField* field = TextFieldOf(layout.id)) {
          limits[layout.id] = new TextLimitValidator(static_cast<int>(field->length), edit);
          edit->setValidator(limits[layout.id]);
        }
        edit->installEventFilter(this);
        control = edit;
        break;
      }
      case Kind::Radio:
        control = new QRadioButton(text, this);
        break;
      case Kind::Check:
        control = new QCheckBox(text, this);
        break;
      case Kind::Label:
        control = new QLabel(text, this);
        break;
      case Kind::Group: {
        auto* group = new QGroupBox(text, this);
        groups.push_back(group);
        control = group;
        break;
      }
    }
    control->setGeometry(units.Rect(layout.x, layout.y, layout.width, layout.height));
    if (layout.id != 0) Register(layout.id, control);
  }
  // Group boxes only frame their controls: beneath them and transparent for the mouse.
  for (QGroupBox* group : groups) {
    group->lower();
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  connect(static_cast<QPushButton*>(Control(kOk)), &QPushButton::clicked, this, &CMREdit::accept);
  connect(static_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this, &CMREdit::reject);

  // Data exchange into the controls.
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    const TrackSettings& track = values_.tracks[t];
    CheckBox(kTrackIds[t].data)->setChecked(track.data);
    CheckBox(kTrackIds[t].startSentinel)->setChecked(track.startSentinel);
    CheckBox(kTrackIds[t].lrc)->setChecked(track.lrcOutput);
    CheckBox(kTrackIds[t].separator)->setChecked(track.separator);
    CheckBox(kTrackIds[t].endSentinel)->setChecked(track.endSentinel);
  }
  for (const ReaderTextField& field : kReaderTextFields) {
    QLineEdit* edit = Edit(field.controlId);
    const QString text = ToText(TextOf(values_, field));
    limits.at(field.controlId)->Admit(text);
    edit->setText(text);
  }
  CheckBox(kBeepGoodRead)->setChecked(values_.beepGoodRead);
  CheckBox(kThreeBeeps)->setChecked(values_.threeBeepsError);
  static_cast<QRadioButton*>(Control(values_.errorMode == kErrorModeNoData ? kNoDataRadio : kSkipTrackRadio))
      ->setChecked(true);

  setFixedSize(units.Size(352, 255));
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

ReaderSettings CMREdit::ValuesFromControls() const {
  ReaderSettings values = values_;
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    TrackSettings& track = values.tracks[t];
    track.data = CheckBox(kTrackIds[t].data)->isChecked();
    track.startSentinel = CheckBox(kTrackIds[t].startSentinel)->isChecked();
    track.lrcOutput = CheckBox(kTrackIds[t].lrc)->isChecked();
    track.separator = CheckBox(kTrackIds[t].separator)->isChecked();
    track.endSentinel = CheckBox(kTrackIds[t].endSentinel)->isChecked();
  }
  for (const ReaderTextField& field : kReaderTextFields) TextOf(values, field) = ToBytes(Edit(field.controlId)->text());
  values.beepGoodRead = CheckBox(kBeepGoodRead)->isChecked();
  values.threeBeepsError = CheckBox(kThreeBeeps)->isChecked();
  values.errorMode =
      static_cast<QRadioButton*>(Control(kNoDataRadio))->isChecked() ? kErrorModeNoData : kErrorModeSkipTrack;
  return values;
}

void CMREdit::CheckField(int editId) {
  const ReaderTextField* field = TextFieldOf(editId);
  if (field == nullptr) return;
  const ReaderSettings values = ValuesFromControls();
  if (!StringFieldTextFits(TextOf(values, *field), field->length)) messages_.Warn(field->errorMessage);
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
      if (control == focusWidget() && TextFieldOf(id) != nullptr) editId = id;
    }
  }
  pendingCheck_ = 0;
  if (editId != 0) CheckField(editId);
  values_ = ValuesFromControls();
  QDialog::accept();
}

}  // namespace zarvo
