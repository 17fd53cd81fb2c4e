// Fuzzes the window definition carried by a window block: the bytes are split at their first two
// line ends into the size, objects and events texts, read by the core readers, loaded into the
// window designer and opened as the run-time window. Neither a crash nor an escaping exception
// is acceptable; messages about bad objects are.
#include "engine/engine.h"
#include "engine/enginehost.h"
#include "fuzzinput.h"
#include "model/cblock.h"
#include "project/document.h"
#include "userwindows/frmdlgwindow.h"
#include "userwindows/frmwindow.h"
#include "windows/windowdefinition.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace brenvo;

namespace {

// A host that owns no console and hands the window hooks to the window under test.
class WindowHost : public EngineHost
{
public:
    frmWindow *window = nullptr;
    bool windowLoaded() const override { return window && window->windowLoaded(); }
    bool openUserWindow(cBlock &block) override { return window && window->openUserWindow(block); }
    void closeUserWindow() override
    {
        if (window)
            window->closeUserWindow();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput::startApplication();
    const QString all = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString sizeText = all.section(QLatin1Char('\n'), 0, 0);
    const QString objectsText = all.section(QLatin1Char('\n'), 1, 1);
    const QString eventsText = all.section(QLatin1Char('\n'), 2);

    double width = 0;
    double height = 0;
    WindowDefinition::readSizeText(sizeText, &width, &height);
    QString onLoad;
    QString onResize;
    WindowDefinition::readEventsText(eventsText, &onLoad, &onResize);
    const QList<WindowObjectRecord> records = WindowDefinition::readObjects(objectsText);
    // What the writer makes of what was read must read back to the same number of objects.
    const WindowDefinition::Texts written = WindowDefinition::compose(1000, 1000, records, onLoad, onResize);
    if (WindowDefinition::readObjects(written.objects).size() != records.size())
        __builtin_trap();

    {
        frmDlgWindow designer(nullptr, 15.0);
        designer.setMessageBox([](const QString &) {});
        designer.setWindowPARAMS(sizeText, eventsText);
        designer.loadObjects(objectsText);
        (void)designer.definition();
    }

    // The run-time window, without its event flows: they would load charts named by the input.
    Document doc;
    doc.setLoadGUI(false);
    cBlock *block = doc.theBlockCollection.AddShape(0, QStringLiteral("w1"), 10, 10);
    block->zAction = QStringLiteral("WINDOW");
    block->zParam1 = sizeText;
    block->zParam2 = objectsText;
    WindowHost host;
    Engine engine(doc, host);
    frmWindow window(engine, host);
    host.window = &window;
    window.openUserWindow(*block);
    QCoreApplication::processEvents();
    window.closeUserWindow();
    return 0;
}
