#include "app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <string>

#include "CZarvoDoc.h"
#include "app/LegendPrintDialog.h"
#include "commands/CommandTable.h"
#include "commands/UpdateRules.h"
#include "dialogs/QtUserInterfaceServices.h"
#include "input/KeyEvent.h"
#include "input/LockKeys.h"
#include "outputtest/CKeyCodeOutView.h"
#include "transfer/DesktopTransfer.h"
#include "view/CZarvoView.h"
#include "view/QtClipboard.h"
#include "view/ToolbarIcons.h"

namespace zarvo {
namespace {

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr const char* kIndicatorTexts[3] = {"CAP", "NUM", "SCRL"};

// Menus highlight disabled items as well, so that the status bar can say what a disabled command would do.
class MenuStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

std::string_view MenuLabel(CommandId id) {
  for (const MenuDefinition& menu : MenuBarDefinition()) {
    for (const MenuItem& item : menu.items) {
      if (item.id == id) return item.label;
    }
  }
  return {};
}

bool OnToolbar(CommandId id) {
  for (CommandId button : ToolbarLayout()) {
    if (button == id) return true;
  }
  return false;
}

// A shortcut of the command table in Qt's terms.
QKeySequence QtKeySequence(const Shortcut& shortcut) {
  Qt::KeyboardModifiers modifiers;
  if ((shortcut.modifiers & keymodifier::kShift) != 0) modifiers |= Qt::ShiftModifier;
  if ((shortcut.modifiers & keymodifier::kControl) != 0) modifiers |= Qt::ControlModifier;
  if ((shortcut.modifiers & keymodifier::kAlt) != 0) modifiers |= Qt::AltModifier;
  const std::string_view name = shortcut.key;
  Qt::Key key = Qt::Key_unknown;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
    key = static_cast<Qt::Key>(Qt::Key_A + (name[0] - 'A'));
  } else if (name.size() > 1 && name[0] == 'F') {
    key = static_cast<Qt::Key>(Qt::Key_F1 + std::stoi(std::string(name.substr(1))) - 1);
  } else if (name == "Backspace") {
    key = Qt::Key_Backspace;
  } else if (name == "Delete") {
    key = Qt::Key_Delete;
  } else if (name == "Insert") {
    key = Qt::Key_Insert;
  }
  return QKeySequence(QKeyCombination(modifiers, key));
}

}  // namespace

CMainFrame::CMainFrame(const EditorPlatform& platform, std::string startDirectory, QWidget* parent)
    : QMainWindow(parent), lockKeys_(platform.lockKeys), clipboard_(std::make_unique<QtClipboard>()) {
  setWindowIcon(ProgramIcon());
  setDockNestingEnabled(true);

  EditorServices services{platform.services, platform.dialogs, platform.lockKeys, *clipboard_, platform.profile,
                          std::move(startDirectory)};
  // The widgets come after the session, which their view and test window show; until then there is nothing to
  // repaint or to show a status line in.
  services.repaint = [this](KeyboardView::RepaintArea area) {
    if (view_ != nullptr) view_->Repaint(area);
  };
  services.status = [this](const std::string& text) {
    if (messagePane_ != nullptr) SetMessage(MessageText(text));
  };
  services.frame = this;
  services.documentChanged = [this](DocumentChange) {
    UpdateCaption();
    RequestIdleUpdate();
  };
  services.printLegends = [this](const legends::LegendTemplate& source) {
    LegendPrintDialog dialog(source, QDate::currentDate().toString(Qt::ISODate).toStdString(), this);
    dialog.exec();
  };
  services.outputTestChanged = [this](const KeyCodeTestWindow&) {
    if (outputTest_ != nullptr) outputTest_->Update();
  };
  if (platform.keyboardLink != nullptr) {
    transfer_ = std::make_unique<DesktopTransfer>(*this);
    services.transfer.emplace(EditorTransferServices{
        *platform.keyboardLink, transfer_->Runner(),
        [this](const TransferProgressEvent& event) { transfer_->ShowProgress(event, *view_); }});
  }
  session_ = std::make_unique<EditorSession>(std::move(services));

  view_ = new CZarvoView(session_->View(), this);
  InstallOutputTest();
  setCentralWidget(view_);
  view_->setFocus();

  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CreateShortcuts();
  UpdateCaption();

  // Toolbar and indicators follow the program's state after each handled input, the way menus do when they open.
  qApp->installEventFilter(this);
  UpdateIdleState();
}

