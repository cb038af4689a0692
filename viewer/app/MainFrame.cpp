/*
 * Builds the viewer's main window from the command tables. Each command becomes one QAction,
 * shared by its menu item, its tool-bar button and its shortcut, and every trigger goes through
 * runCommand. runCommand handles About and Exit itself and passes every other id to the view. The
 * enabled and checked marks come from the view's updateCommandState: they are refreshed on a
 * zero-delay timer after each command or state signal, whenever a menu opens, and at once for the
 * three zoom-box commands. Closing the window asks for confirmation unless Exit has already asked.
 */
#include "viewer/app/MainFrame.h"
#include "viewer/app/GraphPrinting.h"

#include "platform/controls/MessageBox.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/ViewerCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace vx::viewer {

using controls::messageBox;

namespace {

// The face of a tool-bar button: its short name on a 32 by 32 button.
QIcon buttonIcon(const char* face)
{
    // The transparent 32 by 32 pixmap matches the 32 by 32 icon size set in buildToolBar, so the
    // face is drawn at the size it is shown.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0, 0, 128));
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    // The name is centred in the whole pixmap on one line; no word-wrap flag is given.
    p.drawText(pm.rect(), Qt::AlignCenter, QString::fromLatin1(face));
    return QIcon(pm);
}

// A pop-up whose captions may carry their key's name already ("X-Zoom (&X)   F5"): such an
// item does not get the shortcut's text a second time; an item whose caption names no key
// still shows its shortcut.
class CommandMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        // The base fills option->text with the caption and, after a tab, the shortcut text; only
        // that combined text is trimmed below.
        QMenu::initStyleOption(option, action);
        // NativeText gives the key as the menu shows it, e.g. "F5", which a caption like "X-Zoom
        // (&X)   F5" ends with, so that item is trimmed.
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        // An action with no shortcut, or whose caption does not end with the key text, keeps the
        // shortcut column Qt drew.
        if (key.isEmpty() || !action->text().endsWith(key))
            return;
        // Qt puts the shortcut after a tab; cutting the text there drops the second copy of the
        // key.
        const qsizetype tab = option->text.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            option->text.truncate(tab);
        // A zero reserved width leaves no empty shortcut column beside the caption.
        option->reservedShortcutWidth = 0;
    }
};

} // namespace

bool isRegistrationCommandLine(const QStringList& arguments)
{
    // Arguments are joined with spaces, so a switch may sit in any argument: {"app", "/RegServer"}
    // gives "app /RegServer", and the '/' at index 4 leaves "RegServer".
    const QString line = arguments.join(QLatin1Char(' '));
    // Every '-' or '/' is tried, not only the first, so "a-b /UnregServer" still matches at the
    // '/'.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('-') && line[i] != QLatin1Char('/'))
            continue;
        // The rest must equal the name up to the end of the line, so "/RegServer x" and
        // "/RegServerX" do not match, while "-regserver" does.
        const QString rest = line.mid(i + 1);
        if (rest.compare(QLatin1String("UnregServer"), Qt::CaseInsensitive) == 0
            || rest.compare(QLatin1String("RegServer"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(kViewerTitle);
    setObjectName(QStringLiteral("MainFrame"));

    // The channel bar sits above the view in one margin-free column; stretch 1 gives the view all
    // the height the bar leaves.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new CChannelStateDlg(central);
    m_view = new CVX300ViewerUpdateView(central);
    layout->addWidget(m_bar);
    layout->addWidget(m_view, 1);
    setCentralWidget(central);

    // The view drives the bar, the bar reads the view's graph, and both run their dialogs from the
    // frame's m_dialogs.
    m_view->setChannelBar(m_bar);
    m_view->setDialogs(&m_dialogs);
    m_bar->setGraph(&m_view->graph());
    m_bar->setDialogs(&m_dialogs);
    // Graph printing gets a callback that shows or hides the channel bar as it asks.
    installGraphPrinting(m_dialogs, [this](bool shown) { m_bar->setVisible(shown); });
    // Until a file is open the channel table takes no clicks.
    m_bar->setTableEnabled(false);
    // A repaint asked for by the bar goes straight to the view; the view's state signals go to the
    // delayed full update and to the immediate zoom update.
    connect(m_bar, &CChannelStateDlg::repaintRequested, m_view, &CVX300ViewerUpdateView::Repaint);
    connect(m_view, &CVX300ViewerUpdateView::commandStatesChanged, this, &CMainFrame::scheduleStateUpdate);
    connect(m_view, &CVX300ViewerUpdateView::zoomStatesChanged, this, &CMainFrame::updateZoomStates);

    // Actions must be built first, because the menus and the tool bar look them up in m_actions by
    // id.
    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusBar();

    // Full screen width, the screen's height less 25 pixels, at the top left, no sizing border.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Example: a 1920 by 1080 screen gives a 1920 by 1055 frame, while a screen under 225
        // pixels high still gets a height of 200.
        const QRect avail = screen->geometry();
        setGeometry(avail.left(), avail.top(), avail.width(), std::max(avail.height() - 25, 200));
        setFixedSize(size());
    }
    // The marks are set once here, before any menu opens or any command runs.
    updateCommandStates();
}

void CMainFrame::buildActions()
{
    // One action per entry of the command table, keyed by id; a repeated id replaces the earlier
    // map entry, but both actions stay on the frame.
    for (const CommandInfo& c : viewerCommands()) {
        auto* a = new QAction(QString::fromLatin1(c.caption), this);
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        a->setData(c.id);
        // An empty key or button string means none; only the first character is tested.
        if (*c.key)
            a->setShortcut(QKeySequence(QString::fromLatin1(c.key)));
        a->setStatusTip(QString::fromLatin1(c.prompt));
        a->setToolTip(QString::fromLatin1(c.tip));
        if (*c.button)
            a->setIcon(buttonIcon(c.button));
        // These ids carry a check mark; every other command is a plain push action.
        switch (c.id) {
        case ID_GRID_1: case ID_GRID_2: case ID_GRID_4: case ID_POINT_VIEW: case ID_INTERVAL_VIEW:
        case ID_X_AXIS_DATE_TIME: case ID_X_AXIS_TIME: case ID_X_AXIS_ELAPSE: case ID_BLACK_WHITE_PRINT:
        case ID_ZOOM_X: case ID_ZOOM_Y: case ID_ZOOM_XY: case ID_ZOOM_OUT: case ID_ZOOM_RESET:
            a->setCheckable(true);
            break;
        default:
            break;
        }
        // As in the resource: these items start with a check mark.
        if (c.id == ID_GRID_1 || c.id == ID_X_AXIS_DATE_TIME || c.id == ID_BLACK_WHITE_PRINT)
            a->setChecked(true);
        // The id is copied into the lambda so each action runs its own command.
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id, a] {
            // A checkable action flips its own mark on a click; the command states decide.
            if (a->isCheckable())
                a->setChecked(!a->isChecked());
            // runCommand schedules the state update, which gives the flipped-back mark its real
            // value.
            runCommand(id);
        });
        m_actions.insert(c.id, a);
        // Adding the action to the frame makes its shortcut work anywhere in the window.
        addAction(a);
    }
}

