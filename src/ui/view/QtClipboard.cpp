/*
 * Reads and writes the application's clipboard as UTF-8 text through QGuiApplication. A clipboard
 * without text data reads as nothing.
 */
#include "view/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zarvo {

std::optional<std::string> QtClipboard::Text() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

void QtClipboard::SetText(const std::string& utf8) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

bool QtClipboard::HasText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // Text present but empty counts as no text here, while Text() would return an empty string for
  // it.
  return data != nullptr && data->hasText() && !data->text().isEmpty();
}

}  // namespace zarvo
