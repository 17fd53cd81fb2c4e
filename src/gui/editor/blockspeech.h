// What a screen reader says about a block: its name (kind and caption, «Ενέργεια: x ← 5») and
// where its lines lead («Ναι: Εμφάνισε x· Όχι: Τέλος»). Greek, as the canvas itself is.
#pragma once

#include <QString>

namespace brenvo {

class Block_Collection;
class Line_Collection;
class cBlock;

class BlockSpeech
{
public:
    // The kind of block as a word: "Αρχή", "Ενέργεια", "Είσοδος", "Έξοδος", "Συνθήκη", ...
    static QString kindName(const cBlock &block);
    // What the block shows ("Εμφάνισε x", "x ← 5"), on one line; empty when it shows nothing.
    static QString shownText(const cBlock &block);
    // Kind and shown text: «Ενέργεια: x ← 5»; the kind alone when the text only repeats it.
    static QString name(const cBlock &block);
    // Where the block's lines lead, each as its caption (or "Επόμενο") and the target's shown
    // text, joined by "· "; "Χωρίς επόμενο" when none leaves it.
    static QString description(const cBlock &block, const Block_Collection &blocks, const Line_Collection &lines);
};

} // namespace brenvo
