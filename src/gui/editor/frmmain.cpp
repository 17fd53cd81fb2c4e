// Main window.
#include "editor/frmmain.h"
#include "userwindows/frmwindow.h"

#include "commands/captionlines.h"
#include "commands/connectblocks.h"
#include "commands/deleteblock.h"
#include "commands/deletelines.h"
#include "commands/layoutblocks.h"
#include "commands/moveblock.h"
#include "commands/placeblock.h"
#include "dialogs/blockdialogs.h"
#include "editor/autoconnectfeedback.h"
#include "editor/barlayout.h"
#include "editor/accessiblefactory.h"
#include "editor/canvasaccessibility.h"
#include "services/announcer.h"
#include "editor/canvaskeyboard.h"
#include "editor/focuscycler.h"
#include "services/tooltipnames.h"
#include "editor/blockeditcommand.h"
#include "editor/blockitem.h"
#include "editor/blocklabels.h"
#include "editor/bulkrepaint.h"
#include "editor/blocktoolbar.h"
#include "editor/canvasgestures.h"
#include "editor/canvasview.h"
#include "editor/chartimageexporter.h"
#include "editor/codeexportcommand.h"
#include "editor/codeimportcommand.h"
#include "editor/codepane.h"
#include "editor/chartscene.h"
#include "editor/filecommands.h"
#include "editor/frmsize.h"
#include "editor/coveragemarker.h"
#include "editor/runerrormarker.h"
#include "editor/scrollingcolumn.h"
#include "editor/groupeditcommands.h"
#include "editor/selectionframes.h"
#include "editor/selectionset.h"
#include "editor/selectoritem.h"
#include "exercise/exercisecommands.h"
#include "exercise/frmexercise.h"
#include "editor/shapeimages.h"
#include "editor/wincolour.h"
#include "editor/printcommands.h"
#include "editor/worksheetcommand.h"
#include "editor/canvaszoom.h"
#include "editor/zoomcontrols.h"
#include "dialogs/frmlists.h"
#include "userwindows/windowdesigner.h"
#include "model/blockkindtable.h"
#include "run/debugcontrols.h"
#include "run/runcontroller.h"
#include "run/rundebugger.h"
#include "run/runcontrols.h"
#include "services/frm_mbox.h"
#include "services/helpsystem.h"
#include "services/menumnemonics.h"
#include "dialogs/frmmakeexecutable.h"
#include "services/screencapture.h"
#include "services/twips.h"
#include "services/windowplacement.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace brenvo {

namespace {

// The help button stands this far left of the window's outer right edge.
constexpr int kHelpRoomTwips = 970;

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    m_doc.setMeasurer(&m_measurer);
    m_doc.setTwipsPerPixel(Twips::perPixel());
    setWindowTitle(m_doc.windowCaption());
    connect(&m_doc, &Document::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_doc, &Document::messageRaised, this, [](const QString &text) { frm_mBox::showMessage(text); });
    frm_mBox::setMainWindow(this);

    m_scene = new ChartScene(m_doc, this);
    m_canvas = new CanvasView(m_scene);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_toolbar = new BlockToolBar;
    // Hidden during a run, the toolbar keeps its room: the chart stays where the student sees it
    // instead of jumping left under the pointer at every start and stop.
    QSizePolicy toolbarPolicy = m_toolbar->sizePolicy();
    toolbarPolicy.setRetainSizeWhenHidden(true);
    m_toolbar->setSizePolicy(toolbarPolicy);

    auto *central = new QWidget;
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildDebugBar();
    outer->addWidget(m_fraDebug);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A low window scrolls the toolbar instead of refusing to get lower.
    auto *toolbarColumn = new ScrollingColumn(m_toolbar);
    toolbarColumn->setObjectName(QStringLiteral("toolbarColumn"));
    row->addWidget(toolbarColumn);
    row->addWidget(m_canvas, 1);
    outer->addLayout(row, 1);
    setCentralWidget(central);
    buildMenus();
    buildRun();

    // The model's refusals reach the message window through Document; the canvas reacts to the
    // rest here.
    connect(&m_doc.theBlockCollection, &Block_Collection::elementDeleted, this,
            [this] { m_scene->selector()->setVisible(false); });
    connect(m_scene, &ChartScene::badShapePainted, this, &frmMain::showBadShapeMessage, Qt::QueuedConnection);
    connect(m_canvas, &CanvasView::canvasPressed, this, [this](const QPointF &pos) { canvasPressed(pos); });
    connect(m_canvas, &CanvasView::blockPressed, this,
            [this](int index, const QPointF &at) { blockPressed(index, at); });
    connect(m_canvas, &CanvasView::pressedBlockMoved, this, &frmMain::pressedBlockMoved);
    connect(m_canvas, &CanvasView::blockReleased, this, &frmMain::blockReleased);
    connect(m_canvas, &CanvasView::blockDoubleClicked, this, [this] { cmdEdit_Click(); });
    connect(m_toolbar, &BlockToolBar::kindChosen, this, &frmMain::choosePendingKind);
    connect(m_toolbar, &BlockToolBar::backgroundPressed, this, &frmMain::cancelPendingKind);
    connect(&m_doc, &Document::historyChanged, this, &frmMain::updateUndoActions);
    // Whoever disables the menu "Τροποποίηση" (a run does) disables undo and redo with it: a
    // disabled menu alone would leave their shortcuts working.
    connect(m_mnuEdit->menuAction(), &QAction::changed, this, &frmMain::updateUndoActions);
    updateUndoActions();
    connect(m_toolbar->autoConnect(), &QCheckBox::toggled, this, [this] {
        writeLog(QStringLiteral("Ενεργοποιήθηκε ή απενεργοποιήθηκε η αυτόματη σύνδεση αντικειμένων"));
    });

