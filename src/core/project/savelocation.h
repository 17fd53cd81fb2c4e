// Where Save and Save As write. A chart opened from a folder the user cannot write (an example
// of the installed package) or a new chart of a program installed read-only is saved with Save
// As into the user's documents folder, instead of failing in the folder it came from.
#pragma once

#include <QString>

namespace brenvo {

class SaveLocation
{
public:
    // Whether new files can be made in `folder` (it exists and may be written; a read-only file
    // system counts as not writable).
    static bool isWritableFolder(const QString &folder);
    // Whether Save must ask for a name: the chart is untitled, or its folder or the file itself
    // cannot be written. `writable` tells whether a folder can be written.
    static bool needsSaveAs(const QString &currentFile, bool (*writable)(const QString &) = &isWritableFolder);
    // The path Save As proposes: the current file, or "MyProject.brv" in the program's folder for
    // an untitled chart; with the same name in the documents folder when that folder cannot be
    // written.
    static QString proposal(const QString &currentFile, const QString &programFolder, const QString &documentsFolder,
                            bool (*writable)(const QString &) = &isWritableFolder);
    // The user's documents folder (the home folder when the system names none).
    static QString documentsFolder();
};

} // namespace brenvo
