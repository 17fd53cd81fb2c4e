// The chunked work on long texts gives the very texts and numbers of the plain way, whatever
// falls on a chunk's edge (surrogate pairs, letters that fold), and stops at the poll the host
// refuses; short texts never ask the host.
#include "engine/builtins.h"
#include "engine/enginehost.h"
#include "engine/numbertext.h"
#include "engine/textwork.h"
#include "engine/variablestore.h"

#include <QtTest>

#include <memory>
#include <thread>

using namespace brenvo;

namespace {

// Interrupts from the given poll on (0: never); counts the polls.
class PollingHost : public EngineHost
{
public:
    // stopAt counts polls from one. The counter is raised before it is compared, so it is at least
    // 1 at the first comparison and 0 can never match.
    explicit PollingHost(int stopAt)
        : m_stopAt(stopAt)
    {
    }
    // True at exactly the poll numbered stopAt and false again after it. Work that asked once more
    // would be told to go on, so a count that stays at stopAt shows that the work itself remembers
    // the interruption.
    bool stepInterrupted() override { return ++polls == m_stopAt; }
    int polls = 0;

private:
    int m_stopAt;
};

// A text of `size` characters of the pattern repeated.
QString repeated(const QString &pattern, qsizetype size)
{
    // Whole patterns are appended until the size is reached, then the surplus is cut: size 8 with
    // a pattern of 3 grows to 9 and is cut to 8. The size counts UTF-16 units, so the cut may fall
    // inside a surrogate pair. The pattern must not be empty, or the loop would not end.
    QString s;
    while (s.size() < size)
        s += pattern;
    s.truncate(size);
    return s;
}

// The default locale set for the scope's life.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(m_before); }

private:
    // Initialised before the constructor's body runs, so it holds the default as it was before
    // setDefault replaces it. The default is process-wide, hence the destructor puts it back even
    // when a failed check returns early from the test.
    QLocale m_before; // the default before
};

// The sign of Qt's comparison of the whole texts.
int qtSign(const QString &x, const QString &y)
{
    // Only the sign of Qt's result has a meaning, so it is brought to -1, 0 or 1 to be compared
    // for equality with the answers of TextWork.
    const int qt = QString::localeAwareCompare(x, y);
    return qt < 0 ? -1 : (qt > 0 ? 1 : 0);
}

} // namespace

// Qt Test runs each _data slot first and then the slot of the same name once for each row, which
// QFETCH reads by column name. A failed QVERIFY or QCOMPARE returns from the function it stands
// in, so it ends that row only.
class tst_TextWork : public QObject
{
    Q_OBJECT
private slots:
    void sameAsThePlainWay_data();
    void sameAsThePlainWay();
    void comparedAsQtDoes_data();
    void comparedAsQtDoes();
    void randomTextsComparedAsQtDoes_data();
    void randomTextsComparedAsQtDoes();
    void earlyDifferencesReachThePoll_data();
    void earlyDifferencesReachThePoll();
    void numbersSameAsThePlainWay_data();
    void numbersSameAsThePlainWay();
    void stopsWhenTheHostSaysSo();
    void longNamesStopWhenTheHostSaysSo();
};

void tst_TextWork::sameAsThePlainWay_data()
{
    QTest::addColumn<QString>("text");
    const qsizetype chunk = TextWork::kChunk;
    // U+10400 folds to U+10428, both pairs of surrogates; Σ, ς and ß fold as letters do.
    const QString pair = QString::fromUcs4(U"\U00010400");
    QTest::newRow("short") << QStringLiteral("ΆλΦα ΣΊΣ");
    QTest::newRow("one chunk") << repeated(QStringLiteral("ΑβΓ"), chunk);
    // The pair's first half is at index chunk - 1 and its second half at index chunk, so a cut
    // after kChunk units would part them and neither half would fold alone.
    QTest::newRow("pair on the edge") << repeated(QStringLiteral("x"), chunk - 1) + pair + repeated(QStringLiteral("ΣςßA"), chunk);
    QTest::newRow("pairs throughout") << repeated(pair + QStringLiteral("Ωa"), 3 * chunk + 7);
    QTest::newRow("quoted") << QLatin1Char('"') + repeated(pair + QStringLiteral("Σ"), 2 * chunk) + QLatin1Char('"');
    // An opening quote without a closing one, to go with the row above, where both are there.
    QTest::newRow("lone quote begins") << QLatin1Char('"') + repeated(QStringLiteral("ab"), 2 * chunk);
}