    m_blockDialogs = new BlockDialogs(this, m_doc);
    setPlacementDialog([this](const QString &kind, cBlock *block) { m_blockDialogs->fillPlacedBlock(kind, block); });
    m_blockEdit = std::make_unique<BlockEditCommand>(*this, *m_blockDialogs);
    setEditCommand([this] { m_blockEdit->run(); });
    m_fileCommands = new FileCommands(*this);
    // The block a run failed at keeps a red ring until the next edit or run.
    new RunErrorMarker(*m_scene, *m_canvas, *m_run, m_doc, this);
    m_exerciseCommands = new ExerciseCommands(*this, m_mnuFile, m_mnuRun, m_doc, *m_run,
                                              [this] { return m_fileCommands->confirmSaveChanges(); });
    if (QWidget *panel = m_exerciseCommands->exerciseWindow())
        panel->addActions(m_mnuRun->actions());
    new CoverageMarker(*m_scene, *m_run, m_doc, *m_exerciseCommands, this);
    // Window blocks are placed and edited in the window designer; its flow boxes offer the
    // recent function names.
    m_windowDesigner = std::make_unique<WindowDesigner>(this, m_doc);
    m_windowDesigner->setKnownNames([this] { return m_blockDialogs->lists().functionNames(); });
    m_windowDesigner->setAddRecent([this](const QString &name) { m_blockDialogs->lists().addRecentFunc(name); });
    m_blockDialogs->setWindowDesigner([this](cBlock *block, bool placing) { m_windowDesigner->edit(block, placing); });

    // Several blocks at once, the clipboard, drops onto lines and what auto-connect shows. The
    // status bar lies below the canvas: the canvas keeps its origin.
    statusBar()->setObjectName(QStringLiteral("staMain"));
    m_selection = new SelectionSet(m_doc, this);
    auto *bulk = new BulkRepaint(*m_canvas, m_doc, this);
    m_selectionFrames = new SelectionFrames(*m_scene, m_doc, *m_selection, this);
    m_selectionFrames->setBulkRepaint(bulk);
    m_gestures = new CanvasGestures(*this, *m_selection, this);
    m_groupEdit = new GroupEditCommands(*this, *m_selection, this);
    m_groupEdit->addToMenus(m_mnuEdit, m_mnuDelete);
    m_autoConnectFeedback = new AutoConnectFeedback(*m_scene, m_doc, *statusBar(), this);
    // The chart from the keyboard alone, and read by screen readers.
    AccessibleFactory::install();
    m_keyboard = new CanvasKeyboard(*this);
    m_mnuEdit->addSeparator();
    m_mnuEdit->addActions(m_keyboard->editActions());
    // What screen readers are told without moving their focus: console lines, the block run.
    new Announcer(statusBar());
    new CanvasAccessibility(m_doc, m_canvas, m_run, m_keyboard);
    new FocusCycler(*this);
    ToolTipNames::follow(m_toolbar);
    ToolTipNames::follow(m_fraDebug);
    setTabOrder(m_toolbar->autoConnect(), m_canvas);
    m_canvas->setFocus();
    // Zoom in the menu "Επισκόπηση" and the top bar; printing and PDF in the File menu.
    m_zoomControls = new ZoomControls(*m_canvas, this);
    connect(&m_zoomControls->zoom(), &CanvasZoom::levelChanged, this,
            [this] { m_scene->setViewScale(m_zoomControls->zoom().factor()); });
    m_mnuView->addSeparator();
    m_mnuView->addActions(m_zoomControls->actions());
    buildCodePane();
    addToDebugBar(m_zoomControls->levelLabel());
    m_printCommands = new PrintCommands(*this);
    m_worksheetCommand = new WorksheetCommand(*this);
    // Another chart in the editor: the last run's windows and frame and an open exercise belong
    // to the old one; a new chart starts at 100%.
    connect(m_fileCommands, &FileCommands::chartReplaced, this, [this](bool newChart) {
        m_run->forgetRun();
        m_exerciseCommands->leaveExercise();
        if (newChart)
            m_zoomControls->zoom().showNewChart();
    });

    // Ctrl+Tab leaves the canvas for the top bar's controls in their order, the help button, the
    // toolbar's buttons and the auto-connect box; Tab from there comes back to the canvas.
    QWidget *previous = m_canvas;
    const QList<QWidget *> chain = m_debugLayout->widgets() + QList<QWidget *>{m_cmdHelp}
        + m_toolbar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : chain) {
        if ((w->focusPolicy() & Qt::TabFocus) && w != m_toolbar->autoConnect()) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, m_toolbar->autoConnect());
    // Wide enough for the top bar's editing and run controls side by side, as far as the screen
    // allows.
    int width = 1024;
    if (const QScreen *shown = screen())
        width = qMax(width, qMin(m_debugLayout->singleRowWidth() + 2 * m_fraDebug->frameWidth(),
                                 shown->availableGeometry().width()));
    resize(width, 680);
    // A small screen (or a large scale factor) gets a smaller window.
    WindowPlacement::fitToScreen(this);
    // Every menu from the keyboard: Alt with a letter, F10.
    MenuMnemonics::install(menuBar());
    m_log.create();
}

