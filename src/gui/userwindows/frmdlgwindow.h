// The window designer ("Σχεδίαση Φόρμας"): a design area standing for the window's client area,
// buttons that add the four kinds of object, selecting and dragging objects, eight handles that
// move the selected object's edges, boxes for its name, caption and click flows, and the
// window's load and resize flows. OK checks the names and hands the definition to its writer.
#pragma once

#include "windows/gui_collection.h"
#include "windows/guicontrol.h"
#include "windows/windowdefinition.h"

#include <QDialog>
#include <QPointF>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenvo {

class ControlArrays;
class SizeHandle;

class frmDlgWindow : public QDialog, public GuiControlParent
{
    Q_OBJECT
public:
    frmDlgWindow(QWidget *owner, double twipsPerPixel);
    ~frmDlgWindow() override;

    // For an existing block: the design area's size from zParam1, the dialog laid out around it,
    // and the two event flows from zParam3.
    void setWindowPARAMS(const QString &sSIZE, const QString &sWIN_EVENTS);
    // The objects of zParam2, not keyed (names change while editing).
    void loadObjects(const QString &objectsText);
    // The names offered by the four flow boxes (known flows and functions).
    void setKnownNames(const QStringList &names);

    // Receives the definition on OK (the block is written through it).
    using DefinitionWriter = std::function<void(const WindowDefinition::Texts &)>;
    void setDefinitionWriter(DefinitionWriter writer) { m_writer = std::move(writer); }
    // Shows a message box (tests replace it).
    using MessageBox = std::function<void(const QString &)>;
    void setMessageBox(MessageBox box) { m_messageBox = std::move(box); }
    // Runs after OK when the Java Test button was used (shows the export dialog).
    void setJavaTest(std::function<void()> javaTest) { m_javaTest = std::move(javaTest); }

    // The definition the dialog holds now.
    WindowDefinition::Texts definition() const;
    // The texts of the four flow boxes (for the recent names list after OK).
    QStringList flowNames() const;

    // Controls, for the editor and tests.
    GUI_Collection &theGUI() { return *m_gui; }
    cGUI_obj *selectedGUI() const { return m_selected; }
    QFrame *picWin() const { return m_picWin; }
    QWidget *objectWidget(const cGUI_obj *o) const;
    SizeHandle *handle(int i) const { return m_handles[size_t(i)]; }
    QPushButton *cmdAdd(int i) const { return m_cmdAdd[size_t(i)]; }
    QPushButton *cmdDelete() const { return m_cmdDelete; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdJavaTest() const { return m_cmdJavaTest; }
    QLineEdit *txtName() const { return m_txtName; }
    QLineEdit *txtCaption() const { return m_txtCaption; }
    QComboBox *cmbFunction1() const { return m_cmbFunction1; }
    QComboBox *cmbFunction2() const { return m_cmbFunction2; }
    QComboBox *cmbFuncOnLoad() const { return m_cmbFuncOnLoad; }
    QComboBox *cmbFuncOnResize() const { return m_cmbFuncOnResize; }
    // Design area size in twips (its border included).
    int designWidth() const;
    int designHeight() const;

    // The handle size, twips.
    static constexpr int kHandle = 110;

    // GuiControlParent
    GuiControl *createControl(ControlType type) override;
    void showMessage(const QString &text) override;

    static QString duplicateNamesMessage(int count, const QString &name);
    static QString barMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // New texts from the language files: the flow labels are fitted again.
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    // Widens the flow labels to their texts, taking the room from their boxes.
    void fitFlowLabels();
    void relayout();
    void cmdAdd_Click(int index);
    void cmdDelete_Click();
    void cmdOK_Click(bool thenJavaTest);
    bool checkUniqueNames();
    bool checkNoBars();
    void select(cGUI_obj *o);
    void showProperties();
    void placeHandles();
    void showHandles(bool shown);
    void dragHandle(int index, const QPointF &pointerTwips);
    int px(double twips) const;
    QRect pxRect(int x, int y, int w, int h) const;

    double m_tpp;                                // twips per pixel
    std::unique_ptr<ControlArrays> m_controls;   // the four control arrays of the design area
    std::unique_ptr<GUI_Collection> m_gui;       // theGUI, not keyed
    cGUI_obj *m_selected = nullptr;              // selectedGUI
    bool m_dragging = false;                     // an object is being dragged
    QPointF m_grab;                              // grab point within the object or handle, twips
    int m_sizing = -1;                           // handle being dragged, -1 = none
    std::array<int, 16> m_handlePos{};           // left, top of each handle, twips
    bool m_live = true;                          // property boxes write back to the selection
    bool m_suppressLayout = false;               // no re-layout while the size is set
    bool m_layoutBuilt = false;                  // distances below measured

    // Distances measured at load (twips): to the right edge, to the bottom edge.
    int m_picRight = 0, m_propRight = 0, m_eventRight = 0, m_okRight = 0;
    int m_okBottom = 0, m_toolbarBottom = 0, m_picBottom = 0;
    int m_initialWidth = 0, m_initialHeight = 0; // client size at load

    QFrame *m_picWin = nullptr;                  // design area (border + area)
    QWidget *m_area = nullptr;                   // inside of the design area: objects and handles
    QGroupBox *m_fraProperties = nullptr;
    QGroupBox *m_fraEvents = nullptr;
    QGroupBox *m_fraToolbar = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtCaption = nullptr;
    QComboBox *m_cmbFunction1 = nullptr;
    QComboBox *m_cmbFunction2 = nullptr;
    QComboBox *m_cmbFuncOnLoad = nullptr;
    QComboBox *m_cmbFuncOnResize = nullptr;
    QLabel *m_lblLoad = nullptr;                 // "On Load:", before m_cmbFuncOnLoad
    QLabel *m_lblResize = nullptr;               // "On Resize:", before m_cmbFuncOnResize
    std::array<QPushButton *, 4> m_cmdAdd{};
    QPushButton *m_cmdDelete = nullptr;
    QPushButton *m_cmdJavaTest = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QFrame *m_okMark = nullptr;                  // blue frame around OK
    std::array<SizeHandle *, 8> m_handles{};

    DefinitionWriter m_writer;
    MessageBox m_messageBox;
    std::function<void()> m_javaTest;
};

} // namespace brenvo
