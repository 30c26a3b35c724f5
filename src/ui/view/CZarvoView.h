#pragma once
// The editor's keyboard view as a Qt widget: it paints the core's keyboard view (view/KeyboardView.h), which the
// editor session owns, and hands it the mouse clicks and key events, turned into the core's terms by the
// platform's key translation.
#include <QWidget>
#include <memory>

#include "input/KeyTranslation.h"
#include "view/KeyboardView.h"
#include "view/ViewFont.h"

namespace zarvo {

class CZarvoView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinimumWidth = KeyboardView::kMinimumWidth;
  static constexpr int kMinimumHeight = KeyboardView::kMinimumHeight;

  explicit CZarvoView(KeyboardView& view, QWidget* parent = nullptr);
  ~CZarvoView() override;

  // What the widget shows and hands its input to.
  KeyboardView& View() { return view_; }
  const KeyboardView& View() const { return view_; }

  // The view's repaint requests on the desktop: the parts of the widget they cover.
  void Repaint(KeyboardView::RepaintArea area);
  // Replaces the key translation of the running platform.
  void SetKeyTranslation(std::unique_ptr<KeyTranslation> translation) { keyTranslation_ = std::move(translation); }

  const ViewFont& Font() const { return font_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab is a key of the keyboard being programmed, not a move to the next control.
  bool focusNextPrevChild(bool next) override;

 private:
  // True when the core took the event.
  bool HandOn(QKeyEvent* event);

  KeyboardView& view_;
  ViewFont font_;
  std::unique_ptr<KeyTranslation> keyTranslation_;
};

}  // namespace zarvo