frmMain::~frmMain()
{
    // The student's window works on the run's engine: it goes before the run.
    if (m_run)
        m_run->attachUserWindow(nullptr);
    delete m_userWindow;
    m_userWindow = nullptr;
    // The code pane follows the document and the run: it goes before both.
    delete m_codePane;
    m_codePane = nullptr;
    // The run walks the document and frames blocks on the canvas: it goes first.
    delete m_run;
    m_run = nullptr;
    // The canvas must not outlive the measurer or the document it mirrors.
    delete m_frmSize;
    m_frmSize = nullptr;
    delete m_blockDialogs;
    m_blockDialogs = nullptr;
    delete m_canvas;
    m_canvas = nullptr;
    delete m_scene;
    m_scene = nullptr;
    m_doc.setMeasurer(nullptr);
}

void frmMain::buildCodePane()
{
    // Made with the window, hidden: the language files find its controls, and a hidden pane
    // writes no code.
    m_codePane = new CodePane(m_doc, UserChoices(), this);
    m_codePane->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, m_codePane);
    m_codePane->hide();
    m_codePane->followRun(*m_run);
    connect(m_codePane, &CodePane::blockChosen, this, [this](const QString &tag) {
        m_keyboard->select(m_doc.theBlockCollection.getIndexFromTag(tag));
    });
    QAction *show = m_codePane->toggleViewAction();
    show->setObjectName(QStringLiteral("mnuCode"));
    show->setShortcut(QKeySequence(Qt::Key_F4));
    show->setShortcutContext(Qt::WindowShortcut);
    // With the views of the run, before the zoom commands.
    const QList<QAction *> viewActions = m_mnuView->actions();
    const auto separator = std::find_if(viewActions.begin(), viewActions.end(), [](QAction *a) { return a->isSeparator(); });
    m_mnuView->insertAction(separator == viewActions.end() ? nullptr : *separator, show);
}

void frmMain::buildDebugBar()
{
    m_fraDebug = new QFrame;
    m_fraDebug->setObjectName(QStringLiteral("fraDebug"));
    m_fraDebug->setFrameShape(QFrame::StyledPanel);
    // The controls sit on a panel of their own, in rows: a window narrower than the bar moves
    // the controls that do not fit to a further row instead of cutting them off or squeezing
    // fixed width buttons over each other.
    m_barContents = new QWidget(m_fraDebug);
    m_barContents->setObjectName(QStringLiteral("barContents"));
    m_debugLayout = new BarLayout(m_barContents);
    m_debugLayout->setContentsMargins(4, 2, 4, 2);
    m_debugLayout->setSpacing(2);
    auto button = [this](QPushButton *&b, const char *name, const char *text, const char *tip) {
        b = new QPushButton(QString::fromUtf8(text), m_barContents);
        b->setObjectName(QString::fromLatin1(name));
        if (tip)
            b->setToolTip(QString::fromUtf8(tip));
        // Reached by Tab, never taking the focus from the canvas with a click.
        b->setFocusPolicy(Qt::TabFocus);
        RunControls::fitToCaption(b);
    };
    button(m_cmdConnect, "cmdConnect", "Σύνδεση", "Σύνδεση αντικειμένων");
    button(m_cmdEdit, "cmdEdit", "Αλλαγή", "Τροποποίηση ιδιοτήτων αντικειμένου");
    button(m_cmdDeleteBlock, "cmdDeleteBlock", "Σβήσιμο Αντικειμ", "Διαγραφή αντικειμένου");
    button(m_cmdDeleteLine, "cmdDeleteLine", "Σβήσιμο Γραμμής", "Διαγραφή γραμμής");
    for (QPushButton *b : {m_cmdConnect, m_cmdEdit, m_cmdDeleteBlock, m_cmdDeleteLine})
        m_debugLayout->addWidget(b);
    // The help button is placed by hand at the bar's right end (layoutDebugBar); the bar's
    // first row keeps its room free.
    m_debugLayout->setFirstRowReserve(Twips::toPixels(kHelpRoomTwips));
    button(m_cmdHelp, "cmdHelp", "Βοήθεια", nullptr);
    m_cmdHelp->setFixedSize(Twips::toPixels(900), m_cmdConnect->sizeHint().height());
    m_fraDebug->setFixedHeight(m_cmdConnect->sizeHint().height() + 8);
    // The bar grows in rows rather than refusing to shrink.
    m_fraDebug->setMinimumWidth(1);
    m_fraDebug->installEventFilter(this);
    m_barContents->installEventFilter(this);
    m_cmdHelp->setParent(m_fraDebug);

    connect(m_cmdConnect, &QPushButton::clicked, this, [this] { connectBlocks(false); });
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmMain::cmdEdit_Click);
    connect(m_cmdDeleteBlock, &QPushButton::clicked, this, &frmMain::mnuDeleteBlock_Click);
    connect(m_cmdDeleteLine, &QPushButton::clicked, this, &frmMain::mnuDeleteLine_Click);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
}

void frmMain::addToDebugBar(QWidget *control)
{
    control->setParent(m_barContents);
    m_debugLayout->addWidget(control);
}

