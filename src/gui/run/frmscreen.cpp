// Console screen.
#include "run/frmscreen.h"

#include "services/backingimage.h"
#include "services/fonts.h"
#include "services/ownedwindow.h"
#include "services/twips.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace brenvo {

namespace {
// Keeps the terminal in two forms: a buffer of lines, from which the text is read, scrolled and
// redrawn, and a backing image, which painting copies to the window. Output passes from printLine
// through scrollIfNeeded to print. Input starts in beginInput, is edited by processKey and blinked
// by the timer, and ends in finishInput, which makes the drawn line a buffer line. The active
// timer is itself the reading state, so starting or stopping it changes what the other methods do.
const QColor kBack = Qt::black;
const QColor kFore = Qt::white;
} // namespace

frmScreen::frmScreen(QWidget *owner)
    : QWidget(owner, OwnedWindow::flags())
    , m_font(Fonts::console())
{
    OwnedWindow::follow(this);
    setObjectName(QStringLiteral("frmScreen"));
    setWindowTitle(QStringLiteral("Οθόνη"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    // Qt then skips clearing the background, so paintEvent has to cover the whole exposed area;
    // resizeEvent keeps the image large enough for that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    const QFontMetrics fm(m_font);
    m_lineHeight = fm.height();
    m_ascent = fm.ascent();
    m_timerInput.setObjectName(QStringLiteral("timerInput"));
    m_timerInput.setInterval(kCursorMs);
    connect(&m_timerInput, &QTimer::timeout, this, &frmScreen::timerInput_Timer);
    // New output brings the review back to the end, where the reader speaks it.
    connect(this, &frmScreen::contentChanged, this, [this] { m_reviewLine = -1; });
    resize(Twips::toPixels(4680), Twips::toPixels(3195));
    ensureImageSize(size());
    clearScreen();
}

frmScreen::~frmScreen()
{
    m_timerInput.stop();
}

void frmScreen::ensureImageSize(const QSize &size)
{
    // The image only grows, so text survives the window being made smaller and larger again; it
    // follows the screen's pixel ratio, so text stays sharp on high-resolution screens.
    m_image = BackingImage::grown(m_image, size, devicePixelRatioF(), kBack);
}

// Leaves the line buffer and the line count alone, so scrolling and restoring can redraw from
// them.
void frmScreen::erase()
{
    ensureImageSize(size());
    m_image.fill(kBack);
    m_pos = QPoint(0, 0);
    update();
}

// Only draws; callers record the text in the buffer. An empty text draws nothing, yet with newLine
// the position still moves down a line.
void frmScreen::print(const QString &text, bool newLine)
{
    int width = 0;
    if (!text.isEmpty()) {
        // A hidden window gets its resize event only when shown.
        ensureImageSize(size());
        QPainter p(&m_image);
        p.setFont(m_font);
        p.setPen(kFore);
        // drawText takes the baseline, while m_pos is the top of the line, hence the ascent.
        p.drawText(m_pos.x(), m_pos.y() + m_ascent, text);
        p.end();
        width = QFontMetrics(m_font).horizontalAdvance(text);
        update(QRect(m_pos.x(), m_pos.y(), width + 1, m_lineHeight));
    }
    if (newLine)
        m_pos = QPoint(0, m_pos.y() + m_lineHeight);
    else
        m_pos.rx() += width;
}

void frmScreen::scrollIfNeeded()
{
    // A line must fit both the window and the buffer. With a line height of 20 and a window height
    // of 200, y = 180 still fits and y = 200 scrolls; a count of 37 scrolls whatever the height.
    if (m_pos.y() + m_lineHeight <= height() && m_lineCount <= kLines - 1)
        return;
    // Drops the top line by moving the others up one slot; the last slot is then cleared for new
    // text.
    std::move(m_lineBuffer.begin() + 1, m_lineBuffer.end(), m_lineBuffer.begin());
    m_lineBuffer[kLines - 1].clear();
    erase();
    m_lineCount = std::max(0, m_lineCount - 1);
    for (int i = 0; i < m_lineCount; ++i)
        print(m_lineBuffer[size_t(i)], true);
}

void frmScreen::printLine(const QString &text, bool b_NOT_TerminateWithNewLine)
{
    // Comes first because scrolling changes both the slot and the print position used below.
    scrollIfNeeded();
    if (m_lineCount < kLines)
        m_lineBuffer[size_t(m_lineCount)] += text;
    print(text, !b_NOT_TerminateWithNewLine);
    // Copied before the count moves on and before the signals, whose handlers may change the
    // buffer. Printing "a=" without a break and then "5" with one announces "a=5" once.
    const QString line = m_lineCount < kLines ? m_lineBuffer[size_t(m_lineCount)] : text;
    if (!b_NOT_TerminateWithNewLine)
        ++m_lineCount;
    emit contentChanged();
    if (!b_NOT_TerminateWithNewLine)
        emit lineShown(line, false);
}

QString frmScreen::screenText() const
{
    QStringList lines;
    for (int i = 0; i < std::min(m_lineCount, kLines); ++i)
        lines << m_lineBuffer[size_t(i)];
    // The line being written (or read) when there is one.
    QString last = m_lineCount < kLines ? m_lineBuffer[size_t(m_lineCount)] : QString();
    // The cursor character is left out, so blinking does not change the text.
    if (isReading())
        last += m_inputPrompt + QStringLiteral(" >") + m_inputText;
    // An empty open line is skipped, so finished output does not end in a line break.
    if (!last.isEmpty())
        lines << last;
    return lines.join(QLatin1Char('\n'));
}

void frmScreen::beginInput(const QString &prompt)
{
    scrollIfNeeded();
    // Taken after scrolling. Text printed earlier without a break stays to the left of the prompt.
    m_inputAt = m_pos;
    m_inputPrompt = prompt;
    m_inputText.clear();
    m_cursorText = QStringLiteral("_");
    m_drawnInputLine.clear();
    // Must run before the signals: screenText() includes the prompt only while the timer is
    // active. The line itself is first drawn by a tick or a key.
    m_timerInput.start();
    emit contentChanged();
    emit lineShown((m_lineCount < kLines ? m_lineBuffer[size_t(m_lineCount)] : QString()) + prompt
                   + QStringLiteral(" >"),
                   true);
}

void frmScreen::finishInput()
{
    // Stopping the timer ends the reading; the cursor is then emptied before the redraw, so no
    // underscore stays in the picture or in the stored line.
    m_timerInput.stop();
    m_cursorText.clear();
    redrawInputLine();
    if (m_lineCount < kLines)
        m_lineBuffer[size_t(m_lineCount)] = m_drawnInputLine;
    ++m_lineCount;
    emit contentChanged();
}

void frmScreen::endInput()
{
    // Without this test a call outside a reading would add a line to the screen.
    if (isReading())
        finishInput();
}

void frmScreen::redrawInputLine()
{
    // Clearing starts at m_inputAt, so text before the prompt survives, and runs to the image's
    // edge, which may lie beyond the window's.
    const QString line = m_inputPrompt + QStringLiteral(" >") + m_inputText + m_cursorText;
    QPainter p(&m_image);
    // The font has a fixed width: clearing to the right edge erases the line as last drawn.
    if (!m_drawnInputLine.isEmpty())
        p.fillRect(QRect(m_inputAt.x(), m_inputAt.y(), BackingImage::logicalSize(m_image).width() - m_inputAt.x(),
                         m_lineHeight),
                   kBack);
    p.setFont(m_font);
    p.setPen(kFore);
    p.drawText(m_inputAt.x(), m_inputAt.y() + m_ascent, line);
    p.end();
    m_drawnInputLine = line;
    m_pos = QPoint(0, m_inputAt.y() + m_lineHeight);
    update(QRect(0, m_inputAt.y(), width(), m_lineHeight));
}

void frmScreen::timerInput_Timer()
{
    // Draws first and switches after, so the first tick shows the underscore and the next a blank:
    // a full blink takes two ticks, 440 ms.
    redrawInputLine();
    m_cursorText = m_cursorText == QLatin1String("_") ? QStringLiteral(" ") : QStringLiteral("_");
}

void frmScreen::processKey(QChar key)
{
    if (key.unicode() == kEnter) {
        if (isReading()) {
            finishInput();
            // The line goes out last: whoever takes it may print, read again or clear.
            const QString line = m_inputText;
            // Sends a copy, because a handler that calls beginInput empties m_inputText while the
            // signal is still being delivered.
            emit lineEntered(line);
            return;
        }
    } else if (key.unicode() == kBackspace) {
        if (!m_inputText.isEmpty()) {
            // A character outside the basic plane goes as a whole.
            const int n = m_inputText.size();
            // Such a character takes two QChars, a high then a low surrogate, so both are chopped;
            // a plain letter loses one. The length test guards the look at n - 2.
            const bool pair = n >= 2 && m_inputText.at(n - 1).isLowSurrogate() && m_inputText.at(n - 2).isHighSurrogate();
            m_inputText.chop(pair ? 2 : 1);
        }
    } else if (isReading()) {
        m_inputText += key;
    }
    if (isReading())
        redrawInputLine();
    emit contentChanged();
}

void frmScreen::clearScreen()
{
    erase();
    for (QString &slot : m_lineBuffer)
        slot.clear();
    m_lineCount = 0;
    emit contentChanged();
}

ConsoleState frmScreen::state() const
{
    ConsoleState s;
    s.lines.assign(m_lineBuffer.begin(), m_lineBuffer.end());
    s.lineCount = m_lineCount;
    s.x = m_pos.x();
    s.y = m_pos.y();
    return s;
}

void frmScreen::restoreState(const ConsoleState &state)
{
    // The buffer holds exactly the lines on the screen, from the top: drawing them again in
    // order gives the picture the screen had.
    erase();
    for (int i = 0; i < kLines; ++i)
        m_lineBuffer[size_t(i)] = size_t(i) < state.lines.size() ? state.lines[size_t(i)] : QString();
    // 37 is allowed and means that every slot is finished and no line is open.
    m_lineCount = std::clamp(state.lineCount, 0, int(kLines));
    for (int i = 0; i < m_lineCount; ++i)
        print(m_lineBuffer[size_t(i)], true);
    if (m_lineCount < kLines)
        print(m_lineBuffer[size_t(m_lineCount)], false);
    // Set last, because the printing above moves the position.
    m_pos = QPoint(state.x, state.y);
}

void frmScreen::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    BackingImage::paint(p, m_image, event->rect());
}

void frmScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensureImageSize(size());
}

