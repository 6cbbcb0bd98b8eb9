/*
 * Turns a query with named markers into positional text, keeps one optional value per marker, and
 * runs it on the shared connection. setSql resets the markers and leaves every value unset.
 * setParameter fills the values by position or by name. open and execute send the positional text
 * with boundValues, which throws while any marker is unset. open checks the declared fields
 * against the result before it replaces the rows held.
 */
#include "Dataset.h"

#include "AppError.h"

#include <QDate>

namespace {

bool matches(const QVariant& value, Dataset::FieldKind kind)
{
    // Integer takes Int or LongLong, since a whole DECIMAL arrives as LongLong; Date takes a date
    // or a date-time. A Double in an Integer field fails.
    if (!value.isValid())
        return true; // NULL fits every kind
    switch (kind) {
    case Dataset::FieldKind::Integer:
        return value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong;
    case Dataset::FieldKind::Text:
        return value.metaType().id() == QMetaType::QString;
    case Dataset::FieldKind::Date:
        return value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime;
    }
    return false;
}

} // namespace

void Dataset::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_markers = ParameterMarkers::scan(sql);
    // Every slot starts unset, so values bound to the previous text never carry over; a name used
    // twice gets two slots.
    m_values = QList<std::optional<QVariant>>(m_markers.names.size());
}

void Dataset::setParameter(qsizetype index, const QVariant& value)
{
    // The index counts from 0; the message counts from 1.
    if (index < 0 || index >= m_values.size())
        throw AppError(QStringLiteral("Parâmetro %1 não existe na consulta").arg(index + 1));
    m_values[index] = value;
}

void Dataset::setParameter(const QString& name, const QVariant& value)
{
    bool found = false;
    for (qsizetype i = 0; i < m_markers.names.size(); ++i) {
        // No break: ":cod" used twice fills both of its slots.
        if (m_markers.names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_values[i] = value;
            found = true;
        }
    }
    if (!found)
        throw AppError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

QList<QVariant> Dataset::boundValues() const
{
    QList<QVariant> values;
    values.reserve(m_values.size());
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        // Sending the statement with a marker left unbound would read whatever the driver finds there.
        if (!m_values.at(i))
            throw AppError(QStringLiteral("Parâmetro '%1' sem valor").arg(m_markers.names.at(i)));
        values.append(*m_values.at(i));
    }
    return values;
}

void Dataset::checkFields(const ResultSet& result) const
{
    // Every row is checked, so an empty result checks only that the columns exist.
    for (const Field& field : m_fields) {
        const qsizetype column = result.columnIndex(field.name);
        if (column < 0)
            throw AppError(QStringLiteral("Campo '%1' não encontrado").arg(field.name));
        for (const ResultSet::Record& row : result) {
            if (!matches(row.field(column), field.kind))
                throw AppError(QStringLiteral("Tipo incompatível no campo '%1'").arg(field.name));
        }
    }
}

void Dataset::open()
{
    // The rows held stay until the new ones have come: a refresh that failed while the server was away
    // leaves what was read before.
    ResultSet result = m_connection.query(m_markers.positionalSql, boundValues());
    checkFields(result);
    m_result = std::move(result);
}

qint64 Dataset::execute(OdbcConnection::Effect effect)
{
    // Unlike open, this drops the held rows first, so the dataset is closed even when the command
    // fails.
    close();
    return m_connection.execute(m_markers.positionalSql, boundValues(), effect);
}

const ResultSet& Dataset::result() const
{
    if (!m_result)
        throw AppError(QStringLiteral("A consulta não está aberta"));
    return *m_result;
}
