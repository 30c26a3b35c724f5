/*
 * Implements the template document: one keyboard image plus the key texts, names and marks decoded
 * from it, moved between template files, text templates, the profile and the views. Opening a file
 * takes its image, checks it only as a warning and decodes it into keys. Saving checks the key
 * texts, asks about content that does not fit, rebuilds the image and writes it through the
 * crash-safe writer. Operations that replace or change the template report it through Notify to
 * the one registered listener, and the save and replace counters tell an undo history when the
 * template became a file or another template. Every table lookup goes through the model code, so
 * LoadModelTables must follow any change to it before key counts or names are used.
 */
#include "CZarvoDoc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>

#include "KeyCodec.h"
#include "SystemFiles.h"
#include "TemplateFile.h"

namespace zarvo {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace

// Two endings are chosen by inPlace, because only an in-place rewrite can have touched the old
// file; otherwise the writer left it as it was.
std::string TemplateSaveFailureMessage(const std::string& path, const WriteResult& written) {
  return "Unable to save the template file \"" + path + "\": " + std::string(DescribeWriteStep(written.failedStep)) +
         " failed (" + SystemErrorText(written.error) + ")." +
         (written.inPlace ? " Its folder allows no temporary file, so the file was being rewritten in place and "
                            "may now be damaged: save the template again."
                          : " The file on the disk was not changed.");
}

std::string FileNameOf(const std::string& path) { return files::FileNameOf(path); }

std::string CurrentDirectory() { return files::CurrentDirectory(); }

// One pass, building a new string, so a path that itself contains "%d" is copied as it stands and
// never filled in. Example: "Error code = %d" with 2 gives "Error code = 2"; any other '%' is
// copied unchanged.
std::string FormatPathMessage(std::string_view pattern, const std::string& path, int errorNumber) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The i + 1 check keeps a '%' at the very end from reading past the pattern; it is copied as
    // an ordinary character.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      out += path;
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      out += std::to_string(errorNumber);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// keyCount_ stays 0 here until ApplyModel or LoadModelTables runs, so until then KeyNumberAt
// returns 0 for every position.
CZarvoDoc::CZarvoDoc(ProfileSettings& profile, UserInterfaceServices& ui, std::string startDirectory,
                     FileOperations& files)
    : profile_(profile),
      ui_(ui),
      files_(files),
      startDirectory_(std::move(startDirectory)),
      modelCode_(profile.ReadModelCode()) {
  // A template file of 0 bytes named at start leaves the template as it is; it must then still be a usable image.
  ResetImage(image, modelCode_);
}

const KeyboardModel& CZarvoDoc::ModelTables() const { return ModelTablesFor(modelCode_); }

int CZarvoDoc::KeyNumberAt(int listPosition) const {
  const auto keys = ModelTables().keys;
  // Three bounds: negative positions, positions at or past the model's key count, and positions
  // past the table all give 0, the value callers treat as outside the model.
  if (listPosition < 0 || listPosition >= keyCount_ || static_cast<std::size_t>(listPosition) >= keys.size()) return 0;
  return keys[static_cast<std::size_t>(listPosition)].keyNumber;
}

int CZarvoDoc::Neighbour(int direction, int listPosition) const {
  return zarvo::Neighbour(modelCode_, direction, listPosition);
}

void CZarvoDoc::SetTitle(std::string title) {
  title_ = std::move(title);
  Notify(DocumentChange::TitleChanged);
}

void CZarvoDoc::Notify(DocumentChange change) {
  if (listener_) listener_(change);
}

void CZarvoDoc::LoadModelTables() {
  const KeyboardModel& tables = ModelTables();
  keyCount_ = tables.keyCount;
  modelName_ = std::string(tables.name);
  // Every model but MV110 and MV130 has the flag set, including the table used for an unknown
  // code.
  magneticReader_ = modelCode_ != kModelMV110 && modelCode_ != kModelMV130;
}

void CZarvoDoc::ApplyModel() {
  const KeyboardModel& tables = ModelTables();
  LoadModelTables();
  // Positions at or past the model's key count are emptied, so a smaller model shows no names left
  // over from a larger one.
  for (std::size_t position = 0; position < keyNames.size(); ++position)
    keyNames[position] = position < tables.keys.size() && static_cast<int>(position) < keyCount_
                             ? std::string(tables.keys[position].name)
                             : std::string();
  SetTitle("Template : " + modelName_);
}

// The image is reset before it is decoded so keyTexts match the fresh image; ApplyModel comes last
// to set the names and the title.
void CZarvoDoc::ResetToFreshTemplate() {
  ResetImage(image, modelCode_);
  DecodeImage(image, keyTexts, modelCode_);
  blankMarks.fill(1);
  definedMarks.fill(1);
  ApplyModel();
}

TemplateContent CZarvoDoc::Content() const {
  return TemplateContent{keyTexts, image, keyNames, blankMarks, definedMarks, modelCode_, title_};
}

void CZarvoDoc::RestoreContent(const TemplateContent& content) {
  keyTexts = content.keyTexts;
  image = content.image;
  keyNames = content.keyNames;
  blankMarks = content.blankMarks;
  definedMarks = content.definedMarks;
  // The profile is written only when the code differs, so an ordinary undo inside one model writes
  // nothing.
  if (content.modelCode != modelCode_) {
    modelCode_ = content.modelCode;
    // The model in use is the one the profile holds, as after selecting it.
    profile_.WriteModelCode(modelCode_);
  }
  // LoadModelTables rather than ApplyModel: ApplyModel would overwrite the restored key names and
  // the title.
  LoadModelTables();
  Notify(DocumentChange::ContentChanged);
}

void CZarvoDoc::OnNewDocument() {
  pathName_.clear();
  modified_ = false;
  // The counter rises before Notify, so a listener reading ReplaceCount sees the new value.
  ++replaceCount_;
  ResetToFreshTemplate();
  Notify(DocumentChange::Replaced);
}

LoadResult CZarvoDoc::OnOpenDocument(const std::string& path) { return OpenTemplate(path, ReadTemplateFile(path)); }

LoadResult CZarvoDoc::OpenTemplate(const std::string& path, const TemplateFileRead& read) {
  if (!read.opened) {
    ui_.Warn("Unable to open the template file \"" + path + "\": " + SystemErrorText(read.error) + ".");
    return LoadResult::CannotOpen;
  }
  if (read.special) {
    ui_.Warn("Unable to open the template file \"" + path + "\": it is not a regular file.");
    return LoadResult::CannotOpen;
  }
  if (read.error != 0) {
    ui_.Warn("Unable to read the template file \"" + path + "\": " + SystemErrorText(read.error) + ".");
    return LoadResult::CannotRead;
  }
  // 1 to kImageSize - 1 bytes is neither empty nor a full image: the warning is shown and
  // OnNewDocument clears the file tie and starts a new template.
  if (read.count > 0 && read.count < kImageSize) {
    ui_.Warn(kUnexpectedFileFormatMessage);
    OnNewDocument();
    return LoadResult::WrongFormat;
  }
  // A 0-byte file leaves image and keys untouched, yet the document still takes the path and the
  // file's name as title.
  const bool empty = read.count == 0;
  if (!empty) {
    image = read.image;
    MessageBoxReporter reporter(ui_);
    CheckImage(image, reporter);  // a warning only: the template opens either way
    DecodeImageIntoKeys();
  }
  pathName_ = path;
  modified_ = false;
  ++replaceCount_;
  SetTitle(FileNameOf(path));
  Notify(DocumentChange::Replaced);
  return empty ? LoadResult::EmptyFile : LoadResult::Loaded;
}

SaveResult CZarvoDoc::OnSaveDocument(const std::string& path) {
  MessageBoxReporter reporter(ui_);
  // The checks come before BuildImage, so a refused or declined save changes neither the image nor
  // the file; the path and counters change only after a successful write.
  if (!CheckKeyTexts(keyTexts, reporter)) return SaveResult::InvalidKeyText;
  if (!ConfirmKeyContentFits(OverfullAction::Save)) return SaveResult::Declined;
  BuildImage(keyTexts, image, modelCode_);
  const WriteResult written = WriteFileAtomically(path, image, files_);
  if (!written.Ok()) {
    ui_.Warn(TemplateSaveFailureMessage(path, written));
    return SaveResult::WriteFailed;
  }
  pathName_ = path;
  modified_ = false;
  // A save counts as a save, not a replacement, and sends no Replaced change; only the title
  // change is notified.
  ++saveCount_;
  SetTitle(FileNameOf(path));
  return SaveResult::Saved;
}

void CZarvoDoc::DecodeImageIntoKeys() {
  DecodeImage(image, keyTexts, modelCode_);
  for (std::size_t key = 0; key < keyTexts.size(); ++key) {
    // EncodedKeyLength of 0 means no content: the key is marked blank and its defined mark is left
    // as it was.
    if (EncodedKeyLength(keyTexts[key]) == 0) {
      blankMarks[key] = 1;  // a blank key keeps its defined mark
    } else {
      blankMarks[key] = 0;
      definedMarks[key] = 1;
    }
  }
}

bool CZarvoDoc::ChangeModel(std::int32_t modelCode) {
  modelCode_ = modelCode;
  // A failed profile write does not stop the change; the model, image and keys are reset either
  // way and only the result tells the caller.
  const bool stored = profile_.WriteModelCode(modelCode);
  ResetToFreshTemplate();
  Notify(DocumentChange::ContentChanged);
  return stored;
}

int CZarvoDoc::SpaceLeft() { return zarvo::SpaceLeft(keyTexts, blankMarks); }

std::optional<KeyContentOverflow> CZarvoDoc::FindKeyContentOverflow() const {
  return zarvo::FindKeyContentOverflow(keyTexts, modelCode_, keyNames);
}

bool CZarvoDoc::ConfirmKeyContentFits(OverfullAction action) {
  const std::optional<KeyContentOverflow> overflow = FindKeyContentOverflow();
  // The question is asked only when an overflow was found; with none, the short-circuit returns
  // true at once.
  return !overflow || ui_.AskYesNo(KeyContentOverflowQuestion(*overflow, action), kEditorCaption);
}

std::string CZarvoDoc::DefaultTextTemplatePath() const {
  const std::string name(ModelTables().defaultTextTemplate);
  const std::string inStartDirectory = startDirectory_ + "/" + name;
  // A file that cannot even be looked at counts as missing.
  const auto present = [](const std::string& path) { return files::StatusOf(path).kind != files::Kind::Missing; };
  // Without an installed folder the start-directory path is returned unchecked; otherwise the
  // start directory wins whenever its file exists.
  if (installedTemplateFolder_.empty() || present(inStartDirectory)) return inStartDirectory;
  const std::string installed = installedTemplateFolder_ + "/" + name;
  // With neither file the message names the start directory, where a user's own copy is looked for first.
  return present(installed) ? installed : inStartDirectory;
}

TextTemplateReadResult CZarvoDoc::ReadTextTemplate(const std::string& path) {
  // Only a regular file, and only as much as a text template can be: /dev/zero or a FIFO would keep the read
  // going (or waiting) for ever.
  const WholeFileRead file = ReadWholeRegularFile(path, kMaxTextTemplateSize);
  switch (file.outcome) {
    case WholeFileRead::Outcome::Read:
      break;
    case WholeFileRead::Outcome::Special:
      ui_.Warn(FormatPathMessage(kTextTemplateNotAFileMessage, path, 0));
      return TextTemplateReadResult::CannotOpen;
    case WholeFileRead::Outcome::TooLarge:
      ui_.Warn(FormatPathMessage(kTextTemplateTooLargeMessage, path, 0));
      return TextTemplateReadResult::CannotOpen;
    case WholeFileRead::Outcome::CannotOpen:
    case WholeFileRead::Outcome::Folder:
    case WholeFileRead::Outcome::CannotRead:
      // Unreadable like a missing file (a folder, an I/O error): nothing of it is applied.
      ui_.Warn(FormatPathMessage(kTextTemplateNotFoundMessage, path, file.error));
      return TextTemplateReadResult::CannotOpen;
  }
  TextTemplateParser parser(keyCount_);
  parser.Feed(file.bytes);
  const auto& rows = parser.Rows();
  textTemplateRowsRead_ = parser.RowCount();
  // Each row sets the name at its list position; its text goes to key number - 1 only when
  // KeyNumberAt gives a key, so rows past the model's keys change names but no text.
  for (std::size_t position = 0; position < rows.size(); ++position) {
    const int keyNumber = KeyNumberAt(static_cast<int>(position));
    keyNames[position] = rows[position].name;
    if (keyNumber > 0) keyTexts[static_cast<std::size_t>(keyNumber - 1)] = rows[position].text;
  }
  // Rows already applied stay applied: a wrong count still leaves a partly imported template, and
  // the result only says so.
  if (parser.RowCount() != keyCount_) {
    ui_.Warn(kTextTemplateRowCountMessage);
    return TextTemplateReadResult::WrongRowCount;
  }
  return TextTemplateReadResult::Read;
}

bool CZarvoDoc::WriteTextTemplate(const std::string& path) {
  const std::string text = FormatTextTemplate(keyNames, keyTexts, ModelTables(), keyCount_);
  // The same crash-safe write as a template file: a failed export (a full disk) leaves the previous text
  // template as it was, and it may be the only copy of a damaged template's keys.
  const WriteResult written = WriteFileAtomically(path, text, files_);
  if (!written.Ok()) {
    std::string message = FormatPathMessage(kTextTemplateNotWrittenMessage, path, written.error);
    // Only an in-place rewrite can have damaged the old text template, so only then is the warning
    // extended.
    if (written.inPlace) message += "\nThe file was being rewritten in place and may now be damaged.";
    ui_.Warn(message);
    return false;
  }
  return true;
}

}  // namespace zarvo
