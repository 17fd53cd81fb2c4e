// File commands.
#include "editor/filecommands.h"

#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "editor/selectoritem.h"
#include "engine/engine.h"
#include "model/actiontable.h"
#include "project/pathutil.h"
#include "project/recentfiles.h"
#include "project/savelocation.h"
#include "run/runcontroller.h"
#include "services/screencapture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

namespace brenvo {

namespace {

const FileCommands::Example kExamples[] = {
    {"Παραγοντικός Υπολογισμός (Επαναληπτικός)", "factorial.brv", false},
    {"Παραγοντικός Υπολογισμός (Βρόχος)", "factorial_regular.brv", false},
    {"Υπολογισμός εκθέτη (Επαναληπτικός)", "power.brv", false},
    {"Απλό Παράθυρο και Εκτύπωση", "b.brv", false},
    {"Βασική εφαρμογή δημιουργίας Χάρτη εικόνας", "d.brv", false},
    {"Παράθυρο με εικόνα και σχεδιασμό γραμμής", "e.brv", false},
    {"Hello World", "test00_hello.brv", false},
    {"Σύγκριση Αλφαριθμητικών", "test04_comp.brv", false},
    {"Συνεχόμενη εκτέλεση", "test05_if.brv", false},
    {"Αλληλουχία αλφαριθμητικών", "test06_concat.brv", false},
    {"Απλός Βρόχος 1", "test07_loop.brv", false},
    {"Απλός Βρόχος 2", "test08_loop.brv", false},
    {"Κλήση Συνάρτησης", "test10_call.brv", false},
    {"Έλεγχος κύλισης οθόνης", "test11_scroll.brv", false},
    {"Απλή SQL", "test09_sql.brv", true},
};

const QString kProjectFilter = QStringLiteral("Brenvo Projects (*.brv);;All Files (*)");
const QString kSavedLog = QStringLiteral("Αποθήκευση αρχείου με όνομα: ");

} // namespace

const FileCommands::Example *FileCommands::examples(int *count)
{
    *count = int(std::size(kExamples));
    return kExamples;
}

FileCommands::FileCommands(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    m_recent = std::make_unique<RecentFiles>();
    buildMenu();
    buildToolBar();
    fillRecentMenu();
    m_window.setAcceptDrops(true);
    m_window.installEventFilter(this);
    // A graphics view refuses drags its scene does not take: charts dropped on the drawing area
    // are taken here.
    m_window.canvas()->viewport()->setAcceptDrops(true);
    m_window.canvas()->viewport()->installEventFilter(this);
    // Closing the program asks about unsaved changes like replacing the chart does.
    m_window.setUnloadQuestion([this] { return confirmSaveChanges(); });
    // During a run nothing may replace or write the chart: the menu is disabled by the window,
    // the tool bar's buttons and the commands' shortcuts here.
    if (RunController *run = m_window.run())
        connect(run, &RunController::editingEnabledChanged, this, &FileCommands::setCommandsEnabled);
}

FileCommands::~FileCommands() = default;

void FileCommands::setCommandsEnabled(bool enabled)
{
    for (QAction *a : m_toolBar->actions())
        a->setEnabled(enabled);
    for (QAction *a : {m_mnuNew, m_mnuOpen, m_mnuSave, m_mnuSaveAs, m_mnuExamples->menuAction(), m_mnuRecent->menuAction()})
        a->setEnabled(enabled);
    if (enabled)
        fillRecentMenu(); // an empty list keeps its entry disabled
}

void FileCommands::setRecentFilesList(const QString &listFile)
{
    m_recent = std::make_unique<RecentFiles>(listFile);
    fillRecentMenu();
}

void FileCommands::fillRecentMenu()
{
    m_mnuRecent->clear();
    const QStringList files = m_recent->files();
    for (int i = 0; i < files.size(); ++i) {
        QString shown = files.at(i);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *a = m_mnuRecent->addAction(QStringLiteral("&%1 ").arg(i + 1) + shown);
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(i));
        // Queued: opening refills this menu, which deletes the entry that was chosen.
        connect(a, &QAction::triggered, this, [this, i] { openRecent(i); }, Qt::QueuedConnection);
    }
    m_mnuRecent->menuAction()->setEnabled(!files.isEmpty() && m_mnuOpen->isEnabled());
}