int frmScreen::reviewOffset() const
{
    const QString all = screenText();
    if (m_reviewLine < 0)
        return int(all.size());
    int offset = 0;
    for (int line = 0; line < m_reviewLine; ++line) {
        const int next = int(all.indexOf(QLatin1Char('\n'), offset));
        if (next < 0)
            return int(all.size());
        offset = next + 1;
    }
    return offset;
}

void frmScreen::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A screen reader's review of the lines shown: they type nothing.
        const int lines = int(screenText().count(QLatin1Char('\n'))) + 1;
        // From the end, the review counts as standing on the last line: with 3 lines, Up goes to
        // index 1, while Down is held at index 2.
        int line = m_reviewLine < 0 ? lines - 1 : m_reviewLine;
        line = qBound(0, line + (event->key() == Qt::Key_Up ? -1 : 1), lines - 1);
        m_reviewLine = line;
        emit reviewMoved();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        processKey(QChar(kEnter));
        return;
    case Qt::Key_Backspace:
        processKey(QChar(kBackspace));
        return;
    default:
        break;
    }
    // The text is what the keyboard layout produced, Greek letters included; Ctrl with a key
    // types nothing.
    const QString text = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) ? QString() : event->text();
    bool typed = false;
    for (const QChar c : text) {
        if (c.isPrint()) {
            processKey(c);
            typed = true;
        }
    }
    // Keys that typed nothing go to the base class, so they are not swallowed here.
    if (!typed)
        QWidget::keyPressEvent(event);
}

void frmScreen::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuScreenPopup"));
    QAction *clear = menu.addAction(QStringLiteral("Clear Screen"));
    // exec blocks until the menu closes and returns null when it is dismissed, so nothing is
    // cleared then.
    if (menu.exec(event->globalPos()) == clear)
        clearScreen();
}

void frmScreen::closeEvent(QCloseEvent *event)
{
    // An event is spontaneous when the window system sent it; a close() from code gives false.
    emit closeRequested(event->spontaneous());
    QWidget::closeEvent(event);
}

void frmScreen::setVisible(bool visible)
{
    if (visible)
        OwnedWindow::prepareShow(this);
    QWidget::setVisible(visible);
}

void frmScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit opened();
}

bool frmScreen::event(QEvent *event)
{
    // Showing a window may also activate it, so receivers of opened() must accept it twice in a
    // row.
    if (event->type() == QEvent::WindowActivate)
        emit opened();
    return QWidget::event(event);
}

} // namespace brenvo
