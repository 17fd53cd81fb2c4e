// brenvo-grade: exercise packs and the grader on the command line, without any display.
#include "grading/gradecli.h"

#include <QByteArray>
#include <QList>

int main(int argc, char *argv[])
{
    // The arguments as bytes: a submission's name need not be UTF-8.
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    brenvo::GradeCli cli(stdout, stderr);
    return cli.run(args);
}
