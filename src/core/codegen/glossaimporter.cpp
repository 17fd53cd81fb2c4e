// ΓΛΩΣΣΑ import: a small recursive-descent reader that writes blocks as it reads.
#include "codegen/glossaimporter.h"

#include "engine/builtins.h"
#include "layout/chartlayout.h"
#include "model/block_collection.h"
#include "model/blockkindtable.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <QHash>
#include <QSet>
#include <memory>
#include <utility>
#include <vector>

namespace brenvo {

namespace {

// Keywords and names compare in capitals without accents, as interpreters of the lesson read them.
QString folded(const QString &word)
{
    // Decomposition splits an accented letter into the letter and a combining mark, and the mark
    // is dropped. "γράψε" becomes "ΓΡΑΨΕ", and a lone "ή" becomes "Η", which is how the word for
    // "or" is recognised.
    QString out;
    const QString decomposed = word.normalized(QString::NormalizationForm_D);
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.toUpper();
}

// The unit handed from tokenize to the parser. A sign is never part of a Number, and only names
// carry a key, so comparisons against keywords cannot match a quoted text.
struct Token {
    enum Kind { Name, Number, Text, Symbol, End, LineEnd } kind = End;
    QString text; // as written (a text without its quotes)
    QString key;  // names: folded
    int line = 0;
};

// Thrown by fail from any depth of the reading or writing and caught once, in importProgram, which
// hands the message to its caller.
struct Fault {
    QString message;
};

// Being noreturn lets functions such as primary and operand end in a call to it without a return
// value. The line number is filled in first, so a percent sign inside the message is not taken for
// a place marker.
[[noreturn]] void fail(int line, const QString &what)
{
    throw Fault{QStringLiteral("γραμμή %1: %2").arg(line).arg(what)};
}

// Splits the text into tokens, or fails at the first character it cannot place. The list closes
// with a LineEnd and an End, so a last statement without a newline still ends properly and the
// parser has a token to rest on.
std::vector<Token> tokenize(const QString &text)
{
    std::vector<Token> out;
    int line = 1;
    const int n = int(text.size());
    int i = 0;
    // Takes the line counter by reference, so each token gets the line reached at that moment. A
    // LineEnd is pushed before the counter rises and so carries the number of the line it closes.
    auto push = [&out, &line](Token::Kind kind, const QString &t) {
        Token tok;
        tok.kind = kind;
        tok.text = t;
        tok.line = line;
        if (kind == Token::Name)
            tok.key = folded(t);
        out.push_back(tok);
    };
    while (i < n) {
        const QChar c = text.at(i);
        // Tested before isSpace, which holds for a newline too; the other way round, no LineEnd
        // would be produced and statements would run together.
        if (c == QLatin1Char('\n')) {
            push(Token::LineEnd, QString());
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('!')) {
            // The newline is left for the next turn, so a line that ends in a comment still gets
            // its LineEnd.
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int from = i;
            // Combining marks are accepted inside a name, so a word typed with separate accents
            // stays one token; folded removes them later for its key.
            while (i < n && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_')
                             || text.at(i).category() == QChar::Mark_NonSpacing))
                ++i;
            push(Token::Name, text.mid(from, i - from));
        } else if (c.isDigit()) {
            const int from = i;
            while (i < n && text.at(i).isDigit())
                ++i;
            // The point belongs to the number only when a digit follows it. "3.14" is one token,
            // while "3." gives the number 3 and then fails on the point.
            if (i + 1 < n && text.at(i) == QLatin1Char('.') && text.at(i + 1).isDigit()) {
                ++i;
                while (i < n && text.at(i).isDigit())
                    ++i;
            }
            push(Token::Number, text.mid(from, i - from));
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // The quote that opened the text must close it, so the other kind may stand inside.
            // There are no escapes, and a text cannot run over the end of its line.
            const int from = ++i;
            while (i < n && text.at(i) != c && text.at(i) != QLatin1Char('\n'))
                ++i;
            if (i >= n || text.at(i) != c)
                fail(line, QStringLiteral("το κείμενο δεν κλείνει με %1").arg(c));
            push(Token::Text, text.mid(from, i - from));
            ++i;
        } else {
            static const QStringList two = {QStringLiteral("<-"), QStringLiteral("<="), QStringLiteral(">="),
                                            QStringLiteral("<>")};
            // Two-character symbols are tried first, otherwise "<=" would come out as "<" and "=".
            // For the same reason "χ<-1" without a blank reads as χ, the assignment arrow and 1,
            // not as a comparison with -1.
            const QString pair = text.mid(i, 2);
            if (two.contains(pair)) {
                push(Token::Symbol, pair);
                i += 2;
            } else if (QStringLiteral("+-*/^()=<>,:[]").contains(c)) {
                push(Token::Symbol, QString(c));
                ++i;
            } else if (c == QChar(0x2190)) { // the book's arrow
                push(Token::Symbol, QStringLiteral("<-"));
                ++i;
            } else {
                fail(line, QStringLiteral("άγνωστος χαρακτήρας «%1»").arg(c));
            }
        }
    }
    push(Token::LineEnd, QString());
    push(Token::End, QString());
    return out;
}

// An expression as read.
struct Expr {
    // The kind decides how args is filled: Binary holds the left and the right side, Unary its one
    // operand, Call its arguments in order, and numbers, texts and variables hold none.
    enum Kind { Number, Text, Variable, Truth, Binary, Unary, Call } kind;
    QString text;                       // number, text, variable name, operator or function
    std::vector<std::unique_ptr<Expr>> args;
    int line = 0;
};
using ExprPtr = std::unique_ptr<Expr>;

// A line left open: where it starts and its caption.
struct End {
    QString tag;
    // Empty after an ordinary block and "Ναι" or "Όχι" for a branch of a decision. "?" marks a
    // decision whose branches have not been handed out yet; join passes over it.
    QString caption;
};
using Ends = std::vector<End>;

// Reads the tokens once from front to back and writes blocks as soon as a statement is understood.
// The parsing methods build an Expr, then operand, assign or condition turn it into blocks through
// block(), and m_ends links each block to what came before. One object serves one program: run is
// called once, and charts is taken from it afterwards.
class Importer
{
public:
    Importer(const QString &program, const TextMeasurer *measurer)
        : m_tokens(tokenize(program))
        , m_measurer(measurer)
    {
        // The subprograms and their parameters, known before the first call is read.
        for (size_t i = 0; i + 2 < m_tokens.size(); ++i) {
            // A heading is recognised by its keyword followed by a name. Mistakes in the parameter
            // list are passed over here, because subprogram reads the heading again and reports
            // them.
            const Token &t = m_tokens[i];
            if (t.kind != Token::Name || (t.key != QStringLiteral("ΣΥΝΑΡΤΗΣΗ") && t.key != QStringLiteral("ΔΙΑΔΙΚΑΣΙΑ"))
                || m_tokens[i + 1].kind != Token::Name)
                continue;
            Subprogram sub;
            sub.name = m_tokens[i + 1].text;
            sub.function = t.key == QStringLiteral("ΣΥΝΑΡΤΗΣΗ");
            size_t j = i + 2;
            if (j < m_tokens.size() && m_tokens[j].text == QLatin1String("(")) {
                for (++j; j < m_tokens.size() && m_tokens[j].kind == Token::Name; ++j) {
                    sub.parameters << m_tokens[j].text;
                    if (m_tokens[j + 1].text != QLatin1String(","))
                        break;
                    // This step lands on the comma and the loop's own step moves past it. For "(α,
                    // β)" j goes from α to the comma to β, and the loop ends there because ")"
                    // follows. Looking one token ahead is within range, since a name is never the
                    // last token.
                    ++j;
                }
            }
            if (m_subprograms.contains(m_tokens[i + 1].key))
                fail(t.line, QStringLiteral("το υποπρόγραμμα «%1» ορίζεται δύο φορές").arg(sub.name));
            m_subprograms.insert(m_tokens[i + 1].key, sub);
        }
        // Every name of the program is known before a temporary is named.
        for (const Token &t : m_tokens) {
            if (t.kind == Token::Name && !m_names.contains(t.key))
                m_names.insert(t.key, t.text);
        }
    }

