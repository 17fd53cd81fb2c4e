// Joining two blocks with a line from the first to the second. Holds the rules of connecting:
// both blocks must exist, two blocks are joined at most once (in either direction), and a
// decision's first outgoing line is its "Ναι" branch, every further one an "Όχι" branch.
#pragma once

#include "commands/chartcommand.h"

namespace brenvo {

class Line_Collection;

class ConnectBlocks : public ChartCommand
{
public:
    // Joins block `fromTag` to block `toTag`. An empty tag or one that names no block is
    // refused with "Πρέπει να επιλεχθούν δύο αντικείμενα!"; blocks already joined are refused
    // with "Τα αντικείμενα είναι ήδη συνδεδεμένα!", or silently in `silent` mode (auto-connect).
    ConnectBlocks(const QString &fromTag, const QString &toTag, bool silent = false);

    QString text() const override;
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

    // After apply: the caption the new line got ("Ναι"/"Όχι" for a decision, else empty).
    const QString &caption() const { return m_caption; }

    // Whether lines leaving a block with this action are decision branches ("IF_" codes).
    static bool isDecisionSource(const QString &zAction);
    // The caption of a new branch of decision `sourceTag`: "Όχι" when one of its lines is
    // already captioned yes ("Ναι" or "Yes" in any letter case), else "Ναι".
    static QString branchCaption(const Line_Collection &lines, const QString &sourceTag);

private:
    QString m_from;      // source block tag
    QString m_to;        // target block tag
    bool m_silent;       // auto-connect: an existing line is no error
    QString m_caption;   // caption given to the line
    int m_position = -1; // position of the new line
    int m_element = 0;   // its element set, 0 = none
};

} // namespace brenvo