void frmMain::layoutDebugBar()
{
    // As many rows as the bar's width needs; the frame keeps 2 pixels above and below them.
    const int rowsHeight = m_debugLayout->heightForWidth(m_fraDebug->width());
    if (m_fraDebug->height() != rowsHeight + 4)
        m_fraDebug->setFixedHeight(rowsHeight + 4);
    m_barContents->setGeometry(0, 2, m_fraDebug->width(), rowsHeight);
    // 970 twips left of the window's outer right edge, whatever the window's width; left of the
    // code pane when it stands beside the bar.
    const int rightBorder = frameGeometry().width() - width() - (geometry().x() - frameGeometry().x());
    const int x = m_fraDebug->width() + rightBorder - Twips::toPixels(kHelpRoomTwips);
    // On the first row, beside the first controls.
    const int y = m_barContents->y() + m_cmdConnect->y() + (m_cmdConnect->height() - m_cmdHelp->height()) / 2;
    m_cmdHelp->move(x, qMax(0, y));
    m_cmdHelp->raise();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Nothing keeps running behind a closed window; and the question is about the editor's chart,
    // which the run gives back when it ends.
    m_run->stopCommand(RunController::Source::Menu);
    if (m_unloadQuestion && !m_unloadQuestion()) {
        event->ignore();
        return;
    }
    writeLog(QStringLiteral("Τερματισμός προγράμματος"));
    event->accept();
    emit unloaded();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // New captions from the language files: the bar's buttons stay as narrow as their captions.
    const QList<QPushButton *> buttons = m_fraDebug->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b != m_cmdHelp && !b->text().isEmpty())
            RunControls::fitToCaption(b);
    }
    m_runControls->retranslate();
    m_toolbar->refreshPictures();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutDebugBar();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The bar gets its final size from the window's layout after the window's own resize.
    if (watched == m_fraDebug && event->type() == QEvent::Resize)
        layoutDebugBar();
    // A control added or a caption changed: the panel may need more room.
    if (watched == m_barContents && event->type() == QEvent::LayoutRequest)
        layoutDebugBar();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::buildMenus()
{
    m_mnuFile = menuBar()->addMenu(QStringLiteral("Αρχείο"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuEdit = menuBar()->addMenu(QStringLiteral("Τροποποίηση"));
    m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    m_mnuDelete = menuBar()->addMenu(QStringLiteral("Διαγραφή"));
    m_mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    m_mnuRun = menuBar()->addMenu(QStringLiteral("Εκτέλεση"));
    m_mnuRun->setObjectName(QStringLiteral("mnuRun"));
    m_mnuView = menuBar()->addMenu(QStringLiteral("Επισκόπηση"));
    m_mnuView->setObjectName(QStringLiteral("mnuView"));

    auto action = [](QMenu *menu, const char *name, const char *text, const QKeySequence &keys = QKeySequence()) {
        QAction *a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };

    QAction *makeExecutable = action(m_mnuFile, "mnuMakeExecutable", "Δημιουργία εκτελέσιμου...",
                                     QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(makeExecutable, &QAction::triggered, this, &frmMain::mnuMakeExecutable_Click);
    QAction *exportImage = action(m_mnuFile, "mnuExportImage", "Εξαγωγή εικόνας...");
    connect(exportImage, &QAction::triggered, this, &frmMain::mnuExportImage_Click);
    QAction *exportCode = action(m_mnuFile, "mnuExportCode", "Εξαγωγή κώδικα Python...");
    connect(exportCode, &QAction::triggered, this, [this] { CodeExportCommand::run(this, m_doc); });
    QAction *exportGlossa = action(m_mnuFile, "mnuExportGlossa", "Εξαγωγή κώδικα ΓΛΩΣΣΑ...");
    connect(exportGlossa, &QAction::triggered, this,
            [this] { CodeExportCommand::run(this, m_doc, CodeExportCommand::Target::Glossa); });
    QAction *exportPseudocode = action(m_mnuFile, "mnuExportPseudocode", "Εξαγωγή ψευδοκώδικα...");
    connect(exportPseudocode, &QAction::triggered, this,
            [this] { CodeExportCommand::run(this, m_doc, CodeExportCommand::Target::Pseudocode); });
    QAction *importGlossa = action(m_mnuFile, "mnuImportGlossa", "Εισαγωγή από ΓΛΩΣΣΑ...");
    connect(importGlossa, &QAction::triggered, this, [this] {
        CodeImportCommand::run(this, *m_fileCommands, m_fileCommands->programFolder());
    });
    m_mnuFile->addSeparator();
    QAction *exit = action(m_mnuFile, "mnuExit", "Έξοδος");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    m_mnuUndo = action(m_mnuEdit, "mnuUndo", "Αναίρεση", QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(m_mnuUndo, &QAction::triggered, this, &frmMain::mnuUndo_Click);
    m_mnuRedo = action(m_mnuEdit, "mnuRedo", "Επανάληψη", QKeySequence(Qt::CTRL | Qt::Key_Y));
    m_mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(m_mnuRedo, &QAction::triggered, this, &frmMain::mnuRedo_Click);
    m_mnuEdit->addSeparator();
    m_mnuAddCaptionToLine = action(m_mnuEdit, "mnuAddCaptionToLine", "Προσθήκη ετικέτας σε γραμμή",
                                   QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(m_mnuAddCaptionToLine, &QAction::triggered, this, &frmMain::mnuAddCaptionToLine_Click);
    // Present in the menu but without a command of its own; the switch is the check box.
    action(m_mnuEdit, "mnuAutoConnect", "Αυτόματη σύνδεση αντικειμένων");
    // The whole chart, or only the blocks selected together when there are several.
    m_mnuLayout = action(m_mnuEdit, "mnuLayout", "Τακτοποίηση διαγράμματος", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    connect(m_mnuLayout, &QAction::triggered, this, [this] {
        const QStringList tags = m_selection->count() > 1 ? m_selection->tags() : QStringList();
        writeLog(QStringLiteral("Τακτοποίηση διαγράμματος"));
        m_doc.apply(std::make_unique<LayoutBlocks>(tags));
    });
    QMenu *shape = m_mnuEdit->addMenu(QStringLiteral("Τροποποίηση σχήματος..."));
    shape->setObjectName(QStringLiteral("mnuChangeShape"));
    connect(action(shape, "mnuChangeSize", "Μέγεθος..."), &QAction::triggered, this, &frmMain::mnuChangeSize_Click);
    connect(action(shape, "mnuChangeTextColor", "Χρώμα Κειμένου"), &QAction::triggered, this,
            &frmMain::mnuChangeTextColor_Click);
    connect(action(shape, "mnuChangeBackColor", "Χρώμα Φόντου"), &QAction::triggered, this,
            &frmMain::mnuChangeBackColor_Click);
    connect(action(shape, "mnuChangeBorderColor", "Χρώμα Περιγράμματος"), &QAction::triggered, this,
            &frmMain::mnuChangeBorderColor_Click);

    connect(action(m_mnuView, "mnuSaveSnapshot", "Αποθήκευση στιγμιοτύπου", QKeySequence(Qt::Key_F11)),
            &QAction::triggered, this, [this] { ScreenCapture::saveSnapshot(*this, m_log); });

    m_mnuHelp = menuBar()->addMenu(QStringLiteral("Βοήθεια"));
    m_mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(action(m_mnuHelp, "mnuHelpTopics", "Βοήθεια", QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            &frmMain::cmdHelp_Click);
    connect(action(m_mnuHelp, "mnuAbout", "Σχετικά με το Brenvo..."), &QAction::triggered, this,
            [this] { HelpSystem::showAbout(this); });

    connect(action(m_mnuDelete, "mnuDeleteBlock", "Διαγραφή Αντικειμένου", QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, this, &frmMain::mnuDeleteBlock_Click);
    connect(action(m_mnuDelete, "mnuDeleteLine", "Διαγραφή Γραμμής", QKeySequence(Qt::SHIFT | Qt::Key_Delete)),
            &QAction::triggered, this, &frmMain::mnuDeleteLine_Click);
}

void frmMain::buildRun()
{
    m_run = new RunController(m_doc, m_log, this);
    m_runControls = new RunControls(*m_run, m_run);
    const QList<QWidget *> controls = m_runControls->barWidgets();
    for (QWidget *control : controls)
        addToDebugBar(control);
    m_mnuRun->addActions(m_runControls->runActions());
    m_mnuView->addActions(m_runControls->viewActions());
    m_run->setBeforeRun([this] { return confirmRunStart(); });
    // The run's windows open away from the block being run.
    m_run->setKeepClear([this] {
        const SelectorItem *frame = m_scene->selector();
        if (!frame->isVisible() || !m_canvas->isVisible())
            return QRect();
        const QRect onView = m_canvas->mapFromScene(frame->frame()).boundingRect();
        return QRect(m_canvas->viewport()->mapToGlobal(onView.topLeft()), onView.size());
    });
    connect(m_run, &RunController::editingEnabledChanged, this, &frmMain::setEditingEnabled);
    connect(m_run, &RunController::frameBlock, this, &frmMain::showRunBlock);
    // At delay 0 the canvas draws the chart a fast run has loaded once a frame.
    connect(m_run, &RunController::runBegan, this, [this] { m_scene->setRedrawPerFrame(m_run->delay() == 0); });
    connect(m_run, &RunController::runEnded, this, [this] { m_scene->setRedrawPerFrame(false); });
    // The run scrolls to the blocks it walks; the student finds the chart where it was before.
    connect(m_run, &RunController::runBegan, this, [this] {
        if (!m_scrollBeforeRun)
            m_scrollBeforeRun = QPoint(m_canvas->horizontalScrollBar()->value(), m_canvas->verticalScrollBar()->value());
    });
    connect(m_run, &RunController::runEnded, this, [this] {
        if (!m_scrollBeforeRun)
            return;
        m_canvas->restoreScroll(*std::exchange(m_scrollBeforeRun, std::nullopt));
    });
    // The framed block is drawn with the chart drawn at the end of a frame, not up to a view
    // period later.
    connect(m_scene, &ChartScene::frameDrawn, m_run, &RunController::showFrame);
    m_userWindow = new frmWindow(m_run->engine(), *m_run, this);
    m_run->attachUserWindow(m_userWindow);
    buildDebugControls();
}

void frmMain::buildDebugControls()
{
    auto *debug = new DebugControls(*m_run, m_doc, m_run);
    // Beside the step button.
    int at = m_debugLayout->indexOf(m_runControls->cmdNextStep());
    for (QWidget *control : debug->barWidgets()) {
        control->setParent(m_barContents);
        m_debugLayout->insertWidget(++at, control);
    }
    m_mnuRun->addActions(debug->runActions());
    // The run's keys work in every window of the editor: the console, the watch windows and
    // the exercise panel as well.
    m_run->shareKeys(m_runControls->runActions() + m_runControls->viewActions() + debug->runActions());
    connect(m_run, &RunController::drawingHeld, m_scene, &ChartScene::holdDrawing);
    // The red dots of the chart shown: after a breakpoint changed and whenever another file is
    // shown (its caption changes with it).
    const auto showBreakpoints = [this] { m_scene->setBreakpointTags(m_run->debugger().shownBreakpoints()); };
    connect(&m_run->debugger(), &RunDebugger::breakpointsChanged, this, showBreakpoints);
    connect(&m_doc, &Document::captionChanged, this, showBreakpoints);
}

bool frmMain::confirmRunStart()
{
    // The one place where a run start asks the main window: the unsaved-changes question.
    return m_fileCommands == nullptr || m_fileCommands->confirmSaveChanges();
}

bool frmMain::load_FILE(const QString &sFILE)
{
    bool unmarkedUtf8 = false;
    const bool loaded = ProjectFile::load_FILE(m_doc, sFILE, &unmarkedUtf8);
    // A chart a text editor saved as UTF-8 reads right; the notice explains why its next save
    // looks different to that editor. (A run's loads of the charts it calls say nothing.)
    if (unmarkedUtf8)
        m_doc.showMessage(ProjectFile::unmarkedUtf8Notice(sFILE));
    return loaded;
}

bool frmMain::save_FILE(const QString &path)
{
    QString error;
    if (ProjectFile::save_FILE(m_doc, path, &error))
        return true;
    QMessageBox::warning(this, m_doc.sTitle().trimmed(), tr("Σφάλμα στην αποθήκευση αρχείου: ") + error);
    return false;
}

void frmMain::writeLog(const QString &text)
{
    m_log.writeLog(text);
}

cBlock *frmMain::blockAt(int index) const
{
    return m_doc.theBlockCollection.blockAtElement(index);
}

// --- Placing, selecting, dragging ---

void frmMain::choosePendingKind(const QString &kind)
{
    const BlockKind *k = BlockKindTable::find(kind);
    if (!m_doc.bLoadGUI() || !k)
        return;
    m_pendingKind = kind;
    m_canvas->viewport()->setCursor(ShapeImages::placementCursor(k->shape));
}

void frmMain::cancelPendingKind()
{
    m_pendingKind.clear();
    m_canvas->viewport()->unsetCursor();
}

bool frmMain::autoConnect() const
{
    return m_toolbar->autoConnect()->isChecked();
}

void frmMain::setAutoConnect(bool on)
{
    m_toolbar->autoConnect()->setChecked(on);
}

void frmMain::setSelector(const cBlock *cb)
{
    if (!cb || !m_doc.bLoadGUI())
        return;
    SelectorItem *frame = m_scene->selector();
    frame->setFrame(QRectF(BlockItem::displayCoordinate(cb->shapeLeft()) - 2,
                           BlockItem::displayCoordinate(cb->shapeTop()) - 2, cb->shapeWidth() + 5,
                           cb->shapeHeight() + 5));
    frame->setVisible(true);
}

void frmMain::showRunBlock(const cBlock *block)
{
    if (!block || !m_doc.bLoadGUI()) {
        m_scene->selector()->setVisible(false);
        return;
    }
    setSelector(block);
    // A chart larger than the window stays watchable.
    m_canvas->ensureVisible(m_scene->selector()->frame(), CanvasView::kMargin, CanvasView::kMargin);
}

void frmMain::canvasPressed(const QPointF &pos)
{
    if (m_pendingKind.isEmpty()) {
        writeLog(QStringLiteral("Ο χρήστης έκανε κλικ πάνω στην επιφάνεια εργασίας"));
        return;
    }
    const BlockKind *kind = BlockKindTable::find(m_pendingKind);
    if (!kind) {
        cancelPendingKind();
        return;
    }
    // A press near a line splices the new block into it (unless Shift is held); the line is
    // found before the block covers it.
    const CanvasGestures::LineRef dropLine = m_gestures->lineForPlacement(pos);
    bool spliced = false;
    // The block and what its dialog writes into it make one undo step.
    const QString tag = m_doc.theBlockCollection.getFreeTagID();
    m_doc.beginGroup();
    if (!m_doc.apply(std::make_unique<PlaceBlock>(kind->kind, tag, float(pos.x()), float(pos.y())))) {
        m_doc.cancelGroup();
        cancelPendingKind();
        return;
    }
    if (kind->atOnce.isEmpty() && m_placementDialog)
        m_placementDialog(kind->kind, m_doc.theBlockCollection.item(tag));
    writeLog(QStringLiteral("Προσθήκη του αντικειμένου:    ") + kind->logName);
    cancelPendingKind();

    const cBlock *block = m_doc.theBlockCollection.item(tag);
    if (block && !block->zAction.isEmpty()) {
        spliced = m_gestures->spliceInto(tag, dropLine);
        m_doc.endGroup();
        if (BlockItem *item = m_scene->blockItem(block->elementIndex()))
            item->update();
        setSelector(block);
    } else {
        // The dialog was closed without OK: no block stays behind, nothing is recorded, and
        // the selection is left as a removed block leaves it.
        m_doc.cancelGroup();
        m_doc.setPrevSelected(m_doc.iSelected());
        m_doc.setSelected(-1);
        m_scene->selector()->setVisible(false);
    }
    if (autoConnect() && !spliced)
        connectBlocks(true);
}

void frmMain::blockPressed(int index, const QPointF &pointInElement)
{
    m_dragged = index;
    ++m_dragGesture;
    if (index != m_doc.iSelected()) {
        m_doc.setPrevSelected(m_doc.iSelected());
        m_doc.setSelected(index);
    }
    m_pressPoint = pointInElement;
    m_scene->bringBlockToFront(index);
    m_scene->selector()->setVisible(false);
    m_gestures->blockPressed(index);
}

void frmMain::pressedBlockMoved(int, const QPointF &canvasPos)
{
    if (m_dragged == -1)
        return;
    cBlock *block = blockAt(m_dragged);
    if (!block)
        return;
    if (m_gestures->blockDragged(m_dragged, canvasPos, m_pressPoint, m_dragGesture))
        return; // the selected blocks moved together
    // The press point stays under the pointer; no snapping, no bounds.
    const float x = float(canvasPos.x() - m_pressPoint.x());
    const float y = float(canvasPos.y() - m_pressPoint.y());
    if (x == block->shapeLeft() && y == block->shapeTop())
        return;
    // The moves of one drag merge into one step.
    m_doc.apply(std::make_unique<MoveBlock>(block->TagID(), x, y, m_dragGesture));
}

void frmMain::blockReleased(int)
{
    // A drop onto a line or a drag of several blocks is not followed by auto-connect.
    const bool taken = m_dragged != -1 && m_gestures->blockReleased(m_dragged);
    if (m_dragged != -1)
        setSelector(m_doc.theBlockCollection.item(m_doc.theBlockCollection.elementTag(m_dragged)));
    m_dragged = -1;
    if (autoConnect() && !taken)
        connectBlocks(true);
}

void frmMain::showBadShapeMessage(int code)
{
    // One box at a time: each repaint while it is open would otherwise stack another.
    if (m_badShapeBox)
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, m_doc.sTitle().trimmed(),
                                tr("Εσφαλμένη ιδιότητα Σχήματος: ") + QString::number(code), QMessageBox::Ok,
                                this);
    box->setObjectName(QStringLiteral("badShapeMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_badShapeBox = box;
    box->open();
}

// --- Connecting and deleting ---

void frmMain::connectBlocks(bool silent)
{
    const Block_Collection &blocks = m_doc.theBlockCollection;
    const cBlock *source = blockAt(m_doc.iPrevSelected());
    const cBlock *target = blockAt(m_doc.iSelected());
    auto command = std::make_unique<ConnectBlocks>(source ? blocks.elementTag(m_doc.iPrevSelected()) : QString(),
                                                   target ? blocks.elementTag(m_doc.iSelected()) : QString(), silent);
    const ConnectBlocks &made = *command; // kept by the history once applied
    if (!m_doc.apply(std::move(command)))
        return;
    if (silent) // the new line is the last one
        m_autoConnectFeedback->lineMade(m_doc.theLineCollection.item(m_doc.theLineCollection.Count()));
    const QString targetLabel = BlockLabels::kindLabel(target->zAction);
    if (!ConnectBlocks::isDecisionSource(source->zAction))
        writeLog(QStringLiteral("Σύνδεση αντικειμένων ") + BlockLabels::kindLabel(source->zAction) + QLatin1Char('-')
                 + targetLabel);
    else
        writeLog(QStringLiteral("Σύνδεση Δομής επιλογής κλάδος:") + made.caption() + QStringLiteral(" με ")
                 + targetLabel);
}

void frmMain::mnuAddCaptionToLine_Click()
{
    const int prev = m_doc.iPrevSelected();
    const int sel = m_doc.iSelected();
    if (prev == -1 || sel == -1 || !blockAt(prev) || !blockAt(sel)) {
        m_doc.showMessage(tr("Πρέπει να επιλεχθούν δύο αντικείμενα!"));
        return;
    }
    bool ok = false;
    QString text = QInputDialog::getText(this, tr("Προσθήκη ετικέτας στην επιλεχθείσα γραμμή"),
                                         tr("Παρακαλώ εισάγετε την επιθυμητή ετικέτα για την επιλεχθείσα γραμμή:"),
                                         QLineEdit::Normal, QString(), &ok);
    if (!ok)
        text.clear(); // cancelling gives the empty caption
    const Block_Collection &blocks = m_doc.theBlockCollection;
    // A changed caption is a step like any other: an unsaved change, and undoable.
    m_doc.apply(std::make_unique<CaptionLines>(blocks.elementTag(prev), blocks.elementTag(sel), text));
    writeLog(QStringLiteral("Προσθήκη ετικέτας σε γραμμή:    Ενέργεια ") + text);
}

void frmMain::mnuDeleteBlock_Click()
{
    const int sel = m_doc.iSelected();
    if (sel == -1)
        return;
    const cBlock *block = blockAt(sel);
    const QString label = block ? BlockLabels::kindLabel(block->zAction) : QString();
    // A deletion is an unsaved change, or quitting would silently bring the block back.
    if (!m_doc.apply(std::make_unique<DeleteBlock>(m_doc.theBlockCollection.elementTag(sel))) && blockAt(sel))
        // Refused because lines touch it: say how to delete it with them.
        frm_mBox::showMessage(tr("Με Ctrl+Del («Διαγραφή με τις γραμμές») διαγράφεται μαζί με τις γραμμές του."));
    writeLog(QStringLiteral("Διαγραφή αντικειμένου ") + label);
}

void frmMain::mnuDeleteLine_Click()
{
    const int prev = m_doc.iPrevSelected();
    const int sel = m_doc.iSelected();
    const Block_Collection &blocks = m_doc.theBlockCollection;
    auto command = std::make_unique<DeleteLines>(blocks.elementTag(sel), blocks.elementTag(prev));
    if (prev == -1 || sel == -1) {
        m_doc.apply(std::move(command)); // reports that no line can be named
        return;
    }
    const cBlock *first = blockAt(prev);
    const cBlock *second = blockAt(sel);
    const QString firstLabel = first ? BlockLabels::kindLabel(first->zAction) : QString();
    const QString secondLabel = second ? BlockLabels::kindLabel(second->zAction) : QString();
    m_doc.apply(std::move(command));
    writeLog(QStringLiteral("Διαγραφή γραμμής που συνέδεε ") + firstLabel + QStringLiteral("με") + secondLabel);
}

void frmMain::cmdEdit_Click()
{
    if (m_editCommand)
        m_editCommand();
}

// --- Undo and redo ---

void frmMain::mnuUndo_Click()
{
    if (!m_doc.canUndo())
        return;
    m_doc.undo();
    frameSelection();
}

void frmMain::mnuRedo_Click()
{
    if (!m_doc.canRedo())
        return;
    m_doc.redo();
    frameSelection();
}

void frmMain::frameSelection()
{
    if (const cBlock *block = blockAt(m_doc.iSelected()))
        setSelector(block);
    else
        m_scene->selector()->setVisible(false);
}

void frmMain::updateUndoActions()
{
    if (!m_mnuUndo)
        return;
    const bool editing = m_mnuEdit->menuAction()->isEnabled();
    m_mnuUndo->setEnabled(editing && m_doc.canUndo());
    m_mnuRedo->setEnabled(editing && m_doc.canRedo());
}

// --- Size and colours ---

void frmMain::mnuChangeSize_Click()
{
    if (m_doc.iSelected() == -1)
        return;
    if (!m_frmSize)
        m_frmSize = new frmSize(this);
    m_frmSize->show();
    m_frmSize->raise();
    m_frmSize->activateWindow();
    // Shown again while already active, it gets no activation of its own.
    m_frmSize->Form_Activate();
}

void frmMain::changeColour(SetBlockColour::Part part)
{
    if (m_doc.iSelected() == -1)
        return;
    const QColor chosen = QColorDialog::getColor(m_lastColour, this, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    m_lastColour = chosen;
    const cBlock *block = blockAt(m_doc.iSelected());
    if (!block)
        return;
    m_doc.apply(std::make_unique<SetBlockColour>(block->TagID(), part, WinColour::fromQColor(chosen)));
}

void frmMain::mnuChangeTextColor_Click()
{
    changeColour(SetBlockColour::Part::Text);
}

void frmMain::mnuChangeBackColor_Click()
{
    changeColour(SetBlockColour::Part::Fill);
}

void frmMain::mnuChangeBorderColor_Click()
{
    changeColour(SetBlockColour::Part::Border);
}

// --- Other commands ---

bool frmMain::exportImage(const QString &path, QString *error)
{
    return ChartImageExporter::exportImage(*m_scene, path, error);
}

void frmMain::mnuExportImage_Click()
{
    QString selectedFilter;
    const QString png = QStringLiteral("PNG (*.png)");
    const QString svg = QStringLiteral("SVG (*.svg)");
    QString start = QFileInfo(m_doc.sCurrentFile()).completeBaseName();
    if (!start.isEmpty())
        start = QFileInfo(m_doc.sCurrentFile()).absolutePath() + QLatin1Char('/') + start + QStringLiteral(".png");
    QString path = QFileDialog::getSaveFileName(this, tr("Εξαγωγή εικόνας"), start,
                                                png + QStringLiteral(";;") + svg, &selectedFilter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += (selectedFilter == svg) ? QStringLiteral(".svg") : QStringLiteral(".png");
    QString error;
    if (!exportImage(path, &error))
        QMessageBox::warning(this, m_doc.sTitle().trimmed(), tr("Σφάλμα στην εξαγωγή εικόνας: ") + error);
}

void frmMain::mnuMakeExecutable_Click()
{
    if (!m_frmMakeExecutable)
        m_frmMakeExecutable = new frmMakeExecutable(this);
    m_frmMakeExecutable->showFor(m_doc.sCurrentFile());
}

void frmMain::cmdHelp_Click()
{
    writeLog(QStringLiteral("Εμφάνιση αρχείου βοήθειας"));
    HelpSystem::showHelp(this);
}

void frmMain::setEditingEnabled(bool enabled)
{
    m_toolbar->setVisible(enabled);
    for (QMenu *menu : {m_mnuFile, m_mnuEdit, m_mnuDelete})
        menu->menuAction()->setEnabled(enabled);
    m_mnuAddCaptionToLine->setEnabled(enabled);
    m_mnuLayout->setEnabled(enabled);
}

} // namespace brenvo
