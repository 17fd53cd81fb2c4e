// What the file command tests share: answering the next file dialog from inside its event loop,
// as the user would, and writing a small chart to open.
#pragma once

#include "editorwindow.h"
#include "project/projectfile.h"

#include <QFileDialog>
#include <QLineEdit>

namespace brenvo {

// Types `path` into the next file dialog and presses Enter, or Escape when path is empty.
// *proposed gets the folder and name the dialog offered.
inline void answerFileDialog(const QString &path, QString *proposed = nullptr)
{
    EditorWindow::onNextModal([=](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        if (!fd) {
            qWarning("expected a file dialog, got %s", qPrintable(w->objectName()));
            return;
        }
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (proposed)
            *proposed = fd->directory().absolutePath() + QLatin1Char('/') + (name ? name->text() : QString());
        if (path.isEmpty()) {
            QTest::keyClick(fd, Qt::Key_Escape);
            return;
        }
        // Set rather than typed: typing a path opens the completer's pop-up.
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    }, "QFileDialog");
}

// Writes a chart of a start block and the definition p1 = 1 to path (its folder is made).
inline bool writeSmallChart(const QString &path, const QString &p1)
{
    Document doc;
    cBlock *b = doc.theBlockCollection.AddShape(2, QStringLiteral("id1"), 50, 50);
    b->zAction = QStringLiteral("START");
    cBlock *d = doc.theBlockCollection.AddShape(0, QStringLiteral("id2"), 50, 120);
    d->zAction = QStringLiteral("DEFINITION");
    d->zParam1 = p1;
    d->zParam2 = QStringLiteral("1");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (ProjectFile::save_FILE(doc, path))
        return true;
    qWarning("cannot write %s", qPrintable(path));
    return false;
}

} // namespace brenvo
