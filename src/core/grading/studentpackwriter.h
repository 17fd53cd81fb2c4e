// Writes the students' copy of a pack as a .bpack (libzip): everything except the secret tests,
// the solution and the charts only the solution calls.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace brenvo {

class ExercisePack;

class StudentPackWriter
{
public:
    // The files of the students' copy (relative path -> contents).
    static std::map<QByteArray, QByteArray> studentFiles(const ExercisePack &pack);
    // Writes files as a zip at path, entries in path order with a fixed date (the same pack
    // gives the same bytes). False, with *error, on failure.
    // native: the target's bytes when its name is not UTF-8 (path then shown in messages).
    static bool writeZip(const QString &path, const std::map<QByteArray, QByteArray> &files, QString *error,
                         const QByteArray &native = QByteArray());
};

} // namespace brenvo