    void run();

private:
    // --- reading ---
    const Token &peek() const { return m_tokens[m_pos]; }
    // Returns the present token and moves on, but stays on the final End token, so peek is valid
    // however often this is called. The tokens do not change after construction, which is why
    // callers may hold a reference to one while they read further.
    const Token &next() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }
    // The key has to be given in capitals without accents, because it is compared with the folded
    // form.
    bool isKey(const char *key) const { return peek().kind == Token::Name && peek().key == QString::fromUtf8(key); }
    bool isSymbol(const char *s) const { return peek().kind == Token::Symbol && peek().text == QLatin1String(s); }
    void expectKey(const char *key);
    void expectSymbol(const char *s);
    void endOfLine();
    void skipLineEnds();
    QString name(const char *what);

    void declarations();
    void statements(const QStringList &stops, int depth);
    void statement(int depth);

    // The methods below run from the loosest binding to the tightest: Η, ΚΑΙ, ΟΧΙ, one comparison,
    // sums, products, signs, then single values and brackets. The depth starts from that of the
    // surrounding statement, so nested statements and nested brackets draw on the same limit.
    ExprPtr expression(int depth);
    ExprPtr orExpr(int depth);
    ExprPtr andExpr(int depth);
    ExprPtr notExpr(int depth);
    ExprPtr comparison(int depth);
    ExprPtr sum(int depth);
    ExprPtr product(int depth);
    ExprPtr unary(int depth);
    ExprPtr primary(int depth);

    // --- writing ---
    QString block(const QString &action, const QString &p1 = QString(), const QString &p2 = QString(),
                  const QString &p3 = QString());
    void join(const Ends &ends, const QString &tag);
    QString temporary();
    QString spelling(const QString &nameAsWritten);
    bool isText(const Expr &e) const;
    // The operand a block reads for e (a number, a quoted text or a variable); into, when not
    // empty, is the variable an operation may write its result to.
    QString operand(const Expr &e, const QString &into = QString());
    void assign(const QString &variable, const Expr &e);
    // The variable a statement of the present chart writes for `given` (RETURN for a function's
    // name); a procedure's parameter is refused.
    QString writable(const QString &given, int line);
    // Writes into t the square root of a, worked out by blocks.
    void squareRoot(const QString &a, const QString &t);
    // A variable holding e's value: e's own, or a temporary set to it.
    QString valueVariable(const Expr &e);
    // Writes the decisions of a condition from m_ends; the lines taken when it holds and when not.
    void condition(const Expr &e, Ends *yes, Ends *no);

public:
    std::vector<GlossaImporter::Chart> charts; // made so far, the main program first

private:
    struct Subprogram {
        QString name;           // as written in its heading
        bool function = false;  // ΣΥΝΑΡΤΗΣΗ, else ΔΙΑΔΙΚΑΣΙΑ
        QStringList parameters; // as written
    };
    void subprogram();
    void newChart(const QString &name);
    // The variable through which a call hands argument `index` (from 1) to the subprogram.
    static QString argumentVariable(const Subprogram &sub, int index);
    QString call(const Expr &e, const QString &into);

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    const TextMeasurer *m_measurer;
    Document *m_docPtr = nullptr;        // the chart being written
    // Filled by the constructor alone; later lookups use keys known to be there. No entry is added
    // while parsing, so m_inside and other references to entries stay valid.
    QHash<QString, Subprogram> m_subprograms; // by folded name
    const Subprogram *m_inside = nullptr; // the subprogram being read, nullptr in the main program
    QStringList m_locals;                // its variables, saved across its calls
    bool m_calls = false;                // the chart being written calls a subprogram
    // Every block() joins all of these to the new block and then replaces them with that block's
    // own end. Structures that branch set them by hand between blocks, and several ends at once
    // mean that paths meet at the next block.
    Ends m_ends;                         // where the next block is joined
    // Not reset between charts, so a temporary's number is used once in the whole program.
    int m_temporaries = 0;
    QHash<QString, QString> m_names;     // folded name -> first spelling
    QSet<QString> m_texts;               // folded names of ΧΑΡΑΚΤΗΡΕΣ variables
    QSet<QString> m_variables;           // folded names declared
};

void Importer::expectKey(const char *key)
{
    if (!isKey(key))
        fail(peek().line, QStringLiteral("περίμενα «%1»").arg(QString::fromUtf8(key)));
    next();
}

void Importer::expectSymbol(const char *s)
{
    if (!isSymbol(s))
        fail(peek().line, QStringLiteral("περίμενα «%1»").arg(QString::fromUtf8(s)));
    next();
}

// Asks for at least one LineEnd and then swallows the empty and comment lines after it. The next
// token is therefore the next statement's first word, which ΓΡΑΨΕ relies on to see a following
// ΔΙΑΒΑΣΕ.
void Importer::endOfLine()
{
    if (peek().kind != Token::LineEnd)
        fail(peek().line, QStringLiteral("περίσσιο «%1» στο τέλος της εντολής").arg(peek().text));
    skipLineEnds();
}

void Importer::skipLineEnds()
{
    while (peek().kind == Token::LineEnd)
        next();
}

QString Importer::name(const char *what)
{
    if (peek().kind != Token::Name)
        fail(peek().line, QStringLiteral("περίμενα %1").arg(QString::fromUtf8(what)));
    return spelling(next().text);
}

// All spellings of a name lead to the one seen first. If the program has "Άθροισμα" first and
// "αθροισμα" later, both are written into the blocks as "Άθροισμα".
QString Importer::spelling(const QString &nameAsWritten)
{
    const QString key = folded(nameAsWritten);
    auto it = m_names.constFind(key);
    if (it != m_names.constEnd())
        return *it;
    m_names.insert(key, nameAsWritten);
    return nameAsWritten;
}

// Reads the main program completely, then the subprograms until the text ends. The main chart
// comes first in charts, which importToFile depends on when it gives chart 0 the output path.
void Importer::run()
{
    skipLineEnds();
    if (isKey("ΣΥΝΑΡΤΗΣΗ") || isKey("ΔΙΑΔΙΚΑΣΙΑ"))
        fail(peek().line, QStringLiteral("το πρόγραμμα αρχίζει με «ΠΡΟΓΡΑΜΜΑ»"));
    expectKey("ΠΡΟΓΡΑΜΜΑ");
    // The chart has to exist before the first block() call, which writes into the current
    // document.
    newChart(name("το όνομα του προγράμματος"));
    endOfLine();
    const QString start = block(QStringLiteral("START"));
    declarations();
    expectKey("ΑΡΧΗ");
    endOfLine();
    statements({QStringLiteral("ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ")}, 0);
    expectKey("ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ");
    // Those two keywords are names as well, so without the exclusion a following subprogram's
    // heading would be swallowed as the repeated program name.
    if (peek().kind == Token::Name && !isKey("ΣΥΝΑΡΤΗΣΗ") && !isKey("ΔΙΑΔΙΚΑΣΙΑ"))
        next(); // the program's name, which some write again
    block(QStringLiteral("STOP"));
    // Whether anything is called is known only after the statements have been read, so the block
    // is put in afterwards. START -> X becomes START -> DEFINITION Param -> X.
    if (m_calls) {
        // A called chart reads its argument through a variable Param, which must exist first.
        Line_Collection &lines = m_docPtr->theLineCollection;
        for (int i = 1; i <= lines.Count(); ++i) {
            if (lines.item(i)->sFrom() == start) {
                const QString after = lines.item(i)->sTo();
                // The line's target was saved first because the line is removed here. The loop
                // must stop after the insertion, since the collection it walks has changed.
                lines.Remove(i);
                m_ends = {End{start, QString()}};
                block(QStringLiteral("DEFINITION"), QStringLiteral("Param"), QStringLiteral("0"));
                join(m_ends, after);
                break;
            }
        }
    }
    skipLineEnds();
    while (isKey("ΣΥΝΑΡΤΗΣΗ") || isKey("ΔΙΑΔΙΚΑΣΙΑ")) {
        subprogram();
        skipLineEnds();
    }
    if (peek().kind != Token::End)
        fail(peek().line, QStringLiteral("κείμενο μετά το «ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ»"));
}