void FileCommands::remember(const QString &path)
{
    m_recent->add(path);
    fillRecentMenu();
}

void FileCommands::openRecent(int index)
{
    const QStringList files = m_recent->files();
    if (index < 0 || index >= files.size() || !confirmSaveChanges())
        return;
    const QString path = files.at(index);
    if (loadReplacing(path)) {
        remember(path);
    } else {
        if (!QFileInfo::exists(path))
            m_window.document().showMessage(tr("Το αρχείο: ") + path + QLatin1Char('\n') + tr("Δεν υπάρχει."));
        m_recent->remove(path);
        fillRecentMenu();
    }
    m_window.writeLog(QStringLiteral("Ανοιγμα αρχείου: ") + path);
}

QString FileCommands::programFolder() const
{
    return PathUtil::addTrailingSlash(m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                : m_programFolder);
}

void FileCommands::buildMenu()
{
    QMenu *file = m_window.mnuFile();
    // The window's own entries are there already: "Δημιουργία εκτελέσιμου...", the exports and
    // "Έξοδος". Open and Save go around the first of them, in the menu's order: New, Open, the
    // recent charts, Examples, make executable, Save, Save As, the exports, Exit.
    const QList<QAction *> existing = file->actions();
    QAction *before = existing.value(0);
    QAction *afterMake = nullptr;
    for (int i = 0; i < existing.size(); ++i) {
        if (existing.at(i)->objectName() == QLatin1String("mnuMakeExecutable")) {
            before = existing.at(i);
            afterMake = existing.value(i + 1);
        }
    }
    auto add = [&](const char *name, const char *text, const QKeySequence &keys) {
        auto *a = new QAction(QString::fromUtf8(text), file);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        file->insertAction(before, a);
        return a;
    };
    auto separator = [&] { file->insertSeparator(before); };

    m_mnuNew = add("mnuNew", "Νέο", QKeySequence(Qt::CTRL | Qt::Key_N));
    separator();
    m_mnuOpen = add("mnuOpen", "Άνοιγμα...", QKeySequence(Qt::CTRL | Qt::Key_O));
    m_mnuRecent = new QMenu(QStringLiteral("Πρόσφατα αρχεία"), file);
    m_mnuRecent->setObjectName(QStringLiteral("mnuRecent"));
    file->insertMenu(before, m_mnuRecent);
    separator();
    m_mnuExamples = new QMenu(QStringLiteral("Παραδείγματα..."), file);
    m_mnuExamples->setObjectName(QStringLiteral("mnuExamples"));
    file->insertMenu(before, m_mnuExamples);
    for (int i = 0; i < int(std::size(kExamples)); ++i) {
        QAction *a = m_mnuExamples->addAction(QString::fromUtf8(kExamples[i].caption));
        a->setObjectName(QStringLiteral("mnuExample%1").arg(i));
        a->setVisible(!kExamples[i].hidden);
        connect(a, &QAction::triggered, this, [this, i] { openExample(i); });
    }
    separator();
    if (before && before->objectName() == QLatin1String("mnuMakeExecutable")) {
        // Save and Save As follow "Δημιουργία εκτελέσιμου..." in a group of their own.
        before = afterMake;
        separator();
    }
    m_mnuSave = add("mnuSave", "Αποθήκευση", QKeySequence(Qt::CTRL | Qt::Key_S));
    m_mnuSaveAs = add("mnuSaveAs", "Αποθήκευση ως...", QKeySequence());
    if (before && !before->isSeparator() && before->objectName() != QLatin1String("mnuExportImage"))
        separator();

    connect(m_mnuNew, &QAction::triggered, this, [this] { mnuNew_Click(false); });
    connect(m_mnuOpen, &QAction::triggered, this, &FileCommands::mnuOpen_Click);
    connect(m_mnuSave, &QAction::triggered, this, &FileCommands::mnuSave_Click);
    connect(m_mnuSaveAs, &QAction::triggered, this, &FileCommands::mnuSaveAs_Click);
}