void tst_TextWork::sameAsThePlainWay()
{
    QFETCH(QString, text);
    PollingHost host(0);
    TextWork work(host);
    QString out;
    QVERIFY(work.caseFold(text, out));
    QCOMPARE(out, text.toCaseFolded());
    QVERIFY(work.unquote(text, out));
    // The expected value comes from the plain function on the same text, here and below, so this
    // test holds no rules of its own about quotes, keys or paths.
    QCOMPARE(out, Builtins::unquote(text));
    QVERIFY(VariableStore::foldKey(text, out, &work));
    QCOMPARE(out, VariableStore::foldKey(text));
    // Checked here because the count so far comes from the fold, the unquoting and the key alone.
    // A text of exactly kChunk units must not poll yet; one unit more must.
    QCOMPARE(host.polls > 0, text.size() > TextWork::kChunk);
    QVERIFY(work.join(text, text.left(TextWork::kChunk + 3), out));
    QCOMPARE(out, text + text.left(TextWork::kChunk + 3));
    // Both kinds of separator, before and after the long text: the file name is the whole text, a
    // short end after it, or whatever the plain way gives when the path ends in a separator.
    for (const QString &path : {text, text + QStringLiteral("/x"), QStringLiteral("a\\") + text, QStringLiteral("/") + text + QStringLiteral("\\b/")}) {
        QVERIFY(work.extractFileName(path, out));
        QCOMPARE(out, Builtins::extractFileName(path));
    }
    // An empty first part adds nothing, and the fourth argument must leave no trace in the joined
    // text.
    QVERIFY(work.join(QString(), text, out, 3 * text.size()));
    QCOMPARE(out, text);
    QVERIFY(!work.interrupted());
}