// Makes an empty chart and directs all further blocks to it. Names are compared folded;
// subprograms with equal names were refused earlier, so what this catches is a subprogram named
// like the program.
void Importer::newChart(const QString &name)
{
    for (const GlossaImporter::Chart &c : charts) {
        if (folded(c.name) == folded(name))
            fail(peek().line, QStringLiteral("δύο διαγράμματα με το όνομα «%1»").arg(name));
    }
    GlossaImporter::Chart chart;
    chart.name = name;
    chart.doc = std::make_unique<Document>();
    chart.doc->setMeasurer(m_measurer);
    // The pointer stays good when charts grows, because the document is held by a unique_ptr and
    // only that is moved.
    m_docPtr = chart.doc.get();
    charts.push_back(std::move(chart));
    // Without this the first block of the new chart would be joined to the last block of the
    // previous one.
    m_ends.clear();
    m_calls = false;
}

QString Importer::argumentVariable(const Subprogram &sub, int index)
{
    // The calling and the called side both use this, so their names agree. For ΜΚΔ(α, β) the first
    // argument travels in Param and the second in ΜΚΔ_β.
    return index == 1 ? QStringLiteral("Param") : sub.name + QLatin1Char('_') + sub.parameters.at(index - 1);
}

void Importer::subprogram()
{
    // The keyword is consumed here and the name after it looked up by its folded form; the
    // constructor has registered each such heading, so the entry exists.
    const bool function = next().key == QStringLiteral("ΣΥΝΑΡΤΗΣΗ");
    const int line = peek().line;
    const QString key = folded(peek().text);
    name("το όνομα του υποπρογράμματος");
    const Subprogram &sub = m_subprograms[key];
    // A call block runs a built-in of the same name instead of the chart, and the name is a
    // file name too.
    if (Builtins::builtinName(sub.name) != Builtins::Name::None)
        fail(line, QStringLiteral("το όνομα «%1» ανήκει σε ενσωματωμένη συνάρτηση των διαγραμμάτων").arg(sub.name));
    if (sub.name.size() > 64)
        fail(line, QStringLiteral("το όνομα «%1» είναι πολύ μεγάλο για όνομα αρχείου").arg(sub.name.left(64)));
    // Set before the body is read, so that writable and primary turn a function's own name into
    // RETURN and temporary adds its variables to m_locals. It is cleared again at the end.
    m_inside = &sub;
    newChart(sub.name);
    // The heading is checked strictly this time. The brackets are required even when there are no
    // parameters.
    expectSymbol("(");
    for (int i = 0; i < sub.parameters.size(); ++i) {
        if (i > 0)
            expectSymbol(",");
        name("όνομα παραμέτρου");
    }
    expectSymbol(")");
    if (function) {
        expectSymbol(":");
        // The result type must be one of the three, but it is not recorded; nothing further on
        // depends on it.
        if (!isKey("ΑΚΕΡΑΙΑ") && !isKey("ΠΡΑΓΜΑΤΙΚΗ") && !isKey("ΧΑΡΑΚΤΗΡΑΣ"))
            fail(peek().line, QStringLiteral("περίμενα τον τύπο του αποτελέσματος (ΑΚΕΡΑΙΑ, ΠΡΑΓΜΑΤΙΚΗ ή ΧΑΡΑΚΤΗΡΑΣ)"));
        next();
    }
    endOfLine();
    m_locals.clear();
    const QString start = block(QStringLiteral("START"));
    // The arguments reach the parameters, which are its own like every variable it declares.
    for (int i = 0; i < sub.parameters.size(); ++i) {
        const QString parameter = spelling(sub.parameters.at(i));
        if (folded(parameter) == QStringLiteral("PARAM"))
            continue;
        m_locals << parameter;
        // For ΜΚΔ(α, β) the chart begins with α set from Param and β set from ΜΚΔ_β.
        block(QStringLiteral("DEFINITION"), parameter, argumentVariable(sub, i + 1));
    }
    // Which names hold text is a matter for each subprogram: the main program's set is put aside
    // here and restored after the body, so a name that is text there may be a number here.
    QSet<QString> texts = m_texts;
    m_texts.clear();
    declarations();
    expectKey("ΑΡΧΗ");
    endOfLine();
    const QString end = function ? QStringLiteral("ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ") : QStringLiteral("ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ");
    statements({end}, 0);
    // The byte array is a temporary, but it lives until the call has returned, so the pointer into
    // it is good for as long as expectKey needs it.
    expectKey(end.toUtf8().constData());
    endOfLine();
    block(QStringLiteral("STOP"));
    // A parameter is added once from the heading and again from its declaration, so duplicates are
    // normal here.
    m_locals.removeDuplicates();
    m_locals.removeAll(QStringLiteral("Param"));
    // The list of locals can be written into START only now, because temporaries were added to it
    // while the body was being read. The caption is set again since block() made it with the list
    // still empty.
    cBlock *first = m_docPtr->theBlockCollection.item(start);
    first->zParam1 = m_locals.join(QStringLiteral(", "));
    first->setCaptionToAction();
    m_texts = texts;
    m_inside = nullptr;
}

QString Importer::call(const Expr &e, const QString &into)
{
    const Subprogram &sub = m_subprograms[folded(e.text)];
    // Checked before any block of the call is written. Calls of the three built-in functions do
    // not come here; primary checks theirs.
    if (int(e.args.size()) != sub.parameters.size())
        fail(e.line, QStringLiteral("το «%1» θέλει %2 ορίσματα").arg(sub.name).arg(sub.parameters.size()));
    // Every argument beyond the first is set, before the call, as a variable named after the
    // subprogram and its parameter.
    QString first;
    for (size_t i = 0; i < e.args.size(); ++i) {
        // The first argument goes into the call block itself, under its own name if it is a
        // variable and through a temporary otherwise. ΜΚΔ(χ, 6) sets ΜΚΔ_β to 6 and then writes a
        // FUNCTION block for ΜΚΔ with χ.
        if (i == 0)
            first = e.args[0]->kind == Expr::Variable ? e.args[0]->text : valueVariable(*e.args[0]);
        else
            assign(argumentVariable(sub, int(i) + 1), *e.args[i]);
    }
    m_calls = true;
    block(QStringLiteral("FUNCTION"), sub.name, first, into);
    return into;
}

// Both parts are optional, with the constants before the variables. A constant becomes an
// assignment in the chart; a variable writes no block and is only remembered, so the caller must
// already have written START.
void Importer::declarations()
{
    if (isKey("ΣΤΑΘΕΡΕΣ")) {
        next();
        endOfLine();
        while (peek().kind == Token::Name && !isKey("ΜΕΤΑΒΛΗΤΕΣ") && !isKey("ΑΡΧΗ")) {
            const QString constant = name("όνομα σταθεράς");
            m_variables.insert(folded(constant));
            expectSymbol("=");
            ExprPtr value = expression(0);
            // Remembered so that a later comparison with this constant is written as a text
            // comparison.
            if (isText(*value))
                m_texts.insert(folded(constant));
            assign(constant, *value);
            endOfLine();
        }
    }
    if (isKey("ΜΕΤΑΒΛΗΤΕΣ")) {
        next();
        endOfLine();
        while (isKey("ΑΚΕΡΑΙΕΣ") || isKey("ΠΡΑΓΜΑΤΙΚΕΣ") || isKey("ΧΑΡΑΚΤΗΡΕΣ") || isKey("ΛΟΓΙΚΕΣ")) {
            const QString type = next().key;
            // The type word has just been consumed, so its line is taken from the token before the
            // present one.
            if (type == QStringLiteral("ΛΟΓΙΚΕΣ"))
                fail(m_tokens[m_pos - 1].line, QStringLiteral("οι λογικές μεταβλητές δεν έχουν θέση σε διάγραμμα"));
            expectSymbol(":");
            for (;;) {
                const QString v = name("όνομα μεταβλητής");
                if (isSymbol("["))
                    fail(peek().line, QStringLiteral("οι πίνακες δεν έχουν θέση σε διάγραμμα"));
                m_variables.insert(folded(v));
                // Variables of the main program are not listed; only a subprogram's START carries
                // a list of locals.
                if (m_inside)
                    m_locals << v;
                if (type == QStringLiteral("ΧΑΡΑΚΤΗΡΕΣ"))
                    m_texts.insert(folded(v));
                if (!isSymbol(","))
                    break;
                next();
            }
            endOfLine();
        }
    }
}

