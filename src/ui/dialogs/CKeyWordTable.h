#pragma once

#include <QDialog>

#include "dialogs/FrameTexts.h"

class QTextEdit;

namespace zarvo {

// "Special Function Key Word Table" of the Help menu: the scan-code key words with what each stands for, in one
// read-only text box that the user can select in and scroll. It ends with Escape or the close box.
class CKeyWordTable : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = texts::kKeyWordTableCaption.data();
  static constexpr int kTextId = 111;
  // Tab stops every half inch of a 96 dots per inch screen, the rich text box's usual default; the descriptions
  // start at the third stop.
  static constexpr int kTabStopWidth = 48;
  static constexpr int kDescriptionX = 3 * kTabStopWidth;

  explicit CKeyWordTable(QWidget* parent = nullptr);

  QTextEdit* TextControl() const { return text_; }

 private:
  QTextEdit* text_;
};

}  // namespace zarvo
