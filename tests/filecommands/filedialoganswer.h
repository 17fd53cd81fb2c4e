// Answers the next file dialog of a widget test from inside its event loop, as the user would.
#pragma once

#include "editorwindow.h"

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

} // namespace brenvo