void CMainFrame::buildMenus()
{
    for (const MenuInfo& m : viewerMenus()) {
        QMenu* menu = new CommandMenu(QString::fromLatin1(m.title), menuBar());
        menuBar()->addMenu(menu);
        for (int id : m.items) {
            // Id 0 in a menu's item list stands for a separator.
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(id));
        }
        // Each menu refreshes every state as it opens, so its marks are current even if no timer
        // update has run yet.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
    }
}

void CMainFrame::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The same rule as the menus: 0 is a separator and other ids pick the shared action, so a
    // button and its menu item always show one state.
    for (int id : viewerToolBar()) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions.value(id));
    }
}

void CMainFrame::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    // Three sunken permanent panels on the right of the status bar.
    for (const char* name : { "CAP", "NUM", "SCRL" }) {
        auto* label = new QLabel(QString::fromLatin1(name), bar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(label);
    }
    bar->showMessage(QStringLiteral("Ready"));
}

void CMainFrame::runCommand(int id)
{
    // About and Exit belong to the frame; any other id, known or not, goes to the view.
    switch (id) {
    case ID_APP_ABOUT: OnAppAbout(); break;
    case ID_APP_EXIT: OnAppExit(); break;
    default: m_view->runCommand(id); break;
    }
    // Every command, a refused Exit included, is followed by one delayed state update.
    scheduleStateUpdate();
}

void CMainFrame::scheduleStateUpdate()
{
    // As an idle-time update: once, after the events of the moment.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    // Zero delay runs the lambda once control returns to the event loop. The flag is cleared
    // first, so a state change during the update can schedule another pass.
    QTimer::singleShot(0, this, [this] {
        m_updateScheduled = false;
        updateCommandStates();
    });
}

void CMainFrame::applyCommandState(int id, QAction* action)
{
    // The view decides; checked is optional, and when it is absent, or the action is not
    // checkable, the mark is left as it is.
    const CVX300ViewerUpdateView::CommandState s = m_view->updateCommandState(id);
    action->setEnabled(s.enabled);
    if (s.checked && action->isCheckable())
        action->setChecked(*s.checked);
}

void CMainFrame::updateCommandStates()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        applyCommandState(it.key(), it.value());
}

void CMainFrame::updateZoomStates()
{
    // At once, not at idle time: a box drawn right after a zoom must meet the same state
    // as the button shows.
    for (int id : { ID_ZOOM_X, ID_ZOOM_Y, ID_ZOOM_XY })
        if (QAction* a = m_actions.value(id))
            applyCommandState(id, a);
}

void CMainFrame::OnAppAbout()
{
    // A modal local dialog: exec blocks until it closes, and the dialog is destroyed on return.
    QDialog about(this);
    about.setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(&about);
    layout->addWidget(new QLabel(QStringLiteral("VX300 Graph Viewer EV5.3.0 (File Type)"), &about));
    auto* close = new QPushButton(QStringLiteral("&Close"), &about);
    connect(close, &QPushButton::clicked, &about, &QDialog::accept);
    layout->addWidget(close);
    about.exec();
}

void CMainFrame::OnAppExit()
{
    // Exit asks with no parent window, and only Ok goes on; m_quitting then makes closeEvent
    // accept without asking again.
    if (messageBox(nullptr, QStringLiteral("Quit?"), QStringLiteral("Confirm"), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Information)
        != QMessageBox::Ok)
        return;
    m_quitting = true;
    QCoreApplication::exit(0);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_quitting) {
        event->accept();
        return;
    }
    // Without a prior Exit the close asks first; any answer but Ok ignores the event and the
    // window stays open.
    if (messageBox(this, QStringLiteral("Quit"), QStringLiteral("Confirm"), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Information)
        == QMessageBox::Ok)
        event->accept();
    else
        event->ignore();
}

} // namespace vx::viewer
