// brenvo-grade: exercise packs and the grader on the command line, without any display.
#include "grading/gradecli.h"
#include "project/pathutil.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The program's folder, where the language files are looked for.
    const QCoreApplication app(argc, argv);
    brenvo::GradeCli cli(stdout, stderr, brenvo::PathUtil::programFolder());
    return cli.run(args);
}
