// The block kinds the editor's toolbar places: shape, starting size, the action set at once (if
// any) and the name written to the run log.
#pragma once

#include <QString>

namespace brenvo {

// Shape codes of blocks, as stored in project files.
enum ShapeCode : int {
    ShapeRectangle = 0,
    ShapeEllipse = 2,
    ShapeCircle = 3,
    ShapeParallelogram = 91,
    ShapeDiamond = 92,
    ShapeHexagon = 93
};

struct BlockKind {
    QString kind;        // "START", "ACTION", ... (exists only while placing)
    int shape;           // shape code
    int width;           // starting width in pixels
    int height;          // starting height in pixels
    QString atOnce;      // action set when placed, empty when a dialog sets it
    QString logName;     // name in the log line "Προσθήκη του αντικειμένου:    " + name
};

class BlockKindTable
{
public:
    // The kind with the given name, or nullptr.
    static const BlockKind *find(const QString &kind);
    // All nine kinds, in toolbar order.
    static const BlockKind *all(int *count);
};

} // namespace brenvo