CMainFrame::~CMainFrame() {
  // The menus go with the frame's widgets, after its members: they must not keep the menu style until then.
  for (QMenu* menu : menus_) menu->setStyle(nullptr);
  // The view's widgets show the session's view and test, which go with the members.
  delete view_;
  view_ = nullptr;
  outputTest_ = nullptr;
}

void CMainFrame::InstallOutputTest() {
  // Made once, hidden, over the keyboard view, and reused by every later test.
  outputTest_ = new CKeyCodeOutView(*view_, session_->OutputTest(), lockKeys_);
  EditorSession* session = session_.get();
  outputTest_->SetClickHandlers([session](int x, int y) { session->OutputTestClick(x, y); },
                                [session] { session->ActivateOutputTest(); });
}

QAction* CMainFrame::MakeAction(CommandId id) {
  if (QAction* existing = Action(id)) return existing;
  auto* action = new QAction(this);
  std::string_view label = MenuLabel(id);
  if (label.empty()) label = Tooltip(id).value_or(StatusPrompt(id));
  action->setText(Latin1(label));
  action->setData(static_cast<int>(id));
  action->setStatusTip(Latin1(StatusPrompt(id)));
  if (const std::optional<std::string_view> tip = Tooltip(id)) action->setToolTip(Latin1(*tip));
  if (OnToolbar(id)) {
    action->setIcon(ToolbarIcon(id));
    action->setIconVisibleInMenu(false);
  }
  connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  actions_[id] = action;
  return action;
}

QAction* CMainFrame::Action(CommandId id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::ShortcutAction(CommandId id) const {
  auto it = shortcutActions_.find(id);
  return it == shortcutActions_.end() ? nullptr : it->second;
}

QMenu* CMainFrame::Menu(int index) const {
  return index >= 0 && index < static_cast<int>(menus_.size()) ? menus_[static_cast<std::size_t>(index)] : nullptr;
}

void CMainFrame::CreateMenus() {
  menuStyle_ = std::make_unique<MenuStyle>();
  for (const MenuDefinition& definition : MenuBarDefinition()) {
    QMenu* menu = menuBar()->addMenu(Latin1(definition.title));
    menu->setStyle(menuStyle_.get());
    menus_.push_back(menu);
    for (const MenuItem& item : definition.items) {
      if (item.IsSeparator()) {
        menu->addSeparator();
      } else {
        menu->addAction(MakeAction(item.id));
      }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      ++openMenus_;
      UpdateMenu(menu);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      if (openMenus_ > 0) --openMenus_;
      if (openMenus_ == 0) SetMessage(Latin1(kIdlePrompt));
    });
    // A command without a prompt string shows an empty prompt while highlighted.
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
      SetMessage(Latin1(StatusPrompt(static_cast<CommandId>(action->data().toInt()))));
    });
  }
}

void CMainFrame::CreateToolBar() {
  toolbar_ = new QToolBar(QStringLiteral("Toolbar"), this);
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setMovable(true);
  toolbar_->setFloatable(true);
  toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (CommandId id : ToolbarLayout()) {
    if (id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* action = MakeAction(id);
    toolbar_->addAction(action);
    if (!Tooltip(id)) {
      // A prompt string without a tooltip part gives the button no tooltip at all.
      noTooltipButton_ = toolbar_->widgetForAction(action);
      noTooltipButton_->installEventFilter(this);
    }
  }
  addToolBar(Qt::TopToolBarArea, toolbar_);
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("statusbar"));
  messagePane_ = new QLabel(Latin1(kIdlePrompt), bar);
  bar->addWidget(messagePane_, 1);
  for (int i = 0; i < 3; ++i) {
    auto* pane = new QLabel(bar);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(kIndicatorTexts[i])) + 8);
    bar->addPermanentWidget(pane);
    indicators_[i] = pane;
  }
}

