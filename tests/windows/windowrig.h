// A run of charts on disk with the real run-time window: chart files written into a temporary
// folder, an engine on a document, and a host that records the console and the messages and
// hands the user-window hooks to the window.
#pragma once

#include "engine/engine.h"
#include "engine/enginehost.h"
#include "model/cblock.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "userwindows/frmwindow.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace brenvo {

// One block of a straight chart: action and parameters.
struct ChartBlock {
    QString action;
    QString p1;
    QString p2;
    QString p3 = QString();
};

class WindowRigHost : public EngineHost
{
public:
    frmWindow *window = nullptr;
    QStringList printed;
    QStringList messages;
    int clears = 0;

    void printLine(const QString &text, bool) override { printed << text; }
    void clearScreen() override { ++clears; }
    void showMessage(const QString &text) override { messages << text; }
    bool windowLoaded() const override { return window && window->windowLoaded(); }
    bool openUserWindow(cBlock &block) override { return window && window->openUserWindow(block); }
    bool processObjectDefinition(const QString &target, const QString &value) override
    {
        return window && window->processObjectDefinition(target, value);
    }
    void closeUserWindow() override
    {
        if (window)
            window->closeUserWindow();
    }
};

struct WindowRig {
    QTemporaryDir dir;
    Document doc;
    WindowRigHost host;
    Engine engine{doc, host};
    std::unique_ptr<frmWindow> window;

    WindowRig()
    {
        doc.setLoadGUI(false);
        QObject::connect(&doc, &Document::messageRaised, [this](const QString &t) { host.showMessage(t); });
        window = std::make_unique<frmWindow>(engine, host);
        host.window = window.get();
    }

    // Writes name.brv: START, the blocks in order, STOP, each joined to the next.
    void chart(const QString &name, const QList<ChartBlock> &blocks, const QString &startParam = QString())
    {
        Document d;
        d.setLoadGUI(false);
        QList<ChartBlock> all;
        all << ChartBlock{QStringLiteral("START"), startParam, {}, {}} << blocks << ChartBlock{QStringLiteral("STOP"), {}, {}, {}};
        for (int i = 0; i < all.size(); ++i) {
            cBlock *b = d.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(i + 1), 100, 50 + 60 * i);
            b->zAction = all[i].action;
            b->zParam1 = all[i].p1;
            b->zParam2 = all[i].p2;
            b->zParam3 = all[i].p3;
            if (i > 0)
                d.theLineCollection.AddLine(QStringLiteral("id%1").arg(i), QStringLiteral("id%1").arg(i + 1), QString());
        }
        ProjectFile::save_FILE(d, dir.filePath(name + QStringLiteral(".brv")));
    }

    // Loads name.brv and starts a run on it.
    void run(const QString &name)
    {
        ProjectFile::load_FILE(doc, dir.filePath(name + QStringLiteral(".brv")));
        engine.startRun();
        pump();
    }

    // Steps while the run proceeds on its own (what the step timer does), at most limit steps.
    int pump(int limit = 1000)
    {
        int n = 0;
        while (engine.isTimerEnabled() && n < limit) {
            engine.step();
            ++n;
        }
        return n;
    }

    QString currentChart() const { return doc.sCurrentFile().section(QLatin1Char('/'), -1); }
    QString var(const QString &name) const { return engine.store().getVar(name); }
};

} // namespace brenvo
