// Shows on the canvas what the exercise's tests ran after a self-check (F7): the blocks they
// ran, those they never ran and the decisions' branches they never took, until the next edit of
// the chart, the next run or the next check. The marks are the editor's view of the last check:
// no edit, nothing saved, the chart not changed.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

namespace brenvo {

class ChartScene;
class CoverageMarkItem;
class Document;
class ExerciseCommands;
class OverlayLayer;
class RunController;
struct SubmissionResult;

class CoverageMarker : public QObject
{
    Q_OBJECT
public:
    // Follows the exercise's checks, the runs and the document's edits; a child of parent.
    CoverageMarker(ChartScene &scene, RunController &run, Document &doc, ExerciseCommands &exercise, QObject *parent);

    // The marks shown now (empty when none).
    std::vector<const CoverageMarkItem *> marks() const;

private:
    void show(const SubmissionResult &result, bool cancelled);
    // Takes the marks away; stale: the chart or its run changed since the check began, so a
    // check still running reports on another chart.
    void clear(bool stale);

    Document &m_doc;
    QPointer<ChartScene> m_scene;  // the window deletes its canvas before its children
    QPointer<OverlayLayer> m_layer; // holds the marks; emptying the scene deletes it
    bool m_stale = true;           // see clear
};

} // namespace brenvo