void tst_TextWork::comparedAsQtDoes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Long enough to pass two edges and end a little after the second, so that the last piece is a
    // short one.
    const qsizetype n = 2 * TextWork::kChunk + 5;
    const QString as = repeated(QStringLiteral("a"), n);
    const QString greek = repeated(QStringLiteral("αβγδ"), n);
    const QString pair = QString::fromUcs4(U"\U00010400");
    const qsizetype chunk = TextWork::kChunk;
    // After a first letter that differs, what follows lies across the first pieces' edge.
    const QString edge = repeated(QStringLiteral("x"), chunk - 2);
    const QString kana = repeated(QStringLiteral("カキあ"), n);
    // Canadian French weighs accents from the end of the text backwards, so an early accent can't
    // settle the order there. C is the locale for which no collation is prepared.
    for (const QString locale : {"el_GR", "en_US", "C", "sk_SK", "fr_CA", "ja_JP"}) {
        auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(locale + QStringLiteral(": ") + what)); };
        // This constructor copies the characters, so the two equal texts don't share one buffer
        // and can't be found equal by their address.
        row("equal") << locale << greek << QString(greek.constData(), greek.size());
        row("accent first, letters equal") << locale << QStringLiteral("á") + as << QStringLiteral("a") + as;
        row("differ at the end") << locale << as + QStringLiteral("b") << as + QStringLiteral("a");
        row("case throughout") << locale << greek.toUpper() << greek;
        row("prefix") << locale << greek << greek + QStringLiteral("α");
        row("composed and decomposed") << locale << repeated(QStringLiteral("ά"), n) << repeated(QStringLiteral("α\u0301"), n);
        row("long and short") << locale << QStringLiteral("b") << as;
        row("surrogates") << locale << repeated(pair + QStringLiteral("x"), n) << repeated(pair + QStringLiteral("y"), n);
        // Differences at the start that only the end's weights or lower levels settle.
        row("accents first, letter last") << locale << QStringLiteral("ά") + greek + QStringLiteral("β") << QStringLiteral("α") + greek + QStringLiteral("α");
        row("accents first, scripts last") << locale << QStringLiteral("ά") + greek + QStringLiteral("a") << QStringLiteral("α") + greek + QStringLiteral("β");
        row("accents first, accented letters last") << locale << QStringLiteral("ά") + greek + QStringLiteral("ά") << QStringLiteral("α") + greek + QStringLiteral("έ");
        row("accents first, accented scripts last") << locale << QStringLiteral("ά") + greek + QStringLiteral("á") << QStringLiteral("α") + greek + QStringLiteral("ή\u0301");
        row("accents first, expansion last") << locale << QStringLiteral("á") + as + QStringLiteral("æ") << QStringLiteral("a") + as + QStringLiteral("aβ");
        row("final sigma first") << locale << QStringLiteral("ς") + greek << QStringLiteral("σ") + greek;
        row("sigmas throughout") << locale << repeated(QStringLiteral("άσς Σ"), n) << repeated(QStringLiteral("ασσ σ"), n);
        row("long equal beginning") << locale << greek + QStringLiteral("ά") + greek << greek + QStringLiteral("α") + greek;
        // Marks, pairs and contractions (Slovak ch) where the pieces meet.
        row("marks reordered on the edges") << locale << repeated(QStringLiteral("a\u0301\u0316"), n) << repeated(QStringLiteral("a\u0316\u0301"), n) + QStringLiteral("A");
        row("marks on the edge") << locale << QStringLiteral("A") + edge + QStringLiteral("e\u0301\u0316") + as << QStringLiteral("a") + edge + QStringLiteral("e\u0316\u0301") + as;
        row("mark after the edge") << locale << QStringLiteral("A") + edge + QStringLiteral("ee\u0301") + as << QStringLiteral("a") + edge + QStringLiteral("eé") + as;
        // One letter followed by more than two chunks of marks: there is no new letter at which
        // the text could be divided near either edge.
        row("long run of marks") << locale << QStringLiteral("A") + repeated(QStringLiteral("\u0301"), n) << QStringLiteral("a") + repeated(QStringLiteral("\u0301"), n);
        row("pair on the edge, case first") << locale << QStringLiteral("X") + edge + pair + as << QStringLiteral("x") + edge + pair + as;
        row("contraction on the edge") << locale << QStringLiteral("C") + edge + QStringLiteral("chh") + as << QStringLiteral("c") + edge + QStringLiteral("hch") + as;
        // Japanese: the length mark weighs as the vowel before it.
        row("length mark last") << locale << QStringLiteral("ア") + kana + QStringLiteral("カー") << QStringLiteral("あ") + kana + QStringLiteral("カイ");
        row("length mark after ki, a") << locale << QStringLiteral("ア") + kana + QStringLiteral("キー") << QStringLiteral("あ") + kana + QStringLiteral("キア");
        row("length mark after ki, u") << locale << QStringLiteral("ア") + kana + QStringLiteral("キー") << QStringLiteral("あ") + kana + QStringLiteral("キウ");
        // The ki is the last unit of the first chunk and the length mark the first of the second,
        // so the mark's weight depends on a letter on the other side of the edge.
        row("length mark on the edge") << locale << QStringLiteral("ア") + edge + QStringLiteral("キー") + as << QStringLiteral("あ") + edge + QStringLiteral("キア") + as;
        row("length mark against its vowel") << locale << QStringLiteral("ア") + kana + QStringLiteral("カー") << QStringLiteral("あ") + kana + QStringLiteral("カア");
        row("contractions throughout") << locale << repeated(QStringLiteral("chi"), n) << repeated(QStringLiteral("hci"), n);
    }
}

