// Fuzzes the project-file reader with the interpreter behind it: the bytes are loaded as a chart
// and, when they load, run for a bounded number of steps (calls to other charts find the same
// file). Neither a crash nor an escaping exception is acceptable.
#include "engine/engine.h"
#include "engine/enginehost.h"
#include "fuzzinput.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <cstddef>
#include <cstdint>

using namespace brenvo;

namespace {
// Enough steps for loops, calls and a text growing to its limit; few enough to stay fast.
constexpr int kMaxSteps = 2000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzInput::writeFile(data, size, QStringLiteral("chart.brv"));
    Document doc;
    doc.setLoadGUI(false);
    if (!ProjectFile::load_FILE(doc, path))
        return 0;
    EngineHost host; // no console input, no windows
    Engine engine(doc, host);
    engine.startRun();
    for (int i = 0; i < kMaxSteps && engine.isTimerEnabled(); ++i)
        engine.step();
    engine.TerminateExecution();
    return 0;
}
