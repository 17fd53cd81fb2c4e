// A shown main window for widget tests, with helpers that act as the user does: clicks on the
// canvas and the toolbar, answers to the next modal dialog from inside its event loop, the run
// log's texts and the message window's text.
#pragma once

#include "editor/blocktoolbar.h"
#include "editor/canvasview.h"
#include "editor/frmmain.h"
#include "services/frm_mbox.h"
#include "text/codepage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace brenvo {

struct EditorWindow {
    frmMain window;

    EditorWindow()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("main window not exposed");
        dismissMessages();
    }
    ~EditorWindow() { dismissMessages(); }

    Document &doc() { return window.document(); }
    QWidget *canvas() { return window.canvas()->viewport(); }

    void click(const QPoint &at)
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at);
    }
    static QPoint middleOf(const cBlock *b)
    {
        return QPoint(int(b->shapeLeft()) + b->shapeWidth() / 2, int(b->shapeTop()) + b->shapeHeight() / 2);
    }
    // Presses the middle of a block and lets go.
    void select(const cBlock *b) { click(middleOf(b)); }
    void doubleClick(const cBlock *b) { QTest::mouseDClick(canvas(), Qt::LeftButton, {}, middleOf(b)); }
    // Chooses a kind on the block toolbar and presses the canvas at `at`.
    void place(const char *kind, const QPoint &at)
    {
        QTest::mouseClick(window.fraToolBar1()->button(QString::fromLatin1(kind)), Qt::LeftButton);
        click(at);
    }

    // The texts of the run log's lines, without their time stamps.
    QStringList log()
    {
        QFile f(window.runLog().filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList texts;
        for (const QString &line : CodePage::decode1253(f.readAll()).split(QStringLiteral("\r\n"))) {
            // "dd-MM-yyyy HH:mm:ss-" is 20 characters.
            if (line.size() > 20 && line.at(19) == QLatin1Char('-'))
                texts << line.mid(20);
        }
        return texts;
    }
    QString lastLog()
    {
        const QStringList l = log();
        return l.isEmpty() ? QString() : l.last();
    }

    // The message window's text, emptied afterwards.
    static QString takeMessages()
    {
        frm_mBox *box = frm_mBox::current();
        if (!box || !box->isVisible())
            return QString();
        const QString text = box->text();
        dismissMessages();
        return text;
    }
    static void dismissMessages()
    {
        if (frm_mBox *box = frm_mBox::current())
            QTest::mouseClick(box->cmdOK(), Qt::LeftButton);
    }

    // Runs `answer` on the next modal dialog that comes up (of class `kind` when given), from
    // inside its event loop. A dialog still unanswered after ten seconds is rejected, so a test
    // that waits in vain fails instead of hanging. Deleting the returned timer gives up waiting.
    static QPointer<QTimer> onNextModal(std::function<void(QWidget *)> answer, const char *kind = nullptr)
    {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, answer, kind] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && (!kind || modal->inherits(kind))) {
                timer->stop();
                timer->deleteLater();
                answer(modal);
            }
        });
        timer->start();
        QTimer::singleShot(10000, timer, [timer] {
            if (!timer->isActive())
                return;
            timer->stop();
            timer->deleteLater();
            qWarning("no modal dialog to answer came up");
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        return timer;
    }

    // The widget with the keyboard focus inside `dialog`.
    static QWidget *focusIn(QWidget *dialog)
    {
        QWidget *w = dialog->focusWidget();
        return w ? w : dialog;
    }
    // Types into the focused field of `dialog`, one key event per character (Greek and other
    // letters outside Latin-1 included, which QTest::keyClicks refuses).
    static void type(QWidget *dialog, const QString &text)
    {
        QWidget *target = focusIn(dialog);
        for (const uint cp : text.toUcs4()) {
            const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
            if (cp < 0x80 && cp >= 0x20) {
                QTest::keyClick(target, char(cp));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, ch);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }
    static void key(QWidget *dialog, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(focusIn(dialog), k, mods);
    }
};

} // namespace brenvo