void tst_TextWork::comparedAsQtDoes()
{
    QFETCH(QString, locale);
    QFETCH(QString, a);
    QFETCH(QString, b);
    // Must come before the collation is prepared and before Qt is asked: neither call is given a
    // locale, and both are expected to follow the default.
    const DefaultLocale scope(locale);
    PollingHost host(0);
    TextWork work(host);
    // The collation made beforehand is shared by works in other threads, which then have
    // nothing to make at their first long comparison.
    const std::shared_ptr<const TextWork::Collation> prepared = TextWork::prepareCollation();
    // The pointer is null for C and only for C. A work in that locale counts as ready from the
    // start, and must still do so after it is handed the null pointer below.
    QCOMPARE(!prepared, locale == QLatin1String("C"));
    TextWork sharing(host);
    QCOMPARE(sharing.collationReady(), locale == QLatin1String("C"));
    sharing.shareCollation(prepared);
    QVERIFY(sharing.collationReady());
    // Each pair is compared both ways round, so a rule that favours the first text shows up as a
    // wrong sign.
    for (const auto &[x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        const int expected = qtSign(x, y);
        // 7 is no possible sign, so a value still at 7 tells that no answer was written.
        int c = 7;
        QVERIFY(work.localeAwareCompare(x, y, &c));
        QCOMPARE(c, expected);
        int shared = 7;
        bool answered = false;
        // The bindings x and y are captured by name with initialisers, since C++17 doesn't let a
        // lambda capture structured bindings directly. The thread is joined before its results are
        // read, so the host's plain counter is never used by two threads at once.
        std::thread other([&, &x = x, &y = y] { answered = sharing.localeAwareCompare(x, y, &shared); });
        other.join();
        QVERIFY(answered);
        QCOMPARE(shared, expected);
        // Stopped at its first poll, it gives no answer, or the right one when it needed none.
        PollingHost stopping(1);
        TextWork stopped(stopping);
        c = 7;
        // Either outcome is right here: short texts may be settled without a poll. What must not
        // happen is a wrong sign, or a refusal that has written to c.
        if (stopped.localeAwareCompare(x, y, &c))
            QCOMPARE(c, expected);
        else
            QCOMPARE(c, 7);
    }
}

void tst_TextWork::randomTextsComparedAsQtDoes_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"el_GR", "en_US", "sk_SK"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void tst_TextWork::randomTextsComparedAsQtDoes()
{
    QFETCH(QString, locale);
    const DefaultLocale scope(locale);
    // Letters in forms that differ in accents, case or spelling only: two texts of the same
    // letters in forms picked apart differ below the first level, wherever that falls.
    const QString pair = QString::fromUcs4(U"\U00010400");
    const QString pairLower = QString::fromUcs4(U"\U00010428");
    // The forms differ in length, one unit against two or three, so the same letter drifts to
    // different indexes in the two texts. Since c and h are also letters of their own, a c
    // followed by an h can make the Slovak contraction across two picks.
    const std::vector<QStringList> letters = {
        {QStringLiteral("α"), QStringLiteral("ά"), QStringLiteral("Α"), QStringLiteral("Ά"), QStringLiteral("α\u0301")},
        {QStringLiteral("σ"), QStringLiteral("ς"), QStringLiteral("Σ")},
        {QStringLiteral("ε"), QStringLiteral("έ"), QStringLiteral("ε\u0301\u0316"), QStringLiteral("ε\u0316\u0301")},
        {QStringLiteral("e"), QStringLiteral("é"), QStringLiteral("E"), QStringLiteral("e\u0301\u0316")},
        {QStringLiteral("ch"), QStringLiteral("Ch"), QStringLiteral("cH")},
        {QStringLiteral("c"), QStringLiteral("C")},
        {QStringLiteral("h"), QStringLiteral("H")},
        {QStringLiteral("æ"), QStringLiteral("Æ")},
        {pair, pairLower},
        {QStringLiteral("x"), QStringLiteral("X")},
        {QStringLiteral(" "), QStringLiteral("\u00a0")},
    };
    // The seed is fixed, so each run and each locale gets the same texts and a failure can be
    // repeated.
    QRandomGenerator random(29);
    for (int round = 0; round < 12; ++round) {
        QString a;
        QString b;
        // From one chunk to just under three, as bounded() leaves out its upper limit.
        const qsizetype size = TextWork::kChunk + qsizetype(random.bounded(2 * TextWork::kChunk));
        // Most letters in the same form; now and then another form, rarely another letter.
        const int formChance = 1 + int(random.bounded(20000));
        while (a.size() < size) {
            const QStringList &forms = letters[random.bounded(int(letters.size()))];
            const QString form = forms[random.bounded(int(forms.size()))];
            a += form;
            if (random.bounded(formChance) == 0)
                b += forms[random.bounded(int(forms.size()))];
            else if (random.bounded(40 * formChance) == 0)
                b += letters[random.bounded(int(letters.size()))].front();
            else
                b += form;
        }
        PollingHost host(0);
        TextWork work(host);
        for (const auto &[x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            int c = 7;
            QVERIFY(work.localeAwareCompare(x, y, &c));
            QCOMPARE(c, qtSign(x, y));
        }
    }
}

void tst_TextWork::earlyDifferencesReachThePoll_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Texts that differ at once but that only their ends or their lower levels tell apart: the
    // whole of both is read, and must be read between polls.
    const qsizetype n = 8 * TextWork::kChunk;
    const QString greek = repeated(QStringLiteral("αβγδ"), n);
    const QString as = repeated(QStringLiteral("a"), n);
    for (const QString locale : {"el_GR", "en_US", "fr_CA"}) {
        auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(locale + QStringLiteral(": ") + what)); };
        row("accent first") << locale << QStringLiteral("ά") + greek << QStringLiteral("α") + greek;
        row("case first") << locale << QStringLiteral("A") + as << QStringLiteral("a") + as;
        row("final sigma first") << locale << QStringLiteral("ς") + greek << QStringLiteral("σ") + greek;
        // The accent alone would put the first text after the second, but the last letters, a
        // against b, put it before: stopping at the first difference would give the wrong sign.
        row("accent first, letter last") << locale << QStringLiteral("á") + as + QStringLiteral("a") << QStringLiteral("a") + as + QStringLiteral("b");
        row("case throughout") << locale << greek.toUpper() << greek;
        row("accent first, scripts last") << locale << QStringLiteral("ά") + greek + QStringLiteral("ά") << QStringLiteral("α") + greek + QStringLiteral("á");
    }
}

