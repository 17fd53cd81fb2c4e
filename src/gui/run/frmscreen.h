// The console screen frmScreen: the text terminal of a running chart. White fixed-width text on
// black kept in a backing image, a buffer of the 37 lines on the screen for scrolling by whole
// lines, and the reading of one line with a prompt, " >" and a blinking underscore.
#pragma once

#include "engine/consolestate.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>

namespace brenvo {

class frmScreen : public QWidget
{
    Q_OBJECT
public:
    // The owner is the main window: the console stays above it and goes with it.
    explicit frmScreen(QWidget *owner);
    ~frmScreen() override;

    static constexpr int kLines = 37;          // slots of lineBuffer
    static constexpr int kCursorMs = 220;      // blink period of the input cursor
    static constexpr char16_t kEnter = 13;     // key codes processKey acts on
    static constexpr char16_t kBackspace = 8;

    // Prints the text at the print position, followed by a line break unless
    // b_NOT_TerminateWithNewLine.
    void printLine(const QString &text, bool b_NOT_TerminateWithNewLine);
    // Starts reading one line from the keyboard showing the prompt. Enter ends the reading and
    // hands the typed text out with lineEntered; endInput() ends it without (a stopped run).
    void beginInput(const QString &prompt);
    // Handles one typed character as a key pressed in this window: Enter ends the reading,
    // Backspace removes the last typed character, anything else is typed while a line is read.
    void processKey(QChar key);
    // Erases the window and empties the line buffer.
    void clearScreen();
    // Owned by the main window while that is shown (see OwnedWindow).
    void setVisible(bool visible) override;
    // Ends a pending reading at once (as the stop procedure does by disabling timerInput); what
    // was typed stays on the screen, nothing is handed out.
    void endInput();
    // Whether a line is being read (timerInput is enabled).
    bool isReading() const { return m_timerInput.isActive(); }

    // The lines, the slot being written and the print position, to be shown again later by
    // restoreState (a step taken back). Not while a line is read.
    ConsoleState state() const;
    void restoreState(const ConsoleState &state);

    // What the screen holds, for views and tests.
    const QString &lineBufferAt(int slot) const { return m_lineBuffer[size_t(slot)]; }
    int lineCount() const { return m_lineCount; }
    const QString &inputText() const { return m_inputText; }
    // The prompt of the line being read.
    const QString &inputPrompt() const { return m_inputPrompt; }
    // Everything the screen shows as text, one line per line, the line being read included.
    QString screenText() const;
    const QString &cursorText() const { return m_cursorText; }
    // Where in screenText() a screen reader reviews: the start of the line Up and Down moved to,
    // or the end of the text (the newest output) when they were not used since it changed.
    int reviewOffset() const;
    QPoint printPosition() const { return m_pos; }
    // The height of one line of text (the height of "A" in the window's font).
    int lineHeight() const { return m_lineHeight; }
    const QImage &image() const { return m_image; }
    QTimer *timerInput() { return &m_timerInput; }

signals:
    // The window was activated or shown (screenOpen is set).
    void opened();
    // The window is asked to close; byUser is true for the close box. It hides (it is never
    // destroyed by a close), and the run decides what else follows.
    void closeRequested(bool byUser);
    // What screenText() returns changed (printing, clearing, typing).
    void contentChanged();
    // Enter ended the reading of a line: the typed text, now part of the screen.
    void lineEntered(const QString &line);
    // A line appeared: output ended its line, or an input put its question (`question`; `line`
    // reads as the screen shows it then, up to the question's " >").
    void lineShown(const QString &line, bool question);
    // Up or Down moved the review to another line (reviewOffset).
    void reviewMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void scrollIfNeeded();
    void redrawInputLine();
    void timerInput_Timer();
    // Ends the reading: the line as typed, without the cursor, becomes a line of the screen.
    void finishInput();
    // Draws the text at the print position and moves the position after it, or to the start
    // of the next line.
    void print(const QString &text, bool newLine);
    // Erases the window; the print position goes to the top left corner.
    void erase();
    void ensureImageSize(const QSize &size);

    QImage m_image;                          // backing image, what the window shows
    QFont m_font;                            // fixed-width console font
    int m_lineHeight = 0;                    // height of one text line in pixels
    int m_ascent = 0;                        // baseline offset within a line
    QPoint m_pos;                            // print position (top left of the next text)
    std::array<QString, kLines> m_lineBuffer; // the lines on the screen from the top
    int m_lineCount = 0;                     // slot of the line being written
    QPoint m_inputAt;                        // inputX, inputY: where the line being read starts
    QString m_inputPrompt;                   // prompt of the line being read
    QString m_inputText;                     // what has been typed so far
    QString m_cursorText;                    // "_" or " " while reading, empty otherwise
    QString m_drawnInputLine;                // the input line as last drawn, to erase it
    QTimer m_timerInput;                     // blinks the cursor; enabled exactly while reading
    int m_reviewLine = -1;                   // the line reviewed with Up and Down; -1: the end
};

} // namespace brenvo
