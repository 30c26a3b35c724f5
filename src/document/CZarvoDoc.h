#pragma once
// The template document: everything of the one template the editor holds, its files and its lifecycle.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "AtomicFileWriter.h"
#include "ImageAssembly.h"
#include "KeyboardImage.h"
#include "KeyContentFit.h"
#include "KeyboardModels.h"
#include "ProfileSettings.h"
#include "TemplateFile.h"
#include "TextTemplate.h"
#include "UserInterfaceServices.h"

namespace zarvo {

// Outcome of loading a template file.
enum class LoadResult {
  Loaded,       // 2048 bytes (or more) read; the template is that image
  EmptyFile,    // 0 bytes: the template stays as it was, now tied to the file
  WrongFormat,  // 1 to 2047 bytes: "Unexpected file format." and a new template was started
  CannotOpen,   // reported (also a file that is not a regular file); nothing changed
  CannotRead,   // reported; nothing changed
};
inline bool IsOpened(LoadResult result) { return result == LoadResult::Loaded || result == LoadResult::EmptyFile; }

// Outcome of saving a template file.
enum class SaveResult {
  Saved,
  Cancelled,       // the user cancelled the save dialog
  InvalidKeyText,  // "Wrong function word or scan code word!!"; nothing written
  Declined,        // the key texts do not fit and the user chose not to save them cut; nothing written
  WriteFailed,     // reported; the old file is as it was
};

// Outcome of reading a text template.
enum class TextTemplateReadResult {
  Read,           // as many rows as the model has keys
  WrongRowCount,  // "The number of rows in the text file is wrong\n"; the rows that fit were applied
  CannotOpen,     // "The text file: <%s> is NOT in the directory !! ...", not a regular file, larger than
                  // kMaxTextTemplateSize; nothing changed
};

// What the views are told after a document operation.
enum class DocumentChange {
  Replaced,        // a new or opened template: views reset their editing state (initial update)
  ContentChanged,  // key names or texts changed (import, load default): views repaint
  TitleChanged,    // the frame's caption follows the title
};

// Everything of the template that an edit can change, as one value: the editor's undo history keeps these.
struct TemplateContent {
  KeyTexts keyTexts{};
  KeyboardImage image{};
  KeyNames keyNames{};
  KeyMarks blankMarks{};
  KeyMarks definedMarks{};
  std::int32_t modelCode = 0;
  std::string title;
};

inline constexpr std::string_view kUnexpectedFileFormatMessage = "Unexpected file format.";
inline constexpr std::string_view kSaveChangesPrompt = "Save changes to %1?";  // %1 = the document title
inline constexpr std::string_view kTextTemplateNotFoundMessage =
    "The text file: <%s> is NOT in the directory !! Error code = %d";
inline constexpr std::string_view kTextTemplateNotWrittenMessage =
    "The text file: <%s> can't be written !! Error code = %d";
inline constexpr std::string_view kTextTemplateRowCountMessage = "The number of rows in the text file is wrong\n";
inline constexpr std::string_view kTextTemplateNotAFileMessage = "The text file: <%s> is not a regular file !!";
// A text template of a full image, every key word written out, stays far below this; a larger file is something else.
inline constexpr long long kMaxTextTemplateSize = 1024 * 1024;
inline constexpr std::string_view kTextTemplateTooLargeMessage =
    "The text file: <%s> is larger than 1 MiB: it is not a text template !!";

class CZarvoDoc {
 public:
  // Reads the model code from the profile. `startDirectory` is where default text templates are looked for;
  // the editor passes its current directory at start (CurrentDirectory()).
  CZarvoDoc(ProfileSettings& profile, UserInterfaceServices& ui, std::string startDirectory,
            FileOperations& files = SystemFileOperations());
  CZarvoDoc(const CZarvoDoc&) = delete;
  CZarvoDoc& operator=(const CZarvoDoc&) = delete;

  // ---- The template. The view, the keyboard link and the settings dialogs work on these directly.
  KeyTexts keyTexts{};       // by key number - 1
  KeyboardImage image{};     // key content area rebuilt from keyTexts only on save and on writing a keyboard
  KeyNames keyNames{};       // by list position; set by the model, replaced by a text import
  KeyMarks blankMarks{};     // by key number - 1: 1 = no content
  KeyMarks definedMarks{};   // by key number - 1: 1 = as created, loaded or read

  // ---- The selected keyboard model.
  std::int32_t ModelCode() const { return modelCode_; }
  int KeyCount() const { return keyCount_; }
  bool MagneticReader() const { return magneticReader_; }
  const std::string& ModelName() const { return modelName_; }
  // Key numbers, rectangles and neighbours of the model the code uses (TQ480's for an unknown code).
  const KeyboardModel& ModelTables() const;
  // Key number (1..176) of a list position; 0 outside the model.
  int KeyNumberAt(int listPosition) const;
  int Neighbour(int direction, int listPosition) const;

  // ---- Title, file tie, modified flag, start directory.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  const std::string& PathName() const { return pathName_; }  // empty while the template has no file
  const std::string& StartDirectory() const { return startDirectory_; }
  // Where an installed copy keeps the default text templates; Load Default reads a model's file from there when
  // the start directory has none (an editor started from the desktop starts in the user's home folder).
  void SetInstalledTemplateFolder(std::string folder) { installedTemplateFolder_ = std::move(folder); }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  void SetChangeListener(std::function<void(DocumentChange)> listener) { listener_ = std::move(listener); }

