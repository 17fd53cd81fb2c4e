// Window-object command references and messages.
#include "windows/objectcommand.h"

namespace brenvo {

namespace {
// Splits the two sides of an object command and builds the texts shown when one fails. parse and
// the dot tests work on plain strings alone and look up no object, so whether a name or property
// exists is for the caller to find out. The messages are put together from the target and value as
// passed in, with CR LF between their lines.
const QString kCrLf = QStringLiteral("\r\n");

// First line shared by the read failures and two of the write failures; it ends its own line, so
// callers append directly.
QString cannot(const QString &target, const QString &value)
{
    return QStringLiteral("Δεν είναι δυνατή: ") + target + QStringLiteral(" = ") + value + kCrLf;
}
} // namespace

ObjectCommand::Reference ObjectCommand::parse(const QString &reference)
{
    // Only the first dot splits: "Box.a.b" gives name "Box" and property "A.B". The name keeps its
    // case. Without a dot the whole text is the name and the property is empty.
    const int dot = int(reference.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return {reference, QString()};
    return {reference.left(dot), reference.mid(dot + 1).toUpper()};
}

bool ObjectCommand::isPropertyToProperty(const QString &target, const QString &value)
{
    // The quote test lets a text such as "a.b" in quotes be assigned although it contains a dot.
    return target.contains(QLatin1Char('.')) && value.contains(QLatin1Char('.'))
           && !value.startsWith(QLatin1Char('"'));
}

QString ObjectCommand::expandLineBreaks(const QString &text)
{
    QString out = text;
    // The pattern is two characters, a backslash and an n, not a line feed; "a\Nb" becomes a, CR,
    // LF, b.
    out.replace(QLatin1String("\\n"), kCrLf, Qt::CaseInsensitive);
    return out;
}

QString ObjectCommand::notSupportedMessage()
{
    return QStringLiteral("Δεν υποστηρίζεται αυτή η ενέργεια!");
}

QString ObjectCommand::readWindowPropertyMessage(const QString &target, const QString &value)
{
    return cannot(target, value) + QStringLiteral("Η ιδιότητα αυτού του παραθύρου") + kCrLf
           + QStringLiteral("δεν είναι διαθέσιμη για ανάγνωση!");
}

QString ObjectCommand::readNoObjectMessage(const QString &target, const QString &value, const QString &name)
{
    return cannot(target, value) + QStringLiteral("Η ιδιότητα με όνομα: ") + name + kCrLf
           + QStringLiteral("δεν υπάρχει στο τρέχων παράθυρο.");
}

QString ObjectCommand::readPropertyMessage(const QString &target, const QString &value)
{
    return cannot(target, value) + QStringLiteral("Η ιδιότητα δεν είναι διαθέσιμη για ανάγνωση!");
}

QString ObjectCommand::writeWindowPropertyMessage(const QString &target, const QString &stripped)
{
    return cannot(target, stripped) + QStringLiteral("Η ιδιότητα αυτού του παραθύρου") + kCrLf
           + QStringLiteral("διαθέσιμη για ανάγνωση!");
}

QString ObjectCommand::writeNoObjectMessage(const QString &target, const QString &stripped, const QString &name)
{
    return cannot(target, stripped) + QStringLiteral("Αντικείμενο με όνομα: ") + name + kCrLf
           + QStringLiteral("δεν υπάρχει στο συγκεκριμένο παράθυρο.");
}

QString ObjectCommand::writePropertyMessage(const QString &target, const QString &stripped)
{
    return QStringLiteral("Αδύνατη η ενέργεια: ") + target + QStringLiteral(" = ") + stripped + kCrLf
           + QStringLiteral("Δεν υπάρχει η συγκεκριμένη ιδιότητα!");
}

QString ObjectCommand::generalFailureMessage(const QString &target, const QString &stripped, const QString &description)
{
    return QStringLiteral("Πρόβλημα στον καθορισμό του αντικειμένου: ") + kCrLf + target + QStringLiteral(" = ")
           + stripped + kCrLf + description;
}

} // namespace brenvo
