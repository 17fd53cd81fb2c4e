// brenvo-grade's texts and their translation.
#include "grading/gradetexts.h"

#include "shell/clang.h"
#include "shell/messagetranslator.h"

#include <algorithm>

namespace brenvo {

namespace {

// translateLine takes this prefix off before the lookup and puts it back afterwards, so the source
// messages are listed without it.
const QString kPrefix = QStringLiteral("brenvo-grade: ");

// This text is also a translation source, listed by sources(). A change of wording here has to
// reach the language file's source too, or the changed lines no longer find their translation and
// stay in Greek.
const char kUsage[] =
    "Χρήση:\n"
    "  brenvo-grade check ΠΑΚΕΤΟ ΔΙΑΓΡΑΜΜΑ\n"
    "      ο αυτοέλεγχος του μαθητή: τεστ δείγματος και έλεγχοι, αναφορά στην τυπική έξοδο·\n"
    "      κατάσταση εξόδου 0 όταν περνούν όλα, 1 αλλιώς\n"
    "  brenvo-grade run ΠΑΚΕΤΟ ΥΠΟΒΟΛΗ... [--jobs N] [--shard I/N] [--format F] [--out ΑΡΧΕΙΟ] [--resume]\n"
    "                  [--tap-version 13|14]\n"
    "      βαθμολογεί υποβολές (αρχεία .brv ή φακέλους)· F: jsonl (προεπιλογή), csv, junit, tap,\n"
    "      gradescope (μία υποβολή), github-classroom (μία υποβολή), html· το --resume κρατά τα\n"
    "      αποτελέσματα που έχει ήδη το ΑΡΧΕΙΟ jsonl\n"
    "  brenvo-grade validate ΠΑΚΕΤΟ [--write-expected]\n"
    "      η λύση περνά κάθε τεστ και έλεγχο, το αρχικό διάγραμμα αποτυγχάνει σε κάποιο·\n"
    "      το --write-expected γράφει πρώτα τα αρχεία .out των τεστ από την έξοδο της λύσης\n"
    "  brenvo-grade student-pack ΠΑΚΕΤΟ ΕΞΟΔΟΣ.bpack\n"
    "      το πακέτο χωρίς τα μυστικά τεστ και τα διαγράμματα της λύσης\n"
    "  brenvo-grade gradescope-bundle ΠΑΚΕΤΟ ΕΞΟΔΟΣ.zip\n"
    "      το zip του autograder του Gradescope για το πακέτο\n"
    "  brenvo-grade similar [--pack ΠΑΚΕΤΟ] ΥΠΟΒΟΛΗ... [--jobs N] [--min-score S] [--out ΑΡΧΕΙΟ]\n"
    "      ζεύγη υποβολών με την ίδια δομή διαγράμματος (jsonl, ή html όταν το ΑΡΧΕΙΟ είναι .html)\n"
    "  brenvo-grade merge ΑΡΧΕΙΟ... [--format F] [--out ΑΡΧΕΙΟ] [--tap-version 13|14]\n"
    "      ενώνει τα αποτελέσματα jsonl πολλών μερών\n"
    "  brenvo-grade ΕΝΤΟΛΗ --help\n"
    "      η βοήθεια μιας εντολής\n"
    "ΠΑΚΕΤΟ είναι φάκελος ή αρχείο .bpack. Κατάσταση εξόδου: 0 έγινε, 1 βρέθηκαν λάθη (check, validate),\n"
    "2 λάθος γραμμή εντολών, 3 το πακέτο απορρίφθηκε.\n";

// Pairs a command's name, in plain ASCII since help() compares it as Latin-1, with its UTF-8 help
// text.
struct Help {
    const char *command;
    const char *text;
};

// help() looks an entry up by its exact command name, and sources() walks the same table, so a
// command added here gets both its help and its place among the translation sources.
const Help kHelps[] = {
    {"check",
     "Χρήση: brenvo-grade check ΠΑΚΕΤΟ ΔΙΑΓΡΑΜΜΑ\n"
     "Ο αυτοέλεγχος του μαθητή: εκτελεί το ΔΙΑΓΡΑΜΜΑ (.brv) με τα τεστ δείγματος του ΠΑΚΕΤΟΥ και κάνει\n"
     "τους ελέγχους δομής του. Η αναφορά γράφεται στην τυπική έξοδο: για κάθε τεστ και έλεγχο αν πέρασε,\n"
     "και για ένα τεστ που απέτυχε η αναμενόμενη έξοδος ή η υπόδειξη, όπως ορίζει το πακέτο.\n"
     "Τα μυστικά τεστ δεν εκτελούνται. ΠΑΚΕΤΟ είναι φάκελος ή αρχείο .bpack.\n"
     "Στα τεστ πίνακα τιμών ελέγχεται ο πίνακας: ένα αρχείο .csv αντί για ΔΙΑΓΡΑΜΜΑ, ή φάκελος με ΟΝΟΜΑ.csv.\n"
     "Κατάσταση εξόδου: 0 όταν περνούν όλα, 1 όταν κάτι αποτυγχάνει, 2 λάθος γραμμή εντολών,\n"
     "3 το πακέτο απορρίφθηκε.\n"},
    {"run",
     "Χρήση: brenvo-grade run ΠΑΚΕΤΟ ΥΠΟΒΟΛΗ... [επιλογές]\n"
     "Βαθμολογεί υποβολές: αρχεία .brv ή φακέλους (κύριο διάγραμμα ενός φακέλου είναι το main του\n"
     "πακέτου, αλλιώς το main.brv, αλλιώς το μόνο διάγραμμά του). Κάθε τεστ εκτελείται χωρίς παράθυρο,\n"
     "μέσα στα όρια βημάτων, χρόνου και εξόδου του πακέτου· στις υποβολές δεν γράφεται τίποτα.\n"
     "Στα τεστ πίνακα τιμών (kind = \"trace\") βαθμολογείται ο πίνακας της υποβολής, κατά γραμμή: ένα\n"
     "αρχείο .csv, ή στον φάκελο το ΟΝΟΜΑ.csv του τεστ (το μόνο .csv, όταν το πακέτο έχει ένα τέτοιο τεστ).\n"
     "  --jobs N        N υποβολές ταυτόχρονα (1 έως 256, προεπιλογή 1)\n"
     "  --shard I/N     μόνο το μέρος I από N ίσα μέρη των υποβολών (0 <= I < N), για πολλά μηχανήματα\n"
     "  --format F      jsonl (προεπιλογή), csv, junit, tap, gradescope (μία υποβολή), html ή\n"
     "                  github-classroom (μία υποβολή: το base64 του JSON του GitHub Classroom)\n"
     "  --tap-version V η έκδοση TAP της μορφής tap: 13 (προεπιλογή, την διαβάζει το prove του Debian) ή 14\n"
     "  --out ΑΡΧΕΙΟ    τα αποτελέσματα στο ΑΡΧΕΙΟ αντί για την τυπική έξοδο\n"
     "  --resume        κρατά τα αποτελέσματα του ίδιου πακέτου που έχει ήδη το ΑΡΧΕΙΟ (jsonl)\n"
     "                  και βαθμολογεί τις υπόλοιπες υποβολές\n"
     "Κατάσταση εξόδου: 0 όταν τελείωσε η βαθμολόγηση (όποιοι κι αν είναι οι βαθμοί),\n"
     "2 λάθος γραμμή εντολών, 3 το πακέτο απορρίφθηκε.\n"},
    {"validate",
     "Χρήση: brenvo-grade validate ΠΑΚΕΤΟ [--write-expected]\n"
     "Ελέγχει ένα πακέτο πριν δοθεί στους μαθητές: το solution.brv περνά κάθε τεστ και έλεγχο,\n"
     "το start.brv (όπου υπάρχει) αποτυγχάνει σε κάποιο. Προειδοποιεί για κάθε μπλοκ και κλάδο της\n"
     "λύσης που κανένα τεστ δεν δοκιμάζει.\n"
     "  --write-expected  γράφει πρώτα τα αρχεία .out των τεστ από την έξοδο της λύσης\n"
     "                    (μόνο σε πακέτο φάκελο)\n"
     "Κατάσταση εξόδου: 0 σωστό πακέτο, 1 βρέθηκαν λάθη, 2 λάθος γραμμή εντολών,\n"
     "3 το πακέτο απορρίφθηκε.\n"},
    {"student-pack",
     "Χρήση: brenvo-grade student-pack ΠΑΚΕΤΟ ΕΞΟΔΟΣ.bpack\n"
     "Γράφει το αντίγραφο των μαθητών: το πακέτο χωρίς τα μυστικά τεστ (tests/secret), χωρίς το\n"
     "solution.brv και χωρίς τα διαγράμματα που καλεί μόνο η λύση. Αυτό μοιράζεται στους μαθητές·\n"
     "το πλήρες πακέτο μένει στον καθηγητή.\n"
     "Κατάσταση εξόδου: 0 γράφτηκε, 1 δεν γράφτηκε, 2 λάθος γραμμή εντολών, 3 το πακέτο απορρίφθηκε.\n"},
    {"gradescope-bundle",
     "Χρήση: brenvo-grade gradescope-bundle ΠΑΚΕΤΟ ΕΞΟΔΟΣ.zip\n"
     "Γράφει το zip που ανεβαίνει ως autograder στο Gradescope: το πλήρες πακέτο (στο pack/), το\n"
     "setup.sh που εγκαθιστά το πακέτο brenvo του Debian και το run_autograder που βαθμολογεί το\n"
     "/autograder/submission στο /autograder/results/results.json.\n"
     "Κατάσταση εξόδου: 0 γράφτηκε, 1 δεν γράφτηκε, 2 λάθος γραμμή εντολών, 3 το πακέτο απορρίφθηκε.\n"},
    {"similar",
     "Χρήση: brenvo-grade similar [--pack ΠΑΚΕΤΟ] ΥΠΟΒΟΛΗ... [επιλογές]\n"
     "Βρίσκει ζεύγη υποβολών που τα διαγράμματά τους έχουν την ίδια δομή πέρα από όσα επιβάλλει η\n"
     "άσκηση: βλέπει πίσω από μετονομασίες, μετακινήσεις, αλλαγμένα κείμενα, αντιμετατεθειμένα\n"
     "ανεξάρτητα μπλοκ, κόμβους, νεκρά μπλοκ και διαγράμματα που καλούνται. Μία γραμμή jsonl ανά\n"
     "ζεύγος {\"a\", \"b\", \"score\"}, από το πιο όμοιο· ίδια για κάθε --jobs.\n"
     "  --pack ΠΑΚΕΤΟ    ό,τι έχουν το start.brv και η λύση του πακέτου μετρά λιγότερο\n"
     "  --jobs N         N νήματα (1 έως 256, προεπιλογή 1)\n"
     "  --min-score S    μόνο ζεύγη με ομοιότητα τουλάχιστον S (0 έως 1, προεπιλογή 0.5)\n"
     "  --out ΑΡΧΕΙΟ     στο ΑΡΧΕΙΟ αντί για την τυπική έξοδο· .html: πίνακας για τον καθηγητή\n"
     "Κατάσταση εξόδου: 0 γράφτηκε, 1 δεν γράφτηκε, 2 λάθος γραμμή εντολών, 3 το πακέτο απορρίφθηκε.\n"},
    {"merge",
     "Χρήση: brenvo-grade merge ΑΡΧΕΙΟ... [--format F] [--out ΑΡΧΕΙΟ] [--tap-version 13|14]\n"
     "Ενώνει τα αποτελέσματα jsonl πολλών μερών (--shard) σε ένα, ταξινομημένα κατά υποβολή,\n"
     "ίδια με μία βαθμολόγηση όλων μαζί.\n"
     "  --format F      jsonl (προεπιλογή), csv, junit, tap, gradescope (μία υποβολή), html ή\n"
     "                  github-classroom (μία υποβολή: το base64 του JSON του GitHub Classroom)\n"
     "  --tap-version V η έκδοση TAP της μορφής tap: 13 (προεπιλογή) ή 14\n"
     "  --out ΑΡΧΕΙΟ    το αποτέλεσμα στο ΑΡΧΕΙΟ αντί για την τυπική έξοδο\n"
     "Κατάσταση εξόδου: 0 έγινε, 1 δεν γράφτηκε, 2 λάθος γραμμή εντολών.\n"},
};

// Indexed by the value of GradeTexts::Message, so the order here must be the enum's: index 0 is
// the missing command, index 1 the unknown one. Placeholders such as %1 stay in the text for the
// caller to fill in.
const char *const kMessages[] = {
    "δεν δόθηκε εντολή",
    "άγνωστη εντολή %1",
    "η επιλογή %1 θέλει τιμή",
    "άγνωστη επιλογή %1",
    "η check θέλει ΠΑΚΕΤΟ και ΔΙΑΓΡΑΜΜΑ",
    "η run θέλει ΠΑΚΕΤΟ και τουλάχιστον μία ΥΠΟΒΟΛΗ",
    "το --jobs θέλει ακέραιο από 1 έως 256",
    "το --shard θέλει I/N με 0 <= I < N",
    "άγνωστη μορφή %1",
    "το --resume θέλει --out ΑΡΧΕΙΟ και τη μορφή jsonl",
    "η μορφή gradescope παίρνει ακριβώς μία υποβολή",
    "δεν μπορεί να γραφτεί η τυπική έξοδος",
    "η validate θέλει ΠΑΚΕΤΟ",
    "το --write-expected θέλει πακέτο φάκελο",
    "η student-pack θέλει ΠΑΚΕΤΟ και ΕΞΟΔΟ.bpack",
    "η merge θέλει τουλάχιστον ένα ΑΡΧΕΙΟ",
    "δεν μπορεί να γραφτεί το %1",
    "το --tap-version θέλει 13 ή 14",
    "το --resume θέλει το --out ΑΡΧΕΙΟ να είναι κανονικό αρχείο",
    "η μορφή github-classroom παίρνει ακριβώς μία υποβολή",
    "η gradescope-bundle θέλει ΠΑΚΕΤΟ και ΕΞΟΔΟ.zip",
    "η similar θέλει τουλάχιστον δύο ΥΠΟΒΟΛΕΣ",
    "το --min-score θέλει αριθμό από 0 έως 1",
};
// Compares the count alone: 23 texts require MinScoreValue to be 22. It cannot see two texts in
// swapped order, and a message added after MinScoreValue needs its own name put in this assertion.
static_assert(sizeof(kMessages) / sizeof(kMessages[0]) == int(GradeTexts::Message::MinScoreValue) + 1,
              "one text per message");

// Messages written as they are where brenvo-grade prints them (the grader's and the pack's own).
const char *const kPrintedPatterns[] = {
    "το πακέτο απορρίφθηκε: %1",
    "δεν μπορεί να διαβαστεί το %1",
    "βαθμολογήθηκαν %1 υποβολές (%2 από προηγούμενη εκτέλεση).",
    "το πακέτο δεν έχει solution.brv.",
    "δεν μπορεί να γίνει προσωρινό αντίγραφο του πακέτου.",
    "%1: η λύση δεν τελειώνει σωστά (%2): %3",
    "solution.brv: τεστ %1: %2 %3",
    "solution.brv: έλεγχος %1: %2",
    "%1: ο πίνακας τιμών του τεστ δεν μπορεί να γίνει: %2",
    "start.brv: περνά όλα τα τεστ και τους ελέγχους· πρέπει να αποτυγχάνει σε κάποιο.",
    "%1: το πακέτο είναι σωστό (%2 τεστ, %3 έλεγχοι).",
    "%1: μια γραμμή δεν είναι αποτέλεσμα· παραλείπεται.",
    "Δεν μπορεί να γραφτεί το %1.",
    "δεν γράφτηκε η αναφορά.",
    "%1 γράφεται ήδη από άλλη εκτέλεση· δεν γράφτηκε τίποτα.",
    "δεν γράφτηκε %1: %2· ό,τι υπήρχε εκεί έμεινε ως ήταν.",
    "το %1 θα έγραφε πάνω ή μέσα στο %2, που διαβάζεται· δεν γράφτηκε τίποτα.",
    "το %1 έχει αποτελέσματα άλλου πακέτου (%2)· δεν συνεχίζεται, δεν γράφτηκε τίποτα.",
    "δεν γράφτηκε το %1: %2",
    "τα %1 και %2 είναι το ίδιο αρχείο· δίνεται μία φορά.",
    "τα %1 και %2 έχουν αποτελέσματα διαφορετικών πακέτων (%3, %4)· δεν ενώνονται.",
    "η υποβολή %1 υπάρχει και στο %2 και στο %3· κάθε αποτέλεσμα ενώνεται μία φορά.",
    "solution.brv: τα τεστ δεν εκτελούν ποτέ το \"%1\".",
    "solution.brv: τα τεστ δεν δοκιμάζουν ποτέ το \"Ναι\" του \"%1\".",
    "solution.brv: τα τεστ δεν δοκιμάζουν ποτέ το \"Όχι\" του \"%1\".",
};

} // namespace

// Loads the language file's source and translated messages and turns each source with placeholders
// into a regular expression, which translateLine uses to recognise a message whose values are
// already filled in. Without a folder or a language file the lists stay empty and translate
// returns its text unchanged.
GradeTexts::GradeTexts(const QString &languageFolder)
{
    if (languageFolder.isEmpty())
        return;
    CLang lang;
    lang.setUp(languageFolder);
    if (!lang.languageFileExists())
        return;
    m_sources = lang.sourceMessages();
    m_translations = lang.translatedMessages();
    // Takes one digit after the percent sign, so %12 counts as %1 followed by a literal 2. The
    // expression is static, built once for all instances.
    static const QRegularExpression number(QStringLiteral("%(\\d)"));
    // The two lists are paired by index; checking both sizes leaves out a source that has no
    // translation at its position.
    for (int i = 0; i < m_sources.size() && i < m_translations.size(); ++i) {
        // For example, "δεν γράφτηκε %1: %2" becomes an expression with two groups, numbers {1, 2}
        // and a literalSize of 15: 13 characters before %1, 2 between the placeholders and 0 after
        // %2.
        const QString &s = m_sources.at(i);
        Pattern p;
        QString regex = QStringLiteral("^");
        qsizetype at = 0;
        for (QRegularExpressionMatchIterator it = number.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The literal text is escaped so that its dots and brackets match themselves. The
            // group is greedy: "%1: %2" against "a: b: c" gives "a: b" and "c".
            regex += QRegularExpression::escape(s.mid(at, m.capturedStart() - at)) + QStringLiteral("(.*)");
            p.literalSize += int(m.capturedStart() - at);
            // Keeps the placeholder numbers in order of appearance, so the entry at index k
            // belongs to capture group k + 1 even when a source names %2 before %1.
            p.numbers.push_back(m.captured(1).toInt());
            at = m.capturedEnd();
        }
        // A source without placeholders needs no expression; translateLine finds it by the exact
        // lookup it tries first.
        if (p.numbers.empty())
            continue;
        // Adds the text after the last placeholder and anchors the end, so that a message has to
        // fill the whole line and not just a part of it.
        regex += QRegularExpression::escape(s.mid(at)) + QStringLiteral("$");
        p.literalSize += int(s.size() - at);
        p.match = QRegularExpression(regex, QRegularExpression::DotMatchesEverythingOption);
        p.translation = m_translations.at(i);
        m_patterns.push_back(std::move(p));
    }
    // translateLine takes the first match, so patterns with more literal text must come first.
    // "δεν γράφτηκε το %1: %2" (18 literal characters) has to be tried before "δεν γράφτηκε %1:
    // %2" (15), which would match the same line and take "το" into its first value. Equal sizes
    // keep the language file's order.
    std::stable_sort(m_patterns.begin(), m_patterns.end(),
                     [](const Pattern &a, const Pattern &b) { return a.literalSize > b.literalSize; });
}

// Returns the Greek text with its placeholders unfilled. The index is not checked, so message must
// be one of the enumerators the table covers.
QString GradeTexts::source(Message message)
{
    return QString::fromUtf8(kMessages[int(message)]);
}

QString GradeTexts::usage()
{
    return QString::fromUtf8(kUsage);
}

// The comparison is exact and case-sensitive; a command without an entry gives a null string.
QString GradeTexts::help(const QString &command)
{
    for (const Help &h : kHelps)
        if (command == QLatin1String(h.command))
            return QString::fromUtf8(h.text);
    return QString();
}

// Gathers every text of the four tables above as translation sources. The usage and each help text
// go in as one entry with their line breaks, although translate later works line by line.
QStringList GradeTexts::sources()
{
    QStringList all{usage()};
    for (const Help &h : kHelps)
        all << QString::fromUtf8(h.text);
    for (const char *m : kMessages)
        all << QString::fromUtf8(m);
    // These texts are copies of what is printed elsewhere, so they must stay equal to it,
    // placeholders included, for a printed line to match its source.
    for (const char *m : kPrintedPatterns)
        all << QString::fromUtf8(m);
    return all;
}

// Splits at line breaks and translates each line by itself, so one unknown line leaves the others
// translated. Empty lines are kept by the split, so the joined text has the same number of lines
// and keeps a final line break.
QString GradeTexts::translate(const QString &text) const
{
    if (m_sources.isEmpty())
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = translateLine(line);
    return lines.join(QLatin1Char('\n'));
}

// Tries the body as a fixed message first, then against the patterns from most to least literal
// text, and returns the line as it came when neither knows it.
QString GradeTexts::translateLine(const QString &line) const
{
    const bool prefixed = line.startsWith(kPrefix);
    const QString body = prefixed ? line.mid(kPrefix.size()) : line;
    const QString prefix = prefixed ? kPrefix : QString();
    const QString exact = MessageTranslator::translateLines(m_sources, m_translations, body);
    // Tests for null, not for empty: null means that no translation was found, while an empty
    // result would still count as one.
    if (!exact.isNull())
        return prefix + exact;
    for (const Pattern &p : m_patterns) {
        const QRegularExpressionMatch m = p.match.match(body);
        if (!m.hasMatch())
            continue;
        // Each %N of the translation receives what its %N matched; one pass, so that a filled-in
        // text holding "%2" is never filled in again.
        QString out;
        // Builds the translation character by character, since it may name the values in another
        // order than the source, repeat them or leave some out.
        for (qsizetype i = 0; i < p.translation.size(); ++i) {
            const QChar c = p.translation.at(i);
            // The bound on i + 1 comes before the look at the next character, so a percent sign at
            // the very end is copied as it is.
            if (c == QLatin1Char('%') && i + 1 < p.translation.size() && p.translation.at(i + 1).isDigit()) {
                const int n = p.translation.at(i + 1).digitValue();
                const auto found = std::find(p.numbers.begin(), p.numbers.end(), n);
                if (found != p.numbers.end()) {
                    // The group comes from the number's position in the source, not from the
                    // number itself: with numbers {2, 1}, %1 is found at index 1 and takes group
                    // 2. The 1 is added because group 0 is the whole match.
                    out += m.captured(int(found - p.numbers.begin()) + 1);
                    // Steps over the digit; the loop's own increment then passes the percent sign.
                    ++i;
                    continue;
                }
            }
            // A placeholder the source does not have also ends up here and stays visible: with
            // numbers {1, 2}, "%3" is copied as it stands, the percent sign now and the digit on
            // the next turn.
            out += c;
        }
        return prefix + out;
    }
    // Returns the original line, its prefix still in place, so untranslated messages are printed
    // in Greek and not lost.
    return line;
}

} // namespace brenvo
