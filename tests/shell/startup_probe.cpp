// A copy of the program's start for the start-up tests: the same StartUp as brenvo, with a
// watcher that reports on standard output what the user would see and answers it, since a child
// process under the offscreen platform has no user:
//   "BOX <title>|<text>"  for every modal message box (answered with the next button named in
//                         PROBE_ANSWERS, a comma list of button texts, else its default button);
//   "SHOWN <caption>"     when the main window becomes visible; it is then closed, which unloads
//                         it (unless PROBE_KEEP_OPEN is set);
//   "END standalone=<0|1> file=<current file>" when the program ends.
// Line breaks in texts are written as "\n".
#include "editor/frmmain.h"
#include "startup/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString &line)
{
    QString text = line;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList answers = qEnvironmentVariable("PROBE_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool keepOpen = qEnvironmentVariableIsSet("PROBE_KEEP_OPEN");
    brenvo::StartUp startUp(app.arguments().mid(1));
    bool shown = false;

    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (!box->property("probeSeen").toBool()) {
                box->setProperty("probeSeen", true);
                say(QStringLiteral("BOX ") + box->windowTitle() + QLatin1Char('|') + box->text());
                QAbstractButton *button = box->defaultButton();
                if (!answers.isEmpty()) {
                    const QString wanted = answers.takeFirst();
                    for (QAbstractButton *b : box->buttons()) {
                        if (b->text().remove(QLatin1Char('&')) == wanted)
                            button = b;
                    }
                }
                QPointer<QMessageBox> guard(box);
                QTimer::singleShot(0, [guard, button] {
                    if (guard && button)
                        button->click();
                    else if (guard)
                        guard->accept();
                });
            }
            return;
        }
        brenvo::frmMain *main = startUp.mainWindow();
        if (main && main->isVisible() && !shown) {
            shown = true;
            say(QStringLiteral("SHOWN ") + main->windowTitle());
            if (!keepOpen)
                QTimer::singleShot(0, main, [main] { main->close(); });
        }
    });
    watcher.start(20);

    const int status = startUp.exec();
    brenvo::frmMain *main = startUp.mainWindow();
    say(QStringLiteral("END standalone=") + QString::number(startUp.bStandAlone() ? 1 : 0) + QStringLiteral(" file=")
        + (main ? main->document().sCurrentFile() : QString()));
    return status;
}
