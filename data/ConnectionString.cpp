#include "ConnectionString.h"

#include "AppError.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace {

QString keyOf(const QString& entry)
{
    return entry.left(entry.indexOf(QLatin1Char('='))).trimmed();
}

bool isKey(const QString& key, const char* name)
{
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The entries of an ODBC text: parted by ';', except within a value in braces, which may hold one.
QStringList odbcEntries(const QString& text)
{
    QStringList entries;
    QString entry;
    bool braced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (braced) {
            entry += c;
            if (c == u'}') {
                if (i + 1 < text.size() && text.at(i + 1) == u'}')
                    entry += text.at(++i);
                else
                    braced = false;
            }
        } else if (c == u';') {
            if (!entry.isEmpty())
                entries.append(entry);
            entry.clear();
        } else {
            braced =
                c == u'{' && entry.contains(u'=') && entry.mid(entry.indexOf(u'=') + 1).trimmed().isEmpty();
            entry += c;
        }
    }
    if (!entry.isEmpty())
        entries.append(entry);
    return entries;
}

// An entry's value as the driver manager and the driver take it: without the blanks around it, and
// without the braces ODBC allows around any value ("DSN={CorvelLane}", "}}" standing for "}").
QString valueOf(const QString& entry)
{
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    QString value = entry.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
        value = value.mid(1, value.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
    return value;
}

// Whether the driver keeps a time limit of that value: it reads a whole number of seconds, and takes 0
// (or what is not a number) as no limit at all.
bool isLimit(const QString& value)
{
    bool number = false;
    return value.toInt(&number) > 0 && number;
}

} // namespace

namespace ConnectionString {

QString toOdbc(const QString& ado)
{
    QStringList odbc;
    bool hasDataSource = false;
    for (const QString& entry : ado.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString key = keyOf(entry);
        const QString value = equals < 0 ? QString() : entry.mid(equals + 1);
        const auto is = [&key](const char* name) { return isKey(key, name); };
        if (is("Provider") || is("Persist Security Info"))
            continue;
        if (is("Data Source") || is("DSN")) {
            // The driver manager looks the name up as it stands: " CorvelLane" is no data source.
            odbc.append(QStringLiteral("DSN=") + value.trimmed());
            hasDataSource = !valueOf(entry).isEmpty();
        } else if (is("User ID") || is("UID")) {
            odbc.append(QStringLiteral("UID=") + value);
        } else if (is("Password") || is("PWD")) {
            odbc.append(QStringLiteral("PWD=") + value);
        } else if (!key.isEmpty()) {
            odbc.append(key + QLatin1Char('=') + value);
        }
    }
    if (!hasDataSource)
        throw AppError(QStringLiteral("A cadeia de conexão não indica a fonte de dados ODBC: ") +
                       withoutPassword(ado));
    return odbc.join(QLatin1Char(';'));
}

QString withoutPassword(const QString& connectionString)
{
    QStringList kept;
    for (const QString& entry : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = keyOf(entry);
        if (!isKey(key, "Password") && !isKey(key, "PWD"))
            kept.append(entry);
    }
    return kept.join(QLatin1Char(';'));
}

QString
withTimeLimits(const QString& odbc,
               const std::function<QString(const QString& dataSource, const QString& key)>& dataSourceValue)
{
    const QStringList entries = odbcEntries(odbc);
    QString dataSource;
    for (const QString& entry : entries) {
        if (isKey(keyOf(entry), "DSN"))
            dataSource = valueOf(entry);
    }
    // What the text sets itself, unless it turns a limit off.
    QStringList kept;
    QStringList keys;
    for (const QString& entry : entries) {
        const QString key = keyOf(entry);
        const bool limit = std::any_of(std::begin(TimeLimits), std::end(TimeLimits),
                                       [&key](const TimeLimit& l) { return isKey(key, l.key); });
        if (limit && !isLimit(valueOf(entry)))
            continue;
        kept.append(entry);
        keys.append(key);
    }
    QString text = kept.join(QLatin1Char(';'));
    for (const TimeLimit& limit : TimeLimits) {
        const QString key = QLatin1String(limit.key);
        if (!keys.contains(key, Qt::CaseInsensitive) &&
            (dataSource.isEmpty() || !isLimit(dataSourceValue(dataSource, key).trimmed())))
            text += QLatin1Char(';') + key + QLatin1Char('=') + QString::number(limit.seconds);
    }
    return text;
}

} // namespace ConnectionString
