// The run-time window a student designed, shown while a chart runs: opened by a window block,
// its load, resize and click events run event flows through the engine, definition blocks read
// and write its objects (processObjectDefinition), and closing it continues the chart after the
// window block. There is one per run; it loads and unloads with each window it shows.
#pragma once

#include "run/userwindowhost.h"
#include "windows/gui_collection.h"
#include "windows/guicontrol.h"

#include <QWidget>

#include <memory>

namespace brenvo {

class cBlock;
class ControlArrays;
class Engine;
class EngineHost;
class UserWindowControl;

class frmWindow : public QWidget, public GuiControlParent, public UserWindowHost
{
    Q_OBJECT
public:
    // The largest client width and height, pixels. A desktop never lets a window grow much past
    // its screens; without a bound, a definition or a program asking for millions of pixels
    // would make the window system try to allocate gigabytes. 4096 still covers a 4K screen.
    static constexpr int kMaxClientPixels = 4096;

    // owner: the main window (may be null); host receives messages and the canvas frame.
    frmWindow(Engine &engine, EngineHost &host, QWidget *owner = nullptr);
    ~frmWindow() override;

    // The engine host's user-window hooks.
    bool windowLoaded() const override { return m_windowLoaded; }
    // Loads the block's window unless loaded, and shows it (or brings it to the front).
    bool openUserWindow(cBlock &block) override;
    // A window-object command of a definition block; false after its message.
    bool processObjectDefinition(const QString &target, const QString &value) override;
    // Termination: closes the window when it has been shown, unless its resize handling runs.
    void closeUserWindow() override;

    // Run flags of the window.
    bool windowShown() const { return m_windowShown; }
    bool windowResizing() const override { return m_windowResizing; }
    // Keeps the resize handling running until the flow it started has run (delay 0).
    void holdResizing(bool held) override;
    bool windowClosingByProgram() const { return m_windowClosingByProgram; }

    // The objects (keyed by name) while loaded; nullptr otherwise.
    GUI_Collection *theGUI() const { return m_gui.get(); }
    // The widget showing the named object, nullptr when there is none.
    QWidget *objectWidget(const QString &name) const;

    // GuiControlParent
    GuiControl *createControl(ControlType type) override;
    void showMessage(const QString &text) override;

    // Owned by the main window while that is shown (see OwnedWindow).
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadWindow(const cBlock &block);
    void unloadWindow();
    void setWindowSize(const QString &sizeText);
    void runEventFlow(const QString &flowName, const QString &parameter);
    void buttonClicked(UserWindowControl *control);
    cGUI_obj *objectOf(const UserWindowControl *control) const;
    // Reading and writing a property; a failure for the general message is left in *failure.
    bool readProperty(const QString &target, const QString &value, QString *failure);
    bool writeProperty(const QString &target, const QString &value, QString *failure);

    Engine &m_engine;
    EngineHost &m_host;
    std::unique_ptr<GUI_Collection> m_gui;       // theGUI, while loaded
    std::unique_ptr<ControlArrays> m_controls;   // the four control arrays, while loaded
    QString m_funcOnLoad;                        // sFuncOnLoad
    QString m_funcOnResize;                      // sFuncOnResize
    QString m_windowFile;                        // sWindowFile: chart loaded when the window opened
    bool m_loadDone = false;                     // bLoadDone
    bool m_windowLoaded = false;                 // windowLoaded
    bool m_windowShown = false;                  // windowShown
    bool m_windowResizing = false;               // windowResizing
    bool m_windowClosingByProgram = false;       // windowClosingByProgram
    bool m_inObjectCommand = false;              // a definition block is changing the window
    bool m_resizeHeld = false;                   // the resize handling lasts past its handler
};

} // namespace brenvo
