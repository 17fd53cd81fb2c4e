// Grades many submissions with worker threads (each running its own engines) and hands the
// results to a writer in the order of the submissions' ids, whatever order they finish in. Only a
// few results wait at any time, so a course costs no more memory than a class.
#pragma once

#include "grading/exercisepack.h"
#include "grading/submissionresult.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace brenvo {

class ParallelGrader
{
public:
    // One submission to grade.
    struct Item {
        QString id;    // its id
        QString path;  // the .brv file or folder
        QString shown; // the path as the teacher gave it, absolute, decoded (empty: path)
    };

    // The submissions in the order results are written: by id (then by path).
    static std::vector<Item> sorted(std::vector<Item> items);
    // The part of a sorted list a shard takes: position p with p mod count == index.
    static std::vector<Item> shard(const std::vector<Item> &items, int index, int count);

    // Grades the items with `jobs` threads; sink receives each result in the items' order.
    static void grade(const ExercisePack &pack, const std::vector<Item> &items, int jobs,
                      const std::function<void(const SubmissionResult &)> &sink);
};

} // namespace brenvo