// Reads statements until one of the stop words and leaves that word unread, so the caller can tell
// which one it was. The last stop is the one named in error messages, so the word that closes the
// structure belongs at the end of the list.
void Importer::statements(const QStringList &stops, int depth)
{
    if (depth > GlossaImporter::kMaxDepth)
        fail(peek().line, QStringLiteral("πολύ βαθιά φωλιασμένες εντολές"));
    for (;;) {
        skipLineEnds();
        if (peek().kind == Token::End)
            fail(peek().line, QStringLiteral("το πρόγραμμα τελειώνει πριν από το «%1»").arg(stops.last()));
        if (peek().kind == Token::Name && stops.contains(peek().key))
            return;
        // The end of another structure: this one was left open.
        if (peek().kind == Token::Name
            && (peek().key.startsWith(QStringLiteral("ΤΕΛΟΣ_")) || peek().key.startsWith(QStringLiteral("ΑΛΛΙΩΣ"))
                || peek().key == QStringLiteral("ΜΕΧΡΙΣ_ΟΤΟΥ")))
            fail(peek().line, QStringLiteral("περίμενα «%1» πριν από το «%2»").arg(stops.last(), peek().text));
        statement(depth);
    }
}

// Chooses by the first word; whatever is no known keyword is tried as an assignment. Each branch
// reads through the end of its line and leaves m_ends where the next statement is to be joined.
void Importer::statement(int depth)
{
    const Token &first = peek();
    const int line = first.line;
    if (first.kind != Token::Name)
        fail(line, QStringLiteral("περίμενα εντολή"));
    if (isKey("ΓΡΑΨΕ")) {
        next();
        std::vector<ExprPtr> items;
        if (peek().kind != Token::LineEnd) {
            items.push_back(expression(depth));
            while (isSymbol(",")) {
                next();
                items.push_back(expression(depth));
            }
        }
        endOfLine();
        // A text alone before ΔΙΑΒΑΣΕ becomes the input block's prompt.
        if (items.size() == 1 && items[0]->kind == Expr::Text && isKey("ΔΙΑΒΑΣΕ")) {
            const QString prompt = items[0]->text;
            next();
            // Only the first variable gets the prompt. ΓΡΑΨΕ 'Δώσε' followed by ΔΙΑΒΑΣΕ α, β makes
            // an INPUT with "Δώσε" for α and one without a prompt for β.
            bool firstInput = true;
            for (;;) {
                const int at = peek().line;
                const QString v = writable(name("όνομα μεταβλητής"), at);
                block(QStringLiteral("INPUT"), firstInput ? prompt : QString(), v);
                firstInput = false;
                if (!isSymbol(","))
                    break;
                next();
            }
            endOfLine();
            return;
        }
        // What can be shown as it stands: a text or a whole number. A number with a decimal point
        // does not count, and goes through a variable like any calculated value.
        auto literal = [](const Expr &e) { return e.kind == Expr::Text || (e.kind == Expr::Number && !e.text.contains(QLatin1Char('.'))); };
        if (items.empty()) {
            block(QStringLiteral("OUTPUT"));
        } else if (items.size() == 1 && literal(*items[0])) {
            block(QStringLiteral("OUTPUT"), items[0]->text);
        } else if (items.size() == 2 && literal(*items[0]) && !literal(*items[1])) {
            // The common pair of a label and a value fits one block: ΓΡΑΨΕ 'Σύνολο', σ gives an
            // OUTPUT with "Σύνολο" and σ. Two labels, or a value followed by a label, are joined
            // below.
            block(QStringLiteral("OUTPUT"), items[0]->text, valueVariable(*items[1]));
        } else if (items.size() == 1) {
            block(QStringLiteral("OUTPUT"), QString(), valueVariable(*items[0]));
        } else {
            // Several values on one line: joined with one blank between them.
            QString line = temporary();
            block(QStringLiteral("JOIN"), operand(*items[0]), QStringLiteral("\"\""), line);
            for (size_t i = 1; i < items.size(); ++i) {
                // Every item after the first takes two JOIN blocks, one for the blank and one for
                // the value, so three items make 1 + 2 + 2 = 5 of them before the OUTPUT.
                block(QStringLiteral("JOIN"), line, QStringLiteral("\" \""), line);
                block(QStringLiteral("JOIN"), line, operand(*items[i]), line);
            }
            block(QStringLiteral("OUTPUT"), QString(), line);
        }
        return;
    }
    if (isKey("ΔΙΑΒΑΣΕ")) {
        next();
        for (;;) {
            const int at = peek().line;
            block(QStringLiteral("INPUT"), QString(), writable(name("όνομα μεταβλητής"), at));
            if (!isSymbol(","))
                break;
            next();
        }
        endOfLine();
        return;
    }
    if (isKey("ΑΝ")) {
        next();
        // Gathers the open ends of every branch already finished; they all meet at whatever
        // follows ΤΕΛΟΣ_ΑΝ.
        Ends after;
        for (;;) {
            ExprPtr c = expression(depth);
            expectKey("ΤΟΤΕ");
            endOfLine();
            Ends yes, no;
            condition(*c, &yes, &no);
            m_ends = yes;
            statements({QStringLiteral("ΑΛΛΙΩΣ_ΑΝ"), QStringLiteral("ΑΛΛΙΩΣ"), QStringLiteral("ΤΕΛΟΣ_ΑΝ")}, depth + 1);
            after.insert(after.end(), m_ends.begin(), m_ends.end());
            // The next condition or the ΑΛΛΙΩΣ part hangs on the path where this condition failed.
            // With neither of them, that path stays in m_ends and is joined after the structure.
            m_ends = no;
            if (isKey("ΑΛΛΙΩΣ_ΑΝ")) {
                next();
                // Goes round the same loop rather than into a nested statement, so a long chain of
                // ΑΛΛΙΩΣ_ΑΝ does not use up the depth limit.
                continue;
            }
            if (isKey("ΑΛΛΙΩΣ")) {
                next();
                endOfLine();
                statements({QStringLiteral("ΤΕΛΟΣ_ΑΝ")}, depth + 1);
            }
            break;
        }
        expectKey("ΤΕΛΟΣ_ΑΝ");
        endOfLine();
        after.insert(after.end(), m_ends.begin(), m_ends.end());
        m_ends = after;
        return;
    }
    if (isKey("ΟΣΟ")) {
        next();
        // The meeting point comes before the condition is written, so blocks that calculate its
        // operands lie inside the loop and run again on every round.
        const QString head = block(QStringLiteral("INTERSECTION"));
        ExprPtr c = expression(depth);
        expectKey("ΕΠΑΝΑΛΑΒΕ");
        endOfLine();
        Ends yes, no;
        condition(*c, &yes, &no);
        m_ends = yes;
        statements({QStringLiteral("ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ")}, depth + 1);
        // No check is needed: statements returns only at its single stop word, which this
        // consumes.
        next();
        endOfLine();
        join(m_ends, head);
        m_ends = no;
        return;
    }
    if (isKey("ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ")) {
        next();
        endOfLine();
        // The body comes before the test and so runs at least once. When the condition fails the
        // path goes back to this block; when it holds the loop is left.
        const QString head = block(QStringLiteral("INTERSECTION"));
        statements({QStringLiteral("ΜΕΧΡΙΣ_ΟΤΟΥ")}, depth + 1);
        next();
        ExprPtr c = expression(depth);
        endOfLine();
        Ends yes, no;
        condition(*c, &yes, &no);
        join(no, head);
        m_ends = yes;
        return;
    }
    if (isKey("ΓΙΑ")) {
        next();
        const int at = peek().line;
        const QString counter = writable(name("τον μετρητή"), at);
        expectKey("ΑΠΟ");
        ExprPtr from = expression(depth);
        expectKey("ΜΕΧΡΙ");
        ExprPtr to = expression(depth);
        ExprPtr step;
        if (isKey("ΜΕ_ΒΗΜΑ")) {
            next();
            step = expression(depth);
        }
        endOfLine();
        // The step's sign decides the test; it must be known from the program's text.
        bool down = false;
        QString stepOperand = QStringLiteral("1");
        if (step) {
            const Expr *s = step.get();
            // A minus directly before a number is the only sign accepted: ΜΕ_ΒΗΜΑ -2 counts down
            // with "-2", while a variable or a calculation as step is refused below.
            if (s->kind == Expr::Unary && s->text == QLatin1String("-") && s->args[0]->kind == Expr::Number) {
                down = true;
                stepOperand = QLatin1Char('-') + s->args[0]->text;
            } else if (s->kind == Expr::Number) {
                stepOperand = s->text;
            } else {
                fail(s->line, QStringLiteral("το βήμα της «ΓΙΑ» πρέπει να είναι αριθμός"));
            }
            // Also catches "0.0" and "-0". With a step of zero the counter would stay as it is and
            // the test would give the same answer on every round.
            if (stepOperand.toDouble() == 0)
                fail(s->line, QStringLiteral("βήμα 0 στη «ΓΙΑ»"));
        }
        assign(counter, *from);
        // A limit worked out from an expression is worked out once, before the loop.
        QString limit = operand(*to);
        if (to->kind != Expr::Number && to->kind != Expr::Text && to->kind != Expr::Variable) {
            const QString kept = temporary();
            block(QStringLiteral("DEFINITION"), kept, limit);
            limit = kept;
        }
        const QString head = block(QStringLiteral("INTERSECTION"));
        // The test stands before the body, so a range that is empty from the start runs it zero
        // times. ΓΙΑ ι ΑΠΟ 10 ΜΕΧΡΙ 1 ΜΕ_ΒΗΜΑ -3 runs with 10, 7, 4 and 1, then leaves with ι at
        // -2.
        const QString test = block(down ? QStringLiteral("IF_GREATER_EQUAL") : QStringLiteral("IF_LESS_EQUAL"), counter, limit);
        m_ends = {End{test, QStringLiteral("Ναι")}};
        statements({QStringLiteral("ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ")}, depth + 1);
        next();
        endOfLine();
        block(QStringLiteral("ADD"), counter, stepOperand, counter);
        join(m_ends, head);
        m_ends = {End{test, QStringLiteral("Όχι")}};
        return;
    }
    if (isKey("ΕΠΙΛΕΞΕ"))
        fail(line, QStringLiteral("η «ΕΠΙΛΕΞΕ» δεν εισάγεται· γράψτε την με «ΑΝ ... ΑΛΛΙΩΣ_ΑΝ»"));
    if (isKey("ΚΑΛΕΣΕ")) {
        next();
        ExprPtr c = primary(depth);
        // primary gives a Call only when brackets follow the name, so a procedure without
        // arguments is still called with "()". Functions are refused, as their result would be
        // lost.
        if (c->kind != Expr::Call || !m_subprograms.contains(folded(c->text))
            || m_subprograms[folded(c->text)].function)
            fail(line, QStringLiteral("η «ΚΑΛΕΣΕ» καλεί μια διαδικασία του προγράμματος"));
        endOfLine();
        call(*c, QString());
        return;
    }
    // Assignment.
    const QString target = name("εντολή");
    if (isSymbol("["))
        fail(line, QStringLiteral("οι πίνακες δεν έχουν θέση σε διάγραμμα"));
    // A misspelt keyword arrives here as a supposed variable, so this is where it is reported, in
    // its written form.
    if (!isSymbol("<-"))
        fail(line, QStringLiteral("άγνωστη εντολή «%1»").arg(first.text));
    next();
    ExprPtr value = expression(depth);
    endOfLine();
    assign(target, *value);
}