void tst_TextWork::earlyDifferencesReachThePoll()
{
    QFETCH(QString, locale);
    QFETCH(QString, a);
    QFETCH(QString, b);
    const DefaultLocale scope(locale);
    PollingHost host(0);
    TextWork work(host);
    int c = 7;
    QVERIFY(work.localeAwareCompare(a, b, &c));
    QCOMPARE(c, qtSign(a, b));
    // At least a poll for every chunk of the texts read.
    const int polls = host.polls;
    // The texts are 8 chunks long, some with a letter or two more, so at least 7 polls are asked
    // for. That also keeps polls / 2 above zero, which would mean never stopping below.
    QVERIFY2(polls >= a.size() / TextWork::kChunk - 1, qPrintable(QString::number(polls)));
    // Stopped at any of those polls, it stops there, asks no more and gives no answer.
    for (int stopAt : {1, 2, polls / 2, polls}) {
        PollingHost stopping(stopAt);
        TextWork stopped(stopping);
        c = 7;
        QVERIFY(!stopped.localeAwareCompare(a, b, &c));
        QCOMPARE(c, 7);
        QCOMPARE(stopping.polls, stopAt);
        QVERIFY(stopped.interrupted());
    }
}

void tst_TextWork::numbersSameAsThePlainWay_data()
{
    QTest::addColumn<QString>("text");
    const qsizetype chunk = TextWork::kChunk;
    const QString blanks = repeated(QStringLiteral(" "), 2 * chunk);
    const QString zeros = repeated(QStringLiteral("0"), 2 * chunk);
    QTest::newRow("zeros") << zeros + QStringLiteral("41,5");
    QTest::newRow("blanks around") << blanks + QStringLiteral("-7") + blanks;
    QTest::newRow("lenient blanks inside") << repeated(QStringLiteral("1 \t\n"), 3 * chunk);
    // The zeros stand between the E and the only digit that counts, so the exponent's digits run
    // over the edges.
    QTest::newRow("long exponent") << QStringLiteral("1E") + zeros + QStringLiteral("2");
    QTest::newRow("hexadecimal") << QStringLiteral("&H") + repeated(QStringLiteral(" "), 2 * chunk) + QStringLiteral("FF");
    QTest::newRow("huge") << repeated(QStringLiteral("9"), 2 * chunk);
    // Nothing before the last character tells that this is no number, so the refusal, too, must
    // come from reading to the end.
    QTest::newRow("not a number at the end") << zeros + QStringLiteral("x");
}

void tst_TextWork::numbersSameAsThePlainWay()
{
    QFETCH(QString, text);
    PollingHost host(0);
    TextWork work(host);
    QCOMPARE(NumberText::readLenient(text, &work), NumberText::readLenient(text));
    // Both start from the same value, so the comparison after the two calls also holds for a text
    // that is refused without a result being written.
    double chunked = 0;
    double plain = 0;
    QCOMPARE(NumberText::readStrict(text, QLatin1Char(','), chunked, &work), NumberText::readStrict(text, QLatin1Char(','), plain));
    QCOMPARE(chunked, plain);
    QVERIFY(!work.interrupted());
    // Each row is at least two chunks long, so a reading without a single poll would mean that the
    // work passed in was not used.
    QVERIFY(host.polls > 0);
}

