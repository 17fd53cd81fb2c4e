// brenvo-grade: exercise packs and the grader on the command line, without any display.
#include "grading/gradecli.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    brenvo::GradeCli cli(stdout, stderr);
    return cli.run(args);
}