// Each pair of brackets and each call argument comes back through here one level deeper, so the
// check keeps the recursion bounded.
ExprPtr Importer::expression(int depth)
{
    if (depth > GlossaImporter::kMaxDepth)
        fail(peek().line, QStringLiteral("πολύ βαθιά φωλιασμένη έκφραση"));
    return orExpr(depth + 1);
}

ExprPtr binary(const QString &op, ExprPtr a, ExprPtr b, int line)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Binary;
    e->text = op;
    e->line = line;
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
}

ExprPtr Importer::orExpr(int depth)
{
    ExprPtr e = andExpr(depth);
    // The tree grows to the left, and so do those of ΚΑΙ, sums and products: 10 - 4 - 3 is read as
    // (10 - 4) - 3 = 3.
    while (isKey("Η")) {
        const int line = next().line;
        e = binary(QStringLiteral("Η"), std::move(e), andExpr(depth), line);
    }
    return e;
}

ExprPtr Importer::andExpr(int depth)
{
    ExprPtr e = notExpr(depth);
    while (isKey("ΚΑΙ")) {
        const int line = next().line;
        e = binary(QStringLiteral("ΚΑΙ"), std::move(e), notExpr(depth), line);
    }
    return e;
}

// ΟΧΙ binds closer than ΚΑΙ and Η: "ΟΧΙ α > 1 ΚΑΙ β" is "(ΟΧΙ (α > 1)) ΚΑΙ β".
ExprPtr Importer::notExpr(int depth)
{
    if (isKey("ΟΧΙ")) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Unary;
        e->text = QStringLiteral("ΟΧΙ");
        e->line = next().line;
        // Repeated ΟΧΙ recurses without passing through expression, so the limit has to be checked
        // here as well.
        if (depth + 1 > GlossaImporter::kMaxDepth)
            fail(e->line, QStringLiteral("πολύ βαθιά φωλιασμένη έκφραση"));
        e->args.push_back(notExpr(depth + 1));
        return e;
    }
    return comparison(depth);
}

ExprPtr Importer::comparison(int depth)
{
    ExprPtr e = sum(depth);
    // At most one comparison is read. In "α < β < γ" the second sign is left over, and the caller
    // refuses it because it expects something else there.
    for (const char *op : {"=", "<>", "<=", ">=", "<", ">"}) {
        if (isSymbol(op)) {
            const int line = next().line;
            return binary(QString::fromLatin1(op), std::move(e), sum(depth), line);
        }
    }
    return e;
}

ExprPtr Importer::sum(int depth)
{
    ExprPtr e = product(depth);
    while (isSymbol("+") || isSymbol("-")) {
        const Token &t = next();
        e = binary(t.text, std::move(e), product(depth), t.line);
    }
    return e;
}

ExprPtr Importer::product(int depth)
{
    ExprPtr e = unary(depth);
    while (isSymbol("*") || isSymbol("/") || isKey("DIV") || isKey("MOD")) {
        const Token &t = next();
        // DIV and MOD take their folded form, so "div" reaches operand as "DIV".
        e = binary(t.kind == Token::Name ? t.key : t.text, std::move(e), unary(depth), t.line);
    }
    return e;
}