void tst_TextWork::stopsWhenTheHostSaysSo()
{
    const QString text = repeated(QStringLiteral("0"), 8 * TextWork::kChunk) + QStringLiteral("5");
    for (int stopAt : {1, 3}) {
        PollingHost host(stopAt);
        TextWork work(host);
        // The output is written only on success: after each refusal below, the caller's text must
        // be as it was.
        QString out = QStringLiteral("kept");
        QVERIFY(!work.caseFold(text, out));
        QCOMPARE(out, QStringLiteral("kept"));
        QCOMPARE(host.polls, stopAt);
        // Once interrupted, the step stays so without asking again, until cleared.
        QVERIFY(!work.join(text, text, out));
        QVERIFY(!work.unquote(QLatin1Char('"') + text + QLatin1Char('"'), out));
        // The number returned is of no use after an interruption. The call is here for the poll
        // count checked below, which it must not raise.
        NumberText::readLenient(text, &work);
        int c = 7;
        QVERIFY(!work.localeAwareCompare(text, text + QStringLiteral("1"), &c));
        QCOMPARE(c, 7);
        QCOMPARE(host.polls, stopAt);
        QCOMPARE(out, QStringLiteral("kept"));
        work.clear();
        QVERIFY(!work.interrupted());
        QVERIFY(work.join(QStringLiteral("a"), QStringLiteral("b"), out));
        QCOMPARE(out, QStringLiteral("ab"));
    }
}

void tst_TextWork::longNamesStopWhenTheHostSaysSo()
{
    // A name as long as a chart file can hold: its lookup, when interrupted, fails without an
    // error and creates nothing; a short name never asks.
    const QString name = repeated(QStringLiteral("ΑβΓ\U0001D400"), 4 << 20);
    for (int stopAt : {1, 40}) {
        PollingHost host(stopAt);
        TextWork work(host);
        VariableStore store;
        QVERIFY(store.setVar(QStringLiteral("Α"), QStringLiteral("1"), nullptr, &work));
        QCOMPARE(host.polls, 0);
        RunError error;
        // The failure is told by the row value alone. The error stays unset, so a caller has to
        // look at work.interrupted() to tell an interruption from an error.
        QCOMPARE(store.findVarRow(name, &error, &work), VariableStore::kLookupFailed);
        QVERIFY(!error.isSet());
        QCOMPARE(host.polls, stopAt);
        QVERIFY(work.interrupted());
        // Once interrupted, nothing is looked up or created, short names too, until cleared.
        QVERIFY(!store.setVar(name, QStringLiteral("2"), &error, &work));
        // This name folds to the key of the variable made above, so a lookup that went on would
        // overwrite its value "1" with "2".
        QVERIFY(!store.setVar(QStringLiteral("α"), QStringLiteral("2"), &error, &work));
        store.addVar(name, QStringLiteral("2"), &work);
        // The interrupted lookup gives back the name it was asked for and not the value "1",
        // although the variable is there.
        QCOMPARE(store.ifVarGetValue(QStringLiteral("α"), &error, &work), QStringLiteral("α"));
        QCOMPARE(store.count(), 1);
        QCOMPARE(store.value(1), QStringLiteral("1"));
        QCOMPARE(host.polls, stopAt);
        QVERIFY(!error.isSet());
        work.clear();
    }
    PollingHost host(0);
    TextWork work(host);
    VariableStore store;
    QVERIFY(store.setVar(name, QStringLiteral("2"), nullptr, &work));
    QVERIFY(host.polls > 0);
    // The variable is found by its folded key, with the chunked work and, below, the plain way, so
    // both must make the same key from a name that ends in half a pair.
    QCOMPARE(store.findVarRow(name.toCaseFolded(), nullptr, &work), 1);
    QCOMPARE(store.findVarRow(name), 1);
}

// Makes a main() with a QCoreApplication and no GUI. The moc file is included below it because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TextWork)
#include "tst_textwork.moc"
