#pragma once
// A template document wired to a scripted user interface, an in-memory profile and a private folder.
#include <gtest/gtest.h>

#include <string>

#include "CZarvoDoc.h"
#include "FaultInjectingFileOperations.h"
#include "MemoryProfileSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"

namespace zarvo::testing {

class DocumentFixture : public ::testing::Test {
 protected:
  explicit DocumentFixture(std::int32_t storedModel = kModelTQ480) : profile(storedModel) {}

  // The document is made on first use, so a test can prepare the profile first.
  CZarvoDoc& Doc() {
    if (!doc_) {
      doc_ = std::make_unique<CZarvoDoc>(profile, ui, folder.Path(), files);
      doc_->SetChangeListener([this](DocumentChange change) { changes.push_back(change); });
    }
    return *doc_;
  }
  CZarvoDoc& NewDoc() {
    Doc().OnNewDocument();
    changes.clear();
    return Doc();
  }
  std::string& TextOf(int keyNumber) { return Doc().keyTexts[static_cast<std::size_t>(keyNumber - 1)]; }

  // A valid template image whose key number 1 holds `text`.
  static std::string ImageWithKey1(const std::string& text, std::int32_t model = kModelTQ480) {
    KeyboardImage image{};
    ResetImage(image, model);
    KeyTexts texts{};
    texts[0] = text;
    BuildImage(texts, image, model);
    return {image.begin(), image.end()};
  }

  TempFolder folder;
  MemoryProfileSettings profile;
  ScriptedUserInterface ui;
  FaultInjectingFileOperations files;
  std::vector<DocumentChange> changes;

 private:
  std::unique_ptr<CZarvoDoc> doc_;
};

}  // namespace zarvo::testing
