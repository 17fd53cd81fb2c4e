// What auto-connect shows when it makes a line: the new line flashes for a moment and the status
// bar at the foot of the main window names the two blocks it joined, so that a line made to the
// wrong block is seen at once (and undone with Ctrl+Z).
#pragma once

#include <QObject>
#include <QPointer>

class QStatusBar;
class QTimer;

namespace brenvo {

class ChartScene;
class Document;
class LineHighlightItem;
class cBlock;
class cLine;

class AutoConnectFeedback : public QObject
{
    Q_OBJECT
public:
    AutoConnectFeedback(ChartScene &scene, Document &doc, QStatusBar &bar, QObject *parent = nullptr);
    ~AutoConnectFeedback() override;

    // Auto-connect has just made `line`.
    void lineMade(const cLine *line);

    // The status bar text for a line made between two blocks: "Σύνδεση: " + source → target.
    static QString message(const cBlock &source, const cBlock &target, const QString &caption);
    // The line flashing now, 0 when none (tests).
    int flashingElement() const;

    // How long the flash lasts, in milliseconds, and how long the message stays.
    static constexpr int kFlashMs = 900;
    static constexpr int kMessageMs = 8000;

private:
    void blink();
    void stop();

    ChartScene &m_scene;                // where the line is
    Document &m_doc;                    // the chart
    QStatusBar &m_bar;                  // the main window's status bar
    QPointer<LineHighlightItem> m_flash; // the stroke that flashes over the line
    QTimer *m_timer;                    // blinks the stroke
    int m_element = 0;                  // element set of the line flashing
    int m_blinks = 0;                   // blinks left
    int m_historyIndex = 0;             // the undo history as the line was made
    int m_historyCount = 0;
};

} // namespace brenvo
