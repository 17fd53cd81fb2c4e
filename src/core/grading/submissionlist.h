// The submissions a run grades, as given on the command line: each must exist and be a file or
// a folder; each gets as id its path relative to the folder all of them share (a file without
// its extension), and no two may get the same id. Names that are not UTF-8 (zips made on
// Windows give cp1253 or cp737 names) are read by their bytes and shown decoded; such a
// submission is graded from a copy under its decoded name, so that every later step opens it.
#pragma once

#include "grading/parallelgrader.h"
#include "project/inputfiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QTemporaryDir;

namespace brenvo {

struct SubmissionResult;

class SubmissionList
{
public:
    SubmissionList();
    ~SubmissionList();

    // Takes the paths (the bytes the file system takes). False, with the reason (Greek, naming
    // the path or both paths of a clash) in *error, when one is refused.
    bool load(const QList<QByteArray> &paths, QString *error);

    // The submissions sorted by id (then by path).
    const std::vector<ParallelGrader::Item> &items() const { return m_items; }
    // The submissions as files and folders, for refusing an output over one of them.
    const InputFiles &inputs() const { return m_inputs; }

    // Takes the grading machine's folders out of a result's messages: paths inside the
    // submission become relative to it (the submission's root is the folder of a file
    // submission, the folder itself otherwise).
    static void relativize(SubmissionResult &result, const QString &path);

private:
    // A copy of the submission at raw (not UTF-8) under scratch, named `name`; its path.
    QString copyOut(const QByteArray &raw, const QString &name, bool folder);

    std::vector<ParallelGrader::Item> m_items;
    InputFiles m_inputs;
    std::unique_ptr<QTemporaryDir> m_scratch; // copies of submissions whose names are not UTF-8
};

} // namespace brenvo