ExprPtr Importer::unary(int depth)
{
    // A sign binds closer than multiplication: -α * β is (-α) * β. Signs may be repeated, and each
    // one counts towards the depth limit.
    if (isSymbol("-") || isSymbol("+")) {
        const Token &t = next();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Unary;
        e->text = t.text;
        e->line = t.line;
        if (depth + 1 > GlossaImporter::kMaxDepth)
            fail(t.line, QStringLiteral("πολύ βαθιά φωλιασμένη έκφραση"));
        e->args.push_back(unary(depth + 1));
        return e;
    }
    ExprPtr e = primary(depth);
    if (isSymbol("^"))
        fail(peek().line, QStringLiteral("η δύναμη «^» δεν έχει πράξη σε διάγραμμα· γράψτε την με πολλαπλασιασμούς"));
    return e;
}

ExprPtr Importer::primary(int depth)
{
    // Consumes exactly one token, then decides by its kind. A name followed by "(" is a call; any
    // other name is a variable in its first spelling.
    const Token t = next();
    auto e = std::make_unique<Expr>();
    e->line = t.line;
    switch (t.kind) {
    case Token::Number:
        e->kind = Expr::Number;
        e->text = t.text;
        return e;
    case Token::Text:
        e->kind = Expr::Text;
        e->text = t.text;
        return e;
    case Token::Symbol:
        if (t.text == QLatin1String("(")) {
            ExprPtr inner = expression(depth);
            expectSymbol(")");
            // Brackets leave no node of their own, so (5) is treated just like 5 by the code that
            // writes the blocks.
            return inner;
        }
        break;
    case Token::Name: {
        if (t.key == QStringLiteral("ΑΛΗΘΗΣ") || t.key == QStringLiteral("ΨΕΥΔΗΣ"))
            fail(t.line, QStringLiteral("οι λογικές τιμές δεν έχουν θέση σε διάγραμμα"));
        if (isSymbol("(")) {
            // Integer part, absolute value and square root: the three functions that operand can
            // write as blocks. Any other name before "(" must be a subprogram of this program.
            const bool builtin = t.key == QStringLiteral("Α_Μ") || t.key == QStringLiteral("Α_Τ") || t.key == QStringLiteral("Τ_Ρ");
            if (!builtin && !m_subprograms.contains(t.key))
                fail(t.line, QStringLiteral("η συνάρτηση «%1» δεν εισάγεται σε διάγραμμα").arg(t.text));
            next();
            e->kind = Expr::Call;
            e->text = builtin ? t.key : t.text;
            if (!isSymbol(")")) {
                e->args.push_back(expression(depth));
                while (isSymbol(",")) {
                    next();
                    e->args.push_back(expression(depth));
                }
            }
            expectSymbol(")");
            if (builtin && e->args.size() != 1)
                fail(t.line, QStringLiteral("η «%1» θέλει ένα όρισμα").arg(t.text));
            return e;
        }
        if (isSymbol("["))
            fail(t.line, QStringLiteral("οι πίνακες δεν έχουν θέση σε διάγραμμα"));
        e->kind = Expr::Variable;
        e->text = spelling(t.text);
        // Inside a function its name is its result.
        if (m_inside && m_inside->function && t.key == folded(m_inside->name))
            e->text = QStringLiteral("RETURN");
        return e;
    }
    default:
        break;
    }
    fail(t.line, t.kind == Token::LineEnd ? QStringLiteral("η έκφραση είναι ελλιπής")
                                          : QStringLiteral("απρόσμενο «%1» στην έκφραση").arg(t.text));
}

// Every block of every chart is made here: it picks the shape from the action, fills in the
// parameters, joins all open ends to the block and makes it the new open end. The block sits at 0,
// 0 until importProgram lays the chart out.
QString Importer::block(const QString &action, const QString &p1, const QString &p2, const QString &p3)
{
    Block_Collection &blocks = m_docPtr->theBlockCollection;
    // Calculated expressions write several blocks per statement, so the limit is checked at each
    // one. The message gives the line of the last token read.
    if (blocks.Count() >= ChartLayout::kMaxBlocks)
        fail(m_tokens[m_pos ? m_pos - 1 : 0].line, QStringLiteral("το πρόγραμμα είναι πολύ μεγάλο για διάγραμμα"));
    QString kind = QStringLiteral("ACTION");
    if (action == QLatin1String("START"))
        kind = QStringLiteral("START");
    else if (action == QLatin1String("STOP"))
        kind = QStringLiteral("END");
    else if (action == QLatin1String("INPUT"))
        kind = QStringLiteral("INPUT");
    else if (action == QLatin1String("OUTPUT"))
        kind = QStringLiteral("OUTPUT");
    else if (action.startsWith(QLatin1String("IF_")))
        kind = QStringLiteral("JUNCTION");
    else if (action == QLatin1String("INTERSECTION"))
        kind = QStringLiteral("INTERSECTION");
    else if (action == QLatin1String("FUNCTION"))
        kind = QStringLiteral("FUNCTION");
    const BlockKind *k = BlockKindTable::find(kind);
    const QString tag = blocks.getFreeTagID();
    cBlock *b = blocks.AddShape(k->shape, tag, 0, 0);
    if (!b)
        fail(m_tokens[m_pos ? m_pos - 1 : 0].line, QStringLiteral("το πρόγραμμα είναι πολύ μεγάλο για διάγραμμα"));
    b->setShapeWidth(k->width);
    b->setShapeHeight(k->height);
    b->zAction = action;
    b->zParam1 = p1;
    b->zParam2 = p2;
    b->zParam3 = p3;
    b->setCaptionToAction();
    join(m_ends, tag);
    // After a decision the caller must set m_ends to one of its branches before the next block;
    // otherwise join skips the "?" and the new block gets no incoming line.
    m_ends = {End{tag, action.startsWith(QLatin1String("IF_")) ? QStringLiteral("?") : QString()}};
    return tag;
}

void Importer::join(const Ends &ends, const QString &tag)
{
    for (const End &e : ends) {
        if (e.caption == QLatin1String("?"))
            continue; // a decision's branches are joined by whoever made it
        m_docPtr->theLineCollection.AddLine(e.tag, tag, e.caption);
    }
}

// Counts on until a name is free: if the program itself uses βοηθ1, the first temporary is βοηθ2.
// Inside a subprogram it joins the locals, so that a nested call does not disturb it.
QString Importer::temporary()
{
    for (;;) {
        const QString t = QStringLiteral("βοηθ%1").arg(++m_temporaries);
        if (!m_names.contains(folded(t))) {
            m_names.insert(folded(t), t);
            if (m_inside)
                m_locals << t;
            return t;
        }
    }
}

bool Importer::isText(const Expr &e) const
{
    if (e.kind == Expr::Text)
        return true;
    if (e.kind == Expr::Variable)
        return m_texts.contains(folded(e.text));
    return false;
}