void FileCommands::buildToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Αρχείο"), &m_window);
    m_toolBar->setObjectName(QStringLiteral("tbrFile"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [this](const char *name, const char *text, const char *tip) {
        QAction *a = m_toolBar->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(tip));
        return a;
    };
    connect(add("tbrNew", "Νέο", "Νέο αρχείο"), &QAction::triggered, this, [this] { mnuNew_Click(true); });
    connect(add("tbrOpen", "Άνοιγμα..", "Άνοιγμα αρχείου"), &QAction::triggered, this, &FileCommands::mnuOpen_Click);
    connect(add("tbrSave", "Σώσιμο", "Σώσιμο Αρχείου"), &QAction::triggered, this, &FileCommands::mnuSave_Click);
    m_window.addToolBar(Qt::TopToolBarArea, m_toolBar);
}

bool FileCommands::confirmSaveChanges()
{
    Document &doc = m_window.document();
    if (!doc.bModified())
        return true;
    QMessageBox box(QMessageBox::Question, tr("Αποθήκευση αλλαγών;"),
                    tr("Το αρχείο ") + PathUtil::getFileNamePart(doc.sCurrentFile())
                        + tr(" δεν έχει αποθηκευτεί!\n\nΑποθήκευση αλλαγών;"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &m_window);
    box.setObjectName(QStringLiteral("confirmSaveChanges"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        // A cancelled or failed save must not let the caller throw the chart away.
        return mnuSave_Click();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool FileCommands::loadReplacing(const QString &path)
{
    m_window.scene()->selector()->setVisible(false);
    // A file that is not there changes nothing; any other replaces the chart, if only by an
    // empty one when it cannot be read.
    const bool replaces = QFileInfo::exists(path);
    const bool loaded = m_window.load_FILE(path);
    Document &doc = m_window.document();
    doc.setPrevSelected(-1);
    doc.setSelected(-1);
    if (replaces)
        emit chartReplaced(false);
    return loaded;
}

void FileCommands::mnuNew_Click(bool fromToolbar)
{
    if (confirmSaveChanges()) {
        Document &doc = m_window.document();
        const QString folder = programFolder();
        m_window.load_FILE(folder + QStringLiteral("NEW_TEMPLATE.brv"));
        doc.setCurrentFile(QString());
        doc.setBaseFolder(folder);
        doc.setWindowCaption(doc.sTitle());
        m_window.scene()->selector()->setVisible(false);
        const QString start = ActionTable::codeOf(ActionKind::Start);
        const cBlock *first = nullptr;
        for (const cBlock *b : doc.theBlockCollection.blocks()) {
            if (b->zAction == start) {
                first = b;
                break;
            }
        }
        emit chartReplaced(true);
        doc.setPrevSelected(-1);
        doc.setSelected(first ? first->elementIndex() : -1);
        if (!first)
            doc.showMessage(Engine::missingObjectMessage(start));
    }
    if (fromToolbar)
        m_window.writeLog(QStringLiteral("Επιλογή Νέου Διαγράμματος"));
}

QString FileCommands::askOpenPath(const QString &folder)
{
    QFileDialog dialog(&m_window, QStringLiteral("Άνοιγμα"), folder, kProjectFilter);
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("brv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString FileCommands::askSavePath(const QString &proposed)
{
    QFileDialog dialog(&m_window, QStringLiteral("Αποθήκευση ως"), proposed, kProjectFilter);
    dialog.setObjectName(QStringLiteral("dlgSaveAs"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("brv"));
    dialog.selectFile(PathUtil::getFileNamePart(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

bool FileCommands::openChart(const QString &path)
{
    const bool loaded = loadReplacing(path);
    if (loaded)
        remember(path);
    m_window.writeLog(QStringLiteral("Ανοιγμα αρχείου: ") + path);
    return loaded;
}

void FileCommands::mnuOpen_Click()
{
    if (!confirmSaveChanges())
        return;
    const QString path = askOpenPath(programFolder());
    if (path.isEmpty())
        return;
    if (loadReplacing(path))
        remember(path);
    m_window.writeLog(QStringLiteral("Ανοιγμα αρχείου: ") + path);
}

void FileCommands::openExample(int index)
{
    if (index < 0 || index >= int(std::size(kExamples)) || !confirmSaveChanges())
        return;
    const QString path = programFolder() + QStringLiteral("Examples/") + QString::fromLatin1(kExamples[index].file);
    if (!loadReplacing(path))
        m_window.document().showMessage(tr("Πρόβλημα στο άνοιγμα του παραδείγματος: ") + path);
}

void FileCommands::takeScreenCapture()
{
    ScreenCapture::saveSnapshot(m_window, m_window.runLog());
}

bool FileCommands::mnuSave_Click()
{
    const QString file = m_window.document().sCurrentFile();
    // An untitled chart, or one whose folder cannot be written (an installed example): Save As.
    if (SaveLocation::needsSaveAs(file, m_folderCheck ? m_folderCheck : &SaveLocation::isWritableFolder))
        return mnuSaveAs_Click();
    const bool saved = m_window.save_FILE(file);
    m_window.writeLog(kSavedLog + file);
    takeScreenCapture();
    return saved;
}

bool FileCommands::mnuSaveAs_Click()
{
    takeScreenCapture();
    Document &doc = m_window.document();
    // A folder that cannot be written is not proposed: the documents folder is.
    const QString proposed = SaveLocation::proposal(
        doc.sCurrentFile(), programFolder(),
        m_documentsFolder.isEmpty() ? SaveLocation::documentsFolder() : m_documentsFolder,
        m_folderCheck ? m_folderCheck : &SaveLocation::isWritableFolder);
    const QString path = askSavePath(proposed);
    if (path.isEmpty())
        return false;
    doc.setCurrentFile(path);
    doc.setWindowCaption(PathUtil::getFileNamePart(path) + QStringLiteral(" - ") + doc.sTitle());
    doc.setBaseFolder(PathUtil::getFolderPart(path));
    const bool saved = m_window.save_FILE(path);
    m_window.writeLog(kSavedLog + path);
    if (saved)
        remember(path);
    return saved;
}

void FileCommands::dropFiles(const QList<QUrl> &urls)
{
    if (!m_window.mnuFile()->menuAction()->isEnabled()) {
        QMessageBox::information(&m_window, m_window.document().sTitle().trimmed(),
                                 tr("Σταματήστε πρώτα την τρέχουσα ροή!"));
        return;
    }
    if (urls.isEmpty())
        return;
    const QString path = urls.first().toLocalFile();
    // A dropped file replaces the chart like Open does, so unsaved work is asked about first.
    if (path.isEmpty() || !confirmSaveChanges())
        return;
    if (loadReplacing(path))
        remember(path);
}

bool FileCommands::eventFilter(QObject *watched, QEvent *event)
{
    // A graphics view refuses drags its scene does not take: files dragged over the drawing
    // area are taken here as over the rest of the window. The canvas goes before this object
    // when the window closes.
    // Only drag and drop events are taken, and the viewport is asked for only then: the view's
    // destruction still sends other events here, when it is no longer a scroll area.
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    const CanvasView *canvas = m_window.canvas();
    const bool onCanvas = canvas && watched == canvas->viewport();
    if (!onCanvas && watched != &m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        if (!e->mimeData()->hasUrls()) // the window refuses it; the view handles its own drags
            return !onCanvas && event->type() == QEvent::DragEnter;
        e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (!e->mimeData()->hasUrls())
            return false;
        e->acceptProposedAction();
        dropFiles(e->mimeData()->urls());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace brenvo
