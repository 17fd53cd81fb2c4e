// The brenvo-grade command line: check, run, validate, student-pack and merge. Results go to
// standard output (or --out), messages to standard error.
#pragma once

#include "grading/gradetexts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <map>
#include <memory>

class QTemporaryDir;

namespace brenvo {

class ExercisePack;
class PathArgument;
class SafeFile;
class SubmissionList;

class GradeCli
{
public:
    // Exit statuses.
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;   // check/validate found faults, or an output was not written
    static constexpr int kUsage = 2;
    static constexpr int kBadPack = 3;

    // Messages are translated through the language files in languageFolder when it holds any
    // (the program's folder); empty: Greek.
    GradeCli(std::FILE *out, std::FILE *err, const QString &languageFolder = QString());
    ~GradeCli();

    // Runs the command line (without the program name); the exit status.
    int run(const QStringList &args);
    // The same with the arguments as the system gives them: paths that are not UTF-8 are kept.
    int run(const QList<QByteArray> &rawArgs);

    // The usage of the whole program (Greek).
    static QString usage();

private:
    int check(const QStringList &args);
    int grade(const QStringList &args);
    int validate(const QStringList &args);
    int studentPack(const QStringList &args);
    int gradescopeBundle(const QStringList &args);
    // A command writing a zip made of a pack: PACK OUTPUT.zip, the zip's files by filesOf.
    int writePackZip(const QStringList &args, GradeTexts::Message usage,
                     std::map<QByteArray, QByteArray> (*filesOf)(const ExercisePack &));
    int similar(const QStringList &args);
    // The submissions named by the positional arguments from first on (their raw bytes kept);
    // false after saying why one is refused.
    bool readSubmissions(const QStringList &positional, const QList<int> &positionalAt, int first,
                         SubmissionList &submissions);
    int merge(const QStringList &args);

    // Positional argument i by its bytes as given.
    PathArgument positionalPath(const QStringList &positional, const QList<int> &positionalAt, int i) const;
    // The value of an option by its bytes as given (empty when not given).
    PathArgument valuePath(const QHash<QString, int> &valueAt, const QHash<QString, QString> &values, const QString &name) const;
    // A path Qt's readers open for the argument (PathArgument::readable, copies kept until the
    // command ends).
    QString readable(const PathArgument &path, bool chartsBeside = false);

    int usageError(const QString &what);
    // Loads a pack; false after its refusal was reported.
    bool loadPack(const QString &path, ExercisePack &pack, bool allowMissingExpected = false);
    void say(const QString &text);
    void print(const QString &text);
    // Reports an output that could not be written (shown with its article: "το x.html"); kFailed.
    int writeFailed(const SafeFile &file, const QString &shown);
    // Refuses an output that would write over an input; kUsage.
    int refuseOverInput(const QString &out, const QString &input);

    std::FILE *m_out;
    std::FILE *m_err;
    QList<QByteArray> m_raw; // the arguments as given, for paths that are not UTF-8
    std::unique_ptr<QTemporaryDir> m_scratch; // copies of inputs whose names are not UTF-8
    GradeTexts m_texts; // the interface's language for usage, help and messages
};

} // namespace brenvo