// Writes the blocks that calculate e and returns what the next block should read. Whole numbers,
// texts and variables need no block and come back as they are, so the result may differ from into,
// and callers have to compare.
QString Importer::operand(const Expr &e, const QString &into)
{
    const QString result = into.isEmpty() || into == QLatin1String("?") ? QString() : into;
    // Called once on each path, since every call without a given result makes another temporary.
    // Inner operands are worked out without into: in α <- β - α * 2 the product goes to a
    // temporary, and α is overwritten only by the last block.
    auto target = [&]() { return result.isEmpty() ? temporary() : result; };
    switch (e.kind) {
    case Expr::Number:
        // A number with a decimal point would read as a window object in a definition: it is
        // made by an addition instead.
        if (e.text.contains(QLatin1Char('.'))) {
            const QString t = target();
            block(QStringLiteral("ADD"), e.text, QStringLiteral("0"), t);
            return t;
        }
        return e.text;
    case Expr::Text:
        return QLatin1Char('"') + e.text + QLatin1Char('"');
    case Expr::Variable:
        return e.text;
    case Expr::Truth:
        break;
    case Expr::Unary:
        if (e.text == QLatin1String("+"))
            return operand(*e.args[0], into);
        if (e.text == QLatin1String("-")) {
            // A negative whole number stays a literal, so -5 needs no block. -2.5 does: the number
            // is made first and then subtracted from 0.
            if (e.args[0]->kind == Expr::Number && !e.args[0]->text.contains(QLatin1Char('.')))
                return QLatin1Char('-') + e.args[0]->text;
            const QString a = operand(*e.args[0]);
            const QString t = target();
            block(QStringLiteral("SUBTRACT"), QStringLiteral("0"), a, t);
            return t;
        }
        break;
    case Expr::Call: {
        if (e.text != QStringLiteral("Α_Μ") && e.text != QStringLiteral("Α_Τ") && e.text != QStringLiteral("Τ_Ρ")) {
            // A procedure has no result that an expression could use.
            if (!m_subprograms[folded(e.text)].function)
                fail(e.line, QStringLiteral("η διαδικασία «%1» καλείται με «ΚΑΛΕΣΕ»").arg(e.text));
            return call(e, target());
        }
        const QString a = operand(*e.args[0]);
        const QString t = target();
        if (e.text == QStringLiteral("Α_Μ")) {
            block(QStringLiteral("FUNCTION"), QStringLiteral("FIX"), a, t);
        } else if (e.text == QStringLiteral("Τ_Ρ")) {
            squareRoot(a, t);
        } else {
            // |a|: 0 - a below zero, a itself otherwise.
            const QString test = block(QStringLiteral("IF_LESS"), a, QStringLiteral("0"));
            // Both branches write the same variable and meet again in the INTERSECTION. For -4 the
            // first gives 0 - (-4) = 4; for 7 the second gives 7 + 0 = 7.
            m_ends = {End{test, QStringLiteral("Ναι")}};
            block(QStringLiteral("SUBTRACT"), QStringLiteral("0"), a, t);
            Ends after = m_ends;
            m_ends = {End{test, QStringLiteral("Όχι")}};
            block(QStringLiteral("ADD"), a, QStringLiteral("0"), t);
            after.insert(after.end(), m_ends.begin(), m_ends.end());
            m_ends = after;
            block(QStringLiteral("INTERSECTION"));
        }
        return t;
    }
    case Expr::Binary: {
        static const QHash<QString, QString> arithmetic = {
            {QStringLiteral("+"), QStringLiteral("ADD")},      {QStringLiteral("-"), QStringLiteral("SUBTRACT")},
            {QStringLiteral("*"), QStringLiteral("MULTIPLY")}, {QStringLiteral("/"), QStringLiteral("DIVIDE")},
            {QStringLiteral("DIV"), QStringLiteral("DIVIDE")}, {QStringLiteral("MOD"), QStringLiteral("DIVIDE")}};
        const auto op = arithmetic.constFind(e.text);
        // Comparisons, ΚΑΙ and Η are missing from the table on purpose of this test: they make
        // sense only in condition, which turns them into branches rather than values.
        if (op == arithmetic.constEnd())
            fail(e.line, QStringLiteral("μια σύγκριση ως τιμή δεν έχει θέση σε διάγραμμα· γράψτε την με «ΑΝ»"));
        if (isText(*e.args[0]) || isText(*e.args[1]))
            fail(e.line, QStringLiteral("αριθμητική πράξη με κείμενο"));
        const QString a = operand(*e.args[0]);
        const QString b = operand(*e.args[1]);
        const QString t = target();
        if (e.text == QLatin1String("DIV") || e.text == QLatin1String("MOD")) {
            // a DIV b: the quotient cut towards zero; a MOD b = a - b * (a DIV b).
            const QString q = e.text == QLatin1String("DIV") ? t : temporary();
            block(QStringLiteral("DIVIDE"), a, b, q);
            block(QStringLiteral("FUNCTION"), QStringLiteral("FIX"), q, q);
            if (e.text == QLatin1String("MOD")) {
                block(QStringLiteral("MULTIPLY"), b, q, q);
                block(QStringLiteral("SUBTRACT"), a, q, t);
            }
            return t;
        }
        block(*op, a, b, t);
        return t;
    }
    }
    fail(e.line, QStringLiteral("η έκφραση δεν έχει θέση σε διάγραμμα"));
}

// In the main program the name comes back unchanged. A function may change its parameters, which
// are its own copies, but a procedure may not: its caller would expect to see the change, and the
// chart hands nothing back that way.
QString Importer::writable(const QString &given, int line)
{
    QString variable = given;
    if (m_inside) {
        const QString key = folded(given);
        if (m_inside->function && key == folded(m_inside->name))
            variable = QStringLiteral("RETURN");
        if (!m_inside->function) {
            for (const QString &p : m_inside->parameters) {
                if (folded(p) == key)
                    fail(line, QStringLiteral("η διαδικασία «%1» αλλάζει την παράμετρό της «%2»· ένα διάγραμμα δεν επιστρέφει τιμή από παράμετρο")
                                   .arg(m_inside->name, p));
            }
        }
    }
    return variable;
}

void Importer::assign(const QString &given, const Expr &e)
{
    const QString variable = writable(given, e.line);
    if (e.kind == Expr::Binary || e.kind == Expr::Call || e.kind == Expr::Unary
        || (e.kind == Expr::Number && e.text.contains(QLatin1Char('.')))) {
        // The calculation writes straight into the variable where it can, and then no further
        // block is needed. χ <- α + β is one ADD, while χ <- -5 gets "-5" back and so needs the
        // DEFINITION.
        const QString v = operand(e, variable);
        if (v != variable)
            block(QStringLiteral("DEFINITION"), variable, v);
        return;
    }
    block(QStringLiteral("DEFINITION"), variable, operand(e));
}

void Importer::squareRoot(const QString &a, const QString &t)
{
    // Below zero the root stops the run, as ΓΛΩΣΣΑ does: by a division by zero.
    const QString negative = block(QStringLiteral("IF_LESS"), a, QStringLiteral("0"));
    m_ends = {End{negative, QStringLiteral("Ναι")}};
    // Its result is never read; the temporary is there only because the block needs somewhere to
    // write. The end is still kept in after, so this branch is connected like the others.
    block(QStringLiteral("DIVIDE"), QStringLiteral("1"), QStringLiteral("0"), temporary());
    Ends after = m_ends;
    m_ends = {End{negative, QStringLiteral("Όχι")}};
    const QString zero = block(QStringLiteral("IF_EQUAL"), a, QStringLiteral("0"));
    m_ends = {End{zero, QStringLiteral("Ναι")}};
    // Zero is answered at once and stays out of the loop, whose steps would only go on halving the
    // guess.
    block(QStringLiteral("ADD"), QStringLiteral("0"), QStringLiteral("0"), t);
    after.insert(after.end(), m_ends.begin(), m_ends.end());
    // Newton's steps from above, g <- (g + a / g) / 2, while they still make g smaller.
    m_ends = {End{zero, QStringLiteral("Όχι")}};
    const QString guess = temporary();
    const QString step = temporary();
    // a + 1 is above the root of every a that gets here, so the guesses come down towards it. For
    // a = 4 they run 5, 2.9, about 2.14, about 2.005 and on towards 2.
    block(QStringLiteral("ADD"), a, QStringLiteral("1"), guess);
    const QString loop = block(QStringLiteral("INTERSECTION"));
    block(QStringLiteral("DIVIDE"), a, guess, step);
    block(QStringLiteral("ADD"), step, guess, step);
    block(QStringLiteral("DIVIDE"), step, QStringLiteral("2"), step);
    // The loop ends as soon as a step no longer makes the guess smaller, so it needs no tolerance
    // and works for large and small values alike.
    const QString smaller = block(QStringLiteral("IF_LESS"), step, guess);
    m_ends = {End{smaller, QStringLiteral("Ναι")}};
    block(QStringLiteral("DEFINITION"), guess, step);
    join(m_ends, loop);
    m_ends = {End{smaller, QStringLiteral("Όχι")}};
    // t is written only once a is no longer needed, so α <- Τ_Ρ(α) may use the same variable for
    // both.
    block(QStringLiteral("DEFINITION"), t, guess);
    after.insert(after.end(), m_ends.begin(), m_ends.end());
    m_ends = after;
    block(QStringLiteral("INTERSECTION"));
}

