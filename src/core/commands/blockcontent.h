// What a block dialog or the window designer fills in: the action code and its three parameters.
#pragma once

#include <QString>

namespace brenvo {

struct BlockContent {
    QString zAction;  // action code
    QString zParam1;  // parameters, as the action's table entry says
    QString zParam2;
    QString zParam3;
};

} // namespace brenvo
