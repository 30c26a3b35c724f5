// A full repaint of the keyboard view, space count included, into an offscreen image: the editor does this after
// nearly every key press.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "CZarvoDoc.h"
#include "MemoryProfileSettings.h"
#include "testing/RecordingCanvas.h"
#include "testing/ScriptedUserInterface.h"
#include "view/QtCanvas.h"
#include "view/ViewFont.h"
#include "view/ViewPainter.h"
#include "view/ViewState.h"

namespace {

using namespace zarvo;

// Fonts need a GUI application; one for the whole run, on the offscreen platform unless told otherwise.
void EnsureApplication() {
  static std::unique_ptr<QGuiApplication> app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ViewPaintBench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

struct Editor {
  MemoryProfileSettings profile{kModelTQ480};
  testing::ScriptedUserInterface ui;
  CZarvoDoc document{profile, ui, std::string("/nonexistent-start-folder")};
  ViewState state;

  explicit Editor(bool filled) {
    document.OnNewDocument();
    ResetForInitialUpdate(state, document.KeyNumberAt(0));
    if (!filled) return;
    // Every key holds a short text and the selected one a long line, the way a finished template looks.
    for (std::size_t k = 0; k < document.keyTexts.size(); ++k) document.keyTexts[k] = "Key" + std::to_string(k);
    document.keyTexts[static_cast<std::size_t>(state.selectedKeyNumber - 1)] = std::string(100, 'x') + "[CR]";
    state.caret = 90;
    state.caretColumn = 80;
  }
};

void PaintIntoImage(benchmark::State& run, bool filled) {
  EnsureApplication();
  Editor editor(filled);
  ViewFont font;
  QImage image(800, 400, QImage::Format_RGB32);
  for (auto _ : run) {
    QPainter painter(&image);
    QtCanvas canvas(painter, font);
    view::PaintView(canvas, editor.state, editor.document, image.width(), image.height());
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_ViewPaintFreshTemplate(benchmark::State& run) { PaintIntoImage(run, false); }
void BM_ViewPaintFilledTemplate(benchmark::State& run) { PaintIntoImage(run, true); }

// The picture's logic alone, without pixels: what the canvas is asked to do.
void BM_ViewPaintRecorded(benchmark::State& run) {
  Editor editor(true);
  testing::RecordingCanvas canvas;
  for (auto _ : run) {
    canvas.Clear();
    view::PaintView(canvas, editor.state, editor.document, 800, 400);
    benchmark::DoNotOptimize(canvas.Texts().data());
  }
}

BENCHMARK(BM_ViewPaintFreshTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewPaintFilledTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewPaintRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace
