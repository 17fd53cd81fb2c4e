// The brenvo-grade command line: check, run, validate, student-pack and merge. Results go to
// standard output (or --out), messages to standard error.
#pragma once

#include "grading/gradetexts.h"

#include <QStringList>

#include <cstdio>

namespace brenvo {

class ExercisePack;

class GradeCli
{
public:
    // Exit statuses.
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;   // check/validate found faults
    static constexpr int kUsage = 2;
    static constexpr int kBadPack = 3;

    // Messages are translated through the language files in languageFolder when it holds any
    // (the program's folder); empty: Greek.
    GradeCli(std::FILE *out, std::FILE *err, const QString &languageFolder = QString());

    // Runs the command line (without the program name); the exit status.
    int run(const QStringList &args);

    // The usage of the whole program (Greek).
    static QString usage();

private:
    int check(const QStringList &args);
    int grade(const QStringList &args);
    int validate(const QStringList &args);
    int studentPack(const QStringList &args);
    int merge(const QStringList &args);

    int usageError(const QString &what);
    // Loads a pack; false after its refusal was reported.
    bool loadPack(const QString &path, ExercisePack &pack, bool allowMissingExpected = false);
    void say(const QString &text);
    void print(const QString &text);

    std::FILE *m_out;
    std::FILE *m_err;
    GradeTexts m_texts; // the interface's language for usage, help and messages
};

} // namespace brenvo