  // ---- The template as one value, taken and put back whole (undo and redo).
  TemplateContent Content() const;
  // Puts back the texts, names, marks, image and model of `content`; the profile follows a model code that differs.
  // The title stays: the caller decides whether the one in `content` still fits.
  void RestoreContent(const TemplateContent& content);
  // Counts of successful saves, and of templates replaced by New or Load: an undo history learns from them that
  // the template now equals a file, or is another template altogether.
  std::uint64_t SaveCount() const { return saveCount_; }
  std::uint64_t ReplaceCount() const { return replaceCount_; }

  // ---- Document operations (no questions asked; failures are reported through the interface).
  // A new template for the current model code; no file, not modified.
  void OnNewDocument();
  // Loads a template file; see LoadResult. The model does not change.
  LoadResult OnOpenDocument(const std::string& path);
  // The same with the file already read, for a caller that looks at the file's length first.
  LoadResult OpenTemplate(const std::string& path, const TemplateFileRead& read);
  // Checks the key texts, asks before cutting texts that do not fit (ConfirmKeyContentFits), builds the image and
  // replaces the file crash-safely.
  SaveResult OnSaveDocument(const std::string& path);
  // Loads the tables of the current model code and sets the title "Template : <model>".
  void ApplyModel();
  // After `image` was replaced (a template opened, the keyboard read): the key texts decoded from it for the
  // current model; a key with content is marked defined and not blank, an empty key blank (its defined mark stays).
  void DecodeImageIntoKeys();
  // The document side of selecting a keyboard model: stores the code in the profile, resets and decodes the
  // image, marks every key blank and defined, applies the model. Keeps the file tie and the modified flag.
  // Returns false when the profile could not be written (the model is changed all the same).
  bool ChangeModel(std::int32_t modelCode);
  // Free bytes of the key content area; refreshes the blank marks.
  int SpaceLeft();
  // Where building the image from the key texts would cut keys; nullopt when they fit.
  std::optional<KeyContentOverflow> FindKeyContentOverflow() const;
  // Before key texts are built into an image that is saved or written into a keyboard: when they do not fit, the
  // Yes/No question that names how many bytes are too many and the first key that loses content. True when the
  // texts fit or the user answered Yes; false (No) means nothing may be saved or written.
  bool ConfirmKeyContentFits(OverfullAction action);
  // Text templates: rows of key name and key text in list order. Both report their failures.
  TextTemplateReadResult ReadTextTemplate(const std::string& path);
  // The rows the last ReadTextTemplate found, all of them counted (KeyCount() is the number that fits).
  int TextTemplateRowsRead() const { return textTemplateRowsRead_; }
  bool WriteTextTemplate(const std::string& path);
  // Start directory + "/" + the model's default text template name.
  std::string DefaultTextTemplatePath() const;

  // ---- Commands, with the framework's questions.
  // Program start: a new template (empty name), or the named template file after applying the model. False when
  // the file could not be opened or was not a template (the editor then does not start).
  bool StartUp(const std::string& commandLineFile);
  bool OnFileNew();
  bool OnFileOpen();                                   // open dialog, save prompt, load
  bool OpenDocumentFile(const std::string& path);      // save prompt, load
  bool OnFileSave();                                   // Save As when the template has no file
  bool OnFileSaveAs();
  // The save-changes prompt before New, Load and exit: true when the caller may go on.
  bool SaveModified();
  void OnLoadDefault();
  void OnImportTextData();
  void OnExportTextData();

 private:
  // The fresh image of the current model, decoded, every key blank and defined, the model's lists applied.
  void ResetToFreshTemplate();
  // Key count, model name and magnetic-reader flag of the current model code.
  void LoadModelTables();
  void Notify(DocumentChange change);
  bool DoSave(bool askForName);
  std::string DialogFolder() const;
  std::string ProposedSaveName() const;

  ProfileSettings& profile_;
  UserInterfaceServices& ui_;
  FileOperations& files_;
  std::string startDirectory_;
  std::string installedTemplateFolder_;
  std::int32_t modelCode_;
  int keyCount_ = 0;
  int textTemplateRowsRead_ = 0;
  bool magneticReader_ = true;
  std::string modelName_;
  std::string title_;
  std::string pathName_;
  bool modified_ = false;
  std::uint64_t saveCount_ = 0;
  std::uint64_t replaceCount_ = 0;
  std::function<void(DocumentChange)> listener_;
};

// The file name of a path without its folders: the title a loaded, saved or exchanged file gives the template.
std::string FileNameOf(const std::string& path);
// What Save says when the write failed: whether the file on the disk is as it was or was being rewritten in place
// and may be damaged. The command line says the same.
std::string TemplateSaveFailureMessage(const std::string& path, const WriteResult& written);
// The process's current directory, for the document's start directory.
std::string CurrentDirectory();
// "%s" and "%d" filled in, for the text template messages.
std::string FormatPathMessage(std::string_view pattern, const std::string& path, int errorNumber);

}  // namespace zarvo
