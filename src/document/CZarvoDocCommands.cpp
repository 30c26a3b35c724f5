// The commands of the template document with the questions around them: the save-changes prompt before New,
// Load and exit, the file dialogs, and the text template commands.
#include "CZarvoDoc.h"

namespace zarvo {
namespace {

// Gives the text before the last slash: "/home/u/t.bin" gives "/home/u", "/t.bin" gives "/", and a
// bare name gives an empty string.
std::string FolderOfPath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string CZarvoDoc::DialogFolder() const {
  const std::string folder = FolderOfPath(pathName_);
  // An untied document, or one tied to a bare name, opens its dialogs in the start directory.
  return folder.empty() ? startDirectory_ : folder;
}

// An untied template proposes its title up to the first character a file name cannot hold ("Template").
std::string CZarvoDoc::ProposedSaveName() const {
  // A template tied to a file proposes that file's name as it stands.
  if (!pathName_.empty()) return FileNameOf(pathName_);
  // Without any of these characters, npos takes the whole title: "Template : Model" is cut to
  // "Template " and the trailing space is then trimmed.
  std::string name = title_.substr(0, title_.find_first_of(":/\\"));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool CZarvoDoc::StartUp(const std::string& commandLineFile) {
  if (commandLineFile.empty()) {
    // With no file given, the editor starts on a new document, and that always succeeds.
    OnNewDocument();
    return true;
  }
  // The view draws with the model's lists before any template is decoded into them.
  ApplyModel();
  return IsOpened(OnOpenDocument(commandLineFile));
}

bool CZarvoDoc::SaveModified() {
  // True lets the caller go on; false means the user cancelled or the save did not happen.
  if (!modified_) return true;
  const std::string_view pattern = kSaveChangesPrompt;
  const auto placeholder = pattern.find("%1");
  std::string prompt(pattern.substr(0, placeholder));
  prompt += title_;
  // The prompt is the pattern with the document's title in place of "%1".
  prompt += pattern.substr(placeholder + 2);
  switch (ui_.AskYesNoCancel(prompt, kEditorCaption)) {
    // A Yes whose save fails or whose name dialog is cancelled returns false, so New, Open or exit
    // stops.
    case QuestionAnswer::Yes: return DoSave(false);
    case QuestionAnswer::No: return true;
    case QuestionAnswer::Cancel: return false;
  }
  // Any other answer is treated as Cancel.
  return false;
}

bool CZarvoDoc::DoSave(bool askForName) {
  std::string path = pathName_;
  if (askForName || path.empty()) {
    FileDialogRequest request;
    request.title = std::string(kSaveAsDialogTitle);
    request.startFolder = DialogFolder();
    request.proposedName = ProposedSaveName();
    auto chosen = ui_.AskSaveFileName(request);
    // A cancelled dialog or an empty name saves nothing and keeps the document's path.
    if (!chosen || chosen->empty()) return false;
    path = std::move(*chosen);
  }
  return OnSaveDocument(path) == SaveResult::Saved;
}

bool CZarvoDoc::OnFileNew() {
  if (!SaveModified()) return false;
  OnNewDocument();
  return true;
}

// The file is asked for first and the save-changes prompt comes only afterwards, so cancelling the
// dialog asks nothing.
bool CZarvoDoc::OnFileOpen() {
  FileDialogRequest request;
  request.title = std::string(kOpenDialogTitle);
  request.startFolder = DialogFolder();
  const auto chosen = ui_.AskOpenFileName(request);
  if (!chosen || chosen->empty()) return false;
  return OpenDocumentFile(*chosen);
}

bool CZarvoDoc::OpenDocumentFile(const std::string& path) {
  if (!SaveModified()) return false;
  return IsOpened(OnOpenDocument(path));
}

bool CZarvoDoc::OnFileSave() { return DoSave(false); }

bool CZarvoDoc::OnFileSaveAs() { return DoSave(true); }

// The default template is loaded without a save-changes prompt, and the title names it before its
// text is read.
void CZarvoDoc::OnLoadDefault() {
  SetTitle(std::string(ModelTables().defaultTextTemplate) + " : " + modelName_);
  ReadTextTemplate(DefaultTextTemplatePath());
  Notify(DocumentChange::ContentChanged);
}

void CZarvoDoc::OnImportTextData() {
  const auto chosen = ui_.AskTextTemplatePath(MakeTextTemplateDialogRequest(TextTemplateDirection::Import, DialogFolder()));
  if (!chosen) return;
  const TextTemplateReadResult read = ReadTextTemplate(*chosen);
  // A file that cannot be opened leaves the contents as they were, so no change is announced.
  if (read != TextTemplateReadResult::CannotOpen) Notify(DocumentChange::ContentChanged);
  SetTitle(FileNameOf(*chosen) + " : " + modelName_);
}

void CZarvoDoc::OnExportTextData() {
  TextTemplateDialogRequest request = MakeTextTemplateDialogRequest(TextTemplateDirection::Export, DialogFolder());
  const std::string name = ProposedSaveName();
  const std::size_t dot = name.rfind('.');
  // "Template.bin" proposes "Template.txt", "Template" proposes "Template.txt", and ".profile",
  // whose only dot leads, proposes ".profile.txt".
  request.proposedName = (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".txt";
  const auto chosen = ui_.AskTextTemplatePath(request);
  if (!chosen) return;
  WriteTextTemplate(*chosen);
  SetTitle(FileNameOf(*chosen) + " : " + modelName_);
}

TextTemplateDialogRequest MakeTextTemplateDialogRequest(TextTemplateDirection direction, std::string startFolder) {
  TextTemplateDialogRequest request;
  request.direction = direction;
  request.okButtonText = std::string(direction == TextTemplateDirection::Import ? kImportButtonText : kExportButtonText);
  request.startFolder = std::move(startFolder);
  return request;
}

}  // namespace zarvo