// For places that take a variable and not a literal, such as the value of an OUTPUT. Even a plain
// number or text is put into a temporary here.
QString Importer::valueVariable(const Expr &e)
{
    if (e.kind == Expr::Variable)
        return e.text;
    const QString t = temporary();
    assign(t, e);
    return t;
}

// Turns a condition into decisions and hands back the open ends for each outcome. On return m_ends
// still points at the last decision, so the caller must set it to yes or no before writing
// anything else.
void Importer::condition(const Expr &e, Ends *yes, Ends *no)
{
    if (e.kind == Expr::Unary && e.text == QStringLiteral("ΟΧΙ")) {
        // Needs no block: the two outcomes simply change places.
        condition(*e.args[0], no, yes);
        return;
    }
    if (e.kind == Expr::Binary && (e.text == QStringLiteral("ΚΑΙ") || e.text == QStringLiteral("Η"))) {
        Ends y1, n1;
        condition(*e.args[0], &y1, &n1);
        const bool both = e.text == QStringLiteral("ΚΑΙ");
        // The second part is reached only when the first has not settled the matter: after a "yes"
        // for ΚΑΙ, after a "no" for Η. Blocks that calculate the second part's operands are
        // skipped along with it.
        m_ends = both ? y1 : n1;
        Ends y2, n2;
        condition(*e.args[1], &y2, &n2);
        *yes = both ? y2 : y1;
        *no = both ? n1 : n2;
        // For ΚΑΙ either part can fail, so both "no" ends count and only the second "yes" does. Η
        // is the mirror image, with two "yes" ends and the second "no".
        if (both)
            no->insert(no->end(), n2.begin(), n2.end());
        else
            yes->insert(yes->end(), y2.begin(), y2.end());
        return;
    }
    static const QHash<QString, QString> tests = {
        {QStringLiteral("="), QStringLiteral("IF_EQUAL")},          {QStringLiteral("<>"), QStringLiteral("IF_DIFFERENT")},
        {QStringLiteral("<"), QStringLiteral("IF_LESS")},           {QStringLiteral(">"), QStringLiteral("IF_GREATER")},
        {QStringLiteral("<="), QStringLiteral("IF_LESS_EQUAL")},    {QStringLiteral(">="), QStringLiteral("IF_GREATER_EQUAL")}};
    const auto test = e.kind == Expr::Binary ? tests.constFind(e.text) : tests.constEnd();
    // A bare variable or number is refused too: a condition has to come down to comparisons.
    if (test == tests.constEnd())
        fail(e.line, QStringLiteral("περίμενα συνθήκη (μια σύγκριση)"));
    QString a = operand(*e.args[0]);
    QString b = operand(*e.args[1]);
    if (isText(*e.args[0]) || isText(*e.args[1])) {
        // Texts are compared by COMP, whose -1, 0 or 1 is then compared with 0.
        const QString order = temporary();
        // α < 'μ' becomes a COMP of the two into a temporary, followed by IF_LESS of that
        // temporary and 0.
        block(QStringLiteral("COMP"), a, b, order);
        a = order;
        b = QStringLiteral("0");
    }
    const QString tag = block(*test, a, b);
    *yes = {End{tag, QStringLiteral("Ναι")}};
    *no = {End{tag, QStringLiteral("Όχι")}};
}

} // namespace

bool GlossaImporter::importProgram(const QString &program, const TextMeasurer *measurer, std::vector<Chart> *charts,
                                   QString *error)
{
    // Cleared first and filled only after the whole program has been read, so a failed import
    // leaves it empty. The error pointer may be null.
    charts->clear();
    if (program.size() > kMaxText) {
        if (error)
            *error = QStringLiteral("Το πρόγραμμα είναι πολύ μεγάλο για εισαγωγή.");
        return false;
    }
    QString text = program;
    // The pair goes first; replacing the single carriage return before it would turn each Windows
    // line end into two lines and spoil the line numbers in messages.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A leading byte order mark is no letter and no symbol, so the tokenizer would refuse it as an
    // unknown character.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    try {
        // The constructor stands inside the try as well, because it already splits the text and
        // checks the headings, and both can fail.
        Importer importer(text, measurer);
        importer.run();
        *charts = std::move(importer.charts);
    } catch (const Fault &f) {
        if (error)
            *error = f.message;
        return false;
    }
    for (Chart &c : *charts) {
        std::vector<ChartLayout::Placement> placements;
        // If no layout can be computed the blocks stay where they were made, and the import still
        // succeeds. The lines are updated last because they depend on the blocks' final places.
        if (ChartLayout::compute(c.doc->chart(), QStringList(), &placements)) {
            for (const ChartLayout::Placement &p : placements) {
                if (cBlock *b = c.doc->theBlockCollection.item(p.tag))
                    b->moveTo(p.left, p.top);
            }
        }
        c.doc->theLineCollection.updateAllLines();
    }
    return true;
}

bool GlossaImporter::importToFile(const QString &programPath, const QString &outPath, const TextMeasurer *measurer,
                                  QStringList *written, QString *error)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Emptied at the start, so after a failure the list holds only what this call wrote.
    if (written)
        written->clear();
    if (PathUtil::sameFile(programPath, outPath))
        return failed(QStringLiteral("Το %1 είναι το ίδιο το πρόγραμμα· δε γράφτηκε τίποτα.").arg(outPath));
    QFile file(programPath);
    if (!QFileInfo(programPath).isFile() || !file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("Δεν είναι δυνατή η ανάγνωση του %1.").arg(programPath));
    // Four bytes a character at most: anything longer is refused by the reader anyway.
    const QByteArray bytes = file.read(qint64(kMaxText) * 4 + 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString program = utf8.decode(bytes);
    // Asked only after the result has been stored in a QString, because that conversion is what
    // runs the decoder.
    if (utf8.hasError())
        return failed(QStringLiteral("Το πρόγραμμα δεν είναι κείμενο UTF-8."));
    std::vector<Chart> charts;
    QString why;
    if (!importProgram(program, measurer, &charts, &why))
        return failed(why);
    // The main program into outPath, each subprogram beside it under its own name, where a call
    // block finds it.
    QStringList targets{outPath};
    const QDir folder = QFileInfo(outPath).dir();
    // All target names are settled and checked before the first write, so a clash leaves every
    // file untouched. targets runs parallel to charts, with the main program at index 0.
    for (size_t i = 1; i < charts.size(); ++i) {
        const QString target = folder.filePath(charts[i].name + QStringLiteral(".brv"));
        if (PathUtil::sameFile(target, programPath) || PathUtil::sameFile(target, outPath)
            || QFileInfo(target).absoluteFilePath() == QFileInfo(outPath).absoluteFilePath())
            return failed(QStringLiteral("Το %1 θα έγραφε πάνω σε άλλο αρχείο· δε γράφτηκε τίποτα.").arg(target));
        targets << target;
    }
    for (size_t i = 0; i < charts.size(); ++i) {
        const bool ok = ProjectFile::writeChart(*charts[i].doc, targets.at(int(i)), &why);
        // The measurer is taken back from each document right after its write, before the result
        // is looked at, so this happens on failure too.
        charts[i].doc->setMeasurer(nullptr);
        if (!ok)
            return failed(QStringLiteral("Δεν είναι δυνατή η εγγραφή του %1: %2").arg(targets.at(int(i)), why));
        // Added one by one: if the third write fails, the caller still learns that the first two
        // files exist.
        if (written)
            *written << targets.at(int(i));
    }
    return true;
}

} // namespace brenvo
