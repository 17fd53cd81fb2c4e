// Start-up.
#include "startup/startup.h"

#include "editor/frmmain.h"
#include "project/pathutil.h"
#include "run/runcontroller.h"
#include "shell/fileassociation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace brenvo {

StartUp::StartUp(const QStringList &arguments, QObject *parent)
    : QObject(parent)
    , m_arguments(arguments)
{
}

StartUp::~StartUp() = default;

QString StartUp::programName()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString StartUp::commandLineText(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' ')).trimmed();
}

bool StartUp::fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString StartUp::resolveProjectPath(const QString &name, const QString &baseFolder)
{
    if (name.isEmpty())
        return QString();
    const bool absolute = (name.size() > 1 && name.at(1) == QLatin1Char(':'))
        || name.startsWith(QLatin1String("\\\\")) || QDir::isAbsolutePath(name);
    if (absolute && fileExists(name))
        return name;
    if (fileExists(baseFolder + name))
        return baseFolder + name;
    return QString();
}

QString StartUp::resolveCommandLinePath(const QString &name, const QString &startFolder, const QString &baseFolder)
{
    if (!name.isEmpty() && !startFolder.isEmpty() && QDir::isRelativePath(name) && name.at(0) != QLatin1Char('\\')
        && !(name.size() > 1 && name.at(1) == QLatin1Char(':'))) {
        const QString here = QDir::cleanPath(QDir(startFolder).absoluteFilePath(name));
        if (QFileInfo(here).isFile())
            return here;
    }
    return resolveProjectPath(name, baseFolder);
}

void StartUp::changeToFolder(const QString &path)
{
    if (!path.isEmpty())
        QDir::setCurrent(path);
}

void StartUp::loadMainWindow()
{
    m_main = std::make_unique<frmMain>();
    m_localisation.translate(m_main.get());
    Document &doc = m_main->document();
    doc.setBaseFolder(PathUtil::programFolder());
    doc.setLoadGUI(true);
    doc.setModified(false);
    connect(m_main.get(), &frmMain::unloaded, this, [this] { endProgram(0); });
}

void StartUp::associateFileType()
{
    if (!m_settings.allowsAssociation())
        return;
    const QString folder = PathUtil::programFolder();
    const FileAssociation association(QCoreApplication::applicationFilePath(), folder + QStringLiteral("brenvo.png"),
                                      FileAssociation::dataHome());
    if (association.isInPlace())
        return;
    const QStringList failed = association.write();
    for (int i = 0; i < failed.size(); ++i) {
        QMessageBox::warning(nullptr, QStringLiteral("fWriteValue"),
                             QStringLiteral("Unable to write registry or .ini file value."));
    }
}

bool StartUp::start()
{
    // 1. Language tables.
    const QString folder = PathUtil::programFolder();
    m_localisation.setUp(folder);
    // 2. The command line.
    const QString commandLine = commandLineText(m_arguments);
    // The folder the command was started from, before start-up leaves it.
    const QString startFolder = QDir::currentPath();
    // 3. The program's folder becomes the current folder.
    changeToFolder(folder);
    QApplication::setWindowIcon(QIcon(folder + QStringLiteral("brenvo.png")));
    // 4. Settings.
    m_settings.loadSettings(folder + programName() + QStringLiteral(".ini"));
    // 5. A name on the command line opens the editor; a start-up chart makes a stand-alone run.
    QString name = commandLine;
    const bool fromSettings = name.isEmpty();
    if (fromSettings)
        name = m_settings.getSetting(Settings::kStartUpFlow).trimmed();
    // 6. Plain editor start.
    if (name.isEmpty()) {
        associateFileType();
        m_standAlone = false;
        loadMainWindow();
        m_main->show();
        return true;
    }
    // 7. A file association passes the path in quotation marks.
    if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    // 8, 9. Resolve against the program's folder; a name typed on the command line is first
    // looked for in the folder the command was started from. A start-up chart of the settings
    // belongs to the program's folder, whatever folder the copy is started from.
    const QString path = fromSettings ? resolveProjectPath(name, folder) : resolveCommandLinePath(name, startFolder, folder);
    if (path.isEmpty()) {
        QMessageBox::information(nullptr, QStringLiteral("Brenvo"),
                                 tr("Το αρχείο: ") + name + tr("\nΔεν υπάρχει."));
        m_endRequested = true;
        return false;
    }
    loadMainWindow();
    if (fromSettings) {
        // 10. Stand-alone: the main window stays hidden; the run starts once the loop runs.
        m_standAlone = true;
        m_main->document().setLoadGUI(false);
        m_main->load_FILE(path);
        startStandAloneRun();
        return true;
    }
    // 11. Editor with a file.
    m_standAlone = false;
    m_main->setSelector(nullptr);
    m_main->load_FILE(path);
    m_main->document().setPrevSelected(-1);
    m_main->document().setSelected(-1);
    m_main->show();
    return true;
}

void StartUp::startStandAloneRun()
{
    // The editor's own run with the main window hidden: at full speed, and the program ends
    // when the run does (or when the last of the console and message windows then closes).
    RunController *run = m_main->run();
    run->setStandAlone(true);
    run->setDelay(0);
    connect(run, &RunController::programEndRequested, this, [this] { endProgram(0); });
    QTimer::singleShot(0, this, [run] { run->cmdRun_ClickP(); });
}

void StartUp::endProgram(int status)
{
    m_endRequested = true;
    m_exitStatus = status;
    // Outside the event loop an exit request would be lost; exec() carries it out instead.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(status);
}

int StartUp::exec()
{
    // The program ends by its own rules (unload of the main window, end of a stand-alone run),
    // not when a last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!start())
        return m_exitStatus;
    // An end asked for before the loop ran is carried out as soon as it runs.
    QTimer::singleShot(0, this, [this] {
        if (m_endRequested)
            QCoreApplication::exit(m_exitStatus);
    });
    if (m_endRequested)
        return m_exitStatus;
    return QApplication::exec();
}

} // namespace brenvo
