#include "settings/CProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <string>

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

template <std::size_t N>
QComboBox* MakeList(QWidget* parent, const std::array<std::string_view, N>& texts) {
  auto* list = new QComboBox(parent);
  for (std::string_view text : texts) list->addItem(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  return list;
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

  auto* configGroup = new QGroupBox(QStringLiteral("Config"), this);
  configGroup->setGeometry(units.Rect(16, 9, 105, 22));
  auto* opos = new QCheckBox(QStringLiteral("OPOS/JPOS"), this);
  opos->setGeometry(units.Rect(24, 19, 57, 10));
  Register(kOposJpos, opos);

  auto* featuresGroup = new QGroupBox(QStringLiteral("Keyboard features"), this);
  featuresGroup->setGeometry(units.Rect(15, 39, 163, 100));
  for (const CheckBoxLayout& box : KeyboardFeatureBoxes()) {
    auto* check = new QCheckBox(QString::fromLatin1(box.text), this);
    check->setGeometry(units.Rect(box.x, box.y, box.width, box.height));
    Register(box.id, check);
  }
  auto* delayLabel = new QLabel(QStringLiteral("Inter-character delay(mS)"), this);
  delayLabel->setGeometry(units.Rect(55, 127, 80, 8));

  auto* portGroup = new QGroupBox(QStringLiteral("RS232 port"), this);
  portGroup->setGeometry(units.Rect(185, 39, 62, 100));
  Register(kPortGroup, portGroup);
  auto* usePort = new QCheckBox(QStringLiteral("Use port"), this);
  usePort->setGeometry(units.Rect(192, 51, 43, 10));
  Register(kUsePort, usePort);
  auto* baudLabel = new QLabel(QStringLiteral("Baud rate:"), this);
  baudLabel->setGeometry(units.Rect(193, 63, 34, 8));
  Register(kBaudLabel, baudLabel);
  QComboBox* baud = MakeList(this, kBaudTexts);
  PlaceList(baud, units, 192, 71, 48);
  Register(kBaudList, baud);
  auto* parityLabel = new QLabel(QStringLiteral("Parity check:"), this);
  parityLabel->setGeometry(units.Rect(192, 86, 42, 8));
  Register(kParityLabel, parityLabel);
  QComboBox* parity = MakeList(this, kParityTexts);
  PlaceList(parity, units, 192, 95, 48);
  Register(kParityList, parity);
  auto* bitsLabel = new QLabel(QStringLiteral("Bit number:"), this);
  bitsLabel->setGeometry(units.Rect(192, 110, 36, 8));
  Register(kBitsLabel, bitsLabel);
  QComboBox* bits = MakeList(this, kBitsTexts);
  PlaceList(bits, units, 192, 119, 48);
  Register(kBitsList, bits);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(units.Rect(202, 7, 50, 14));
  ok->setDefault(true);
  Register(kOk, ok);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setGeometry(units.Rect(202, 21, 50, 14));
  Register(kCancel, cancel);
  connect(ok, &QPushButton::clicked, this, &CProperty::accept);
  connect(cancel, &QPushButton::clicked, this, &CProperty::reject);

  // The delay entry is made in pixels of the client area when the window is created, not in dialog units.
  auto* delay = new DelaySpinBox(this);
  delay->setRange(kMinimumDelay, kMaximumDelay);
  delay->setKeyboardTracking(false);
  delay->setGeometry(QRect(QPoint(35, 203), QPoint(81, 223) - QPoint(1, 1)));
  delay->setValue(KeyboardPropertiesForm(values_).Delay().Position());
  delay_ = delay;
  Register(kDelayEdit, delay);

  // Group boxes only frame their controls: beneath them and transparent for the mouse.
  for (QGroupBox* group : {configGroup, featuresGroup, portGroup}) {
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
