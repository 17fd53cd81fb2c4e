// The loaded chart and the document and editor state around it: both collections, the
// Load GUI setting, the dirty flag, the current file and base folder, the selection indices and
// the main window's caption. The main window and the headless runner each own one.
#pragma once

#include "model/block_collection.h"
#include "model/line_collection.h"

#include <QObject>
#include <QString>

namespace brenvo {

class TextMeasurer;

class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    Block_Collection theBlockCollection;
    Line_Collection theLineCollection;

    // Whether blocks and lines get canvas elements (off only in a stand-alone run).
    bool bLoadGUI() const { return m_loadGUI; }
    void setLoadGUI(bool on) { m_loadGUI = on; }

    // Unsaved changes.
    bool bModified() const { return m_modified; }
    void setModified(bool on);

    // Full path of the loaded file, empty when untitled.
    QString sCurrentFile() const { return m_currentFile; }
    void setCurrentFile(const QString &path) { m_currentFile = path; }

    // Folder (with trailing "/") against which chart names are resolved.
    QString sBaseFolder() const { return m_baseFolder; }
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }

    // Canvas element indices of the selected block and the one selected before it; -1 = none.
    int iSelected() const { return m_selected; }
    void setSelected(int index);
    int iPrevSelected() const { return m_prevSelected; }
    void setPrevSelected(int index);

    // Product name with one trailing blank; the untitled caption.
    QString sTitle() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // The main window's caption.
    QString windowCaption() const { return m_caption; }
    void setWindowCaption(const QString &caption);

    // Measures texts for captions and line labels; nullptr while nothing is drawn.
    const TextMeasurer *measurer() const { return m_measurer; }
    void setMeasurer(const TextMeasurer *measurer) { m_measurer = measurer; }

    // Twips per pixel of the screen (15 at the standard setting); sizes given in twips use it.
    double twipsPerPixel() const { return m_twipsPerPixel; }
    void setTwipsPerPixel(double tpp) { m_twipsPerPixel = tpp; }

    // Hands a text to the message window (whoever shows it listens to messageRaised).
    void showMessage(const QString &text);

signals:
    void messageRaised(const QString &text);
    void modifiedChanged(bool modified);
    void captionChanged(const QString &caption);
    void selectionChanged();

private:
    bool m_loadGUI = true;               // Load GUI setting
    bool m_modified = false;             // dirty flag
    QString m_currentFile;               // loaded file, empty when untitled
    QString m_baseFolder;                // folder for chart names, with trailing "/"
    int m_selected = -1;                 // selected element index
    int m_prevSelected = -1;             // previously selected element index
    QString m_title = QStringLiteral("Brenvo ");
    QString m_caption = QStringLiteral("Brenvo ");
    const TextMeasurer *m_measurer = nullptr;
    double m_twipsPerPixel = 15.0;
};

} // namespace brenvo