void CMainFrame::CreateShortcuts() {
  for (const Shortcut& shortcut : ShortcutTable()) {
    QAction* action = ShortcutAction(shortcut.id);
    if (action == nullptr) {
      // An action of its own, never disabled: a disabled action would let its keys through to the keyboard view,
      // which would type them. A command that cannot run does nothing (RunCommand asks first).
      action = new QAction(this);
      action->setData(static_cast<int>(shortcut.id));
      const CommandId id = shortcut.id;
      connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
      shortcutActions_[id] = action;
      if (!Action(id)) actions_[id] = action;
    }
    QList<QKeySequence> keys = action->shortcuts();
    keys.append(QtKeySequence(shortcut));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
}

void CMainFrame::SetActiveView(CommandTarget* view) {
  session_->Router().SetTarget(CommandRouter::Stage::View, view);
  RequestIdleUpdate();
}

void CMainFrame::RunCommand(CommandId id) {
  session_->RunCommand(id);
  RequestIdleUpdate();
}

void CMainFrame::UpdateCaption() {
  QString caption = MessageText(session_->Caption());
  // Qt reads "[*]" in a window title as its modified marker and drops it; a file may well be named so, and its
  // caption must show the name as it is, so the marker is written doubled, which Qt shows once.
  caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(caption);
}

void CMainFrame::ApplyState(QAction* action, CommandId id) {
  const CommandState state = session_->QueryCommand(id);
  action->setEnabled(state.enabled);
  // Only a checked item is checkable, so unchecked items show no check box at all.
  action->setCheckable(state.checked);
  action->setChecked(state.checked);
}

void CMainFrame::UpdateMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    ApplyState(action, static_cast<CommandId>(action->data().toInt()));
  }
}

void CMainFrame::UpdateIdleState() {
  for (CommandId id : ToolbarLayout()) {
    if (id != 0) ApplyState(Action(id), id);
  }
  const LockKeyState locks = lockKeys_.State();
  const bool on[3] = {locks.capsLock, locks.numLock, locks.scrollLock};
  for (int i = 0; i < 3; ++i) indicators_[i]->setText(on[i] ? QString::fromLatin1(kIndicatorTexts[i]) : QString());
}

void CMainFrame::RequestIdleUpdate() {
  if (idleUpdatePending_) return;
  idleUpdatePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        idleUpdatePending_ = false;
        UpdateIdleState();
      },
      Qt::QueuedConnection);
}

QString CMainFrame::MessagePaneText() const { return messagePane_->text(); }

QString CMainFrame::IndicatorText(int index) const {
  return index >= 0 && index < 3 ? indicators_[index]->text() : QString();
}

void CMainFrame::SetMessage(const QString& text) { messagePane_->setText(text); }

bool CMainFrame::OnCommand(CommandId id) {
  switch (id) {
    case command::ViewToolbar:
      toolbar_->setVisible(toolbar_->isHidden());
      return true;
    case command::ViewStatusBar:
      statusBar()->setVisible(statusBar()->isHidden());
      return true;
    case command::Exit:
      // Closing asks to save a modified template; answering Cancel keeps the editor open.
      close();
      return true;
    default:
      return false;
  }
}

std::optional<CommandState> CMainFrame::OnUpdateCommand(CommandId id) const {
  if (id == command::Exit) return CommandState{};
  if (id != command::ViewToolbar && id != command::ViewStatusBar) return std::nullopt;
  UpdateInputs inputs;
  inputs.toolbarVisible = !toolbar_->isHidden();
  inputs.statusBarVisible = !statusBar()->isHidden();
  return EvaluateUpdateRule(id, inputs);
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // While a menu is open its hovered item decides the prompt; otherwise an empty tip means idle.
    if (openMenus_ == 0) {
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      SetMessage(tip.isEmpty() ? Latin1(kIdlePrompt) : tip);
    }
    return true;
  }
  return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == noTooltipButton_ && event->type() == QEvent::ToolTip) return true;
  // A click into the keyboard view makes it the active view again after the output test window was.
  if (watched == view_ && event->type() == QEvent::MouseButtonPress) {
    session_->ActivateKeyboardView();
    RequestIdleUpdate();
  }
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
      RequestIdleUpdate();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!session_->Document().SaveModified()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace zarvo
