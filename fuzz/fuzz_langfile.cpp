// Fuzzes the language-file reader: the bytes become "_lang.dat" (and, after a line "@@MSG@@",
// "_msg.dat"), the message tables are loaded and a window holding a control of every kind is
// translated twice, once under a name the file may carry and once under one it does not.
// Error boxes are only counted; neither a crash nor an escaping exception is acceptable.
#include "fuzzinput.h"
#include "shell/clang.h"
#include "services/windowtranslator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace brenvo;

namespace {

// A fresh window with one control of each kind the translator knows, and a control array.
std::unique_ptr<QMainWindow> makeWindow()
{
    auto w = std::make_unique<QMainWindow>();
    w->setObjectName(QStringLiteral("frmMain"));
    auto *central = new QWidget;
    auto add = [central](QWidget *c, const char *name) {
        c->setParent(central);
        c->setObjectName(QLatin1String(name));
    };
    add(new QLabel, "lblName");
    add(new QPushButton, "cmdOK");
    add(new QCheckBox, "chkOn");
    add(new QGroupBox, "fraBox");
    add(new QLineEdit, "txtName");
    add(new QPlainTextEdit, "txtNotes");
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    add(combo, "cboxKind");
    auto *list = new QListWidget;
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    add(list, "lstItems");
    add(new QWidget, "picArea");
    for (int i = 0; i < 2; ++i) {
        auto *element = new QPushButton;
        add(element, "objBUTTON");
        element->setProperty("index", i);
    }
    w->setCentralWidget(central);
    QMenu *menu = w->menuBar()->addMenu(QString());
    menu->setObjectName(QStringLiteral("mnuFile"));
    menu->addAction(QString())->setObjectName(QStringLiteral("mnuExit"));
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput::startApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf("@@MSG@@\n");
    const QByteArray lang = split < 0 ? bytes : bytes.left(split);
    const QByteArray msg = split < 0 ? QByteArray() : bytes.mid(split + 8);
    const QString langPath = FuzzInput::writeFile(reinterpret_cast<const std::uint8_t *>(lang.constData()),
                                                  std::size_t(lang.size()), QStringLiteral("_lang.dat"));
    const QString folder = QFileInfo(langPath).absolutePath();
    const QString msgPath = QDir(folder).filePath(QStringLiteral("_msg.dat"));
    if (split < 0)
        QFile::remove(msgPath);
    else
        FuzzInput::writeFile(reinterpret_cast<const std::uint8_t *>(msg.constData()), std::size_t(msg.size()),
                             QStringLiteral("_msg.dat"));

    int boxes = 0;
    CLang reader([&boxes](const QString &) { ++boxes; });
    reader.setUp(folder);
    for (const char *name : {"frmMain", "frmOther"}) {
        std::unique_ptr<QMainWindow> window = makeWindow();
        window->setObjectName(QLatin1String(name));
        WindowTranslator target(window.get());
        reader.translateWindow(target);
    }
    return 0;
}
