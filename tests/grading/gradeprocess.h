// brenvo-grade started as a process by the end-to-end tests (BRENVO_GRADE is its path): its
// exit status and what it printed.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing {

struct GradeResult {
    int exit = -1; // -1: it crashed or did not end
    QByteArray out;
    QByteArray err;
};

// Waits for a started process (two minutes at most).
inline GradeResult finishGrade(QProcess &p)
{
    GradeResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// brenvo-grade ARGS, its standard output into stdoutFile when one is given.
inline GradeResult grade(const QStringList &args, const QString &stdoutFile = QString())
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(BRENVO_GRADE), args);
    return finishGrade(p);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing
