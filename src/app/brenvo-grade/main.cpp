// brenvo-grade: exercise packs and the grader on the command line, without any display.
#include "grading/gradecli.h"
#include "project/pathutil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

int main(int argc, char *argv[])
{
    // The arguments as bytes: a submission's name need not be UTF-8.
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    // The program's folder, where the language files are looked for.
    const QCoreApplication app(argc, argv);
    brenvo::GradeCli cli(stdout, stderr, brenvo::PathUtil::programFolder());
    return cli.run(args);
}
