/*
 * Holds a statement's rows and reads fields from them. Columns are found by name without regard to
 * case. A missing column, a place out of range or an empty result throws AppError.
 */
#include "ResultSet.h"

#include "AppError.h"

ResultSet::ResultSet(QStringList columnNames, QList<Row> rows)
    : m_columns(std::move(columnNames)), m_rows(std::move(rows))
{
}

qsizetype ResultSet::columnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // With duplicate names, the first matching column wins.
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype ResultSet::existingColumn(const QString& name) const
{
    const qsizetype column = columnIndex(name);
    if (column < 0)
        throw AppError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return column;
}

QVariant ResultSet::Record::field(qsizetype column) const
{
    // Checks against the row's own size, so a negative place or one past the last column throws.
    if (column < 0 || column >= m_row->size())
        throw AppError(QStringLiteral("Coluna %1 não existe no resultado da consulta").arg(column));
    return m_row->at(column);
}

QVariant ResultSet::Record::field(const QString& name) const
{
    return field(m_result->existingColumn(name));
}

ResultSet::Record ResultSet::firstRecord() const
{
    if (m_rows.isEmpty())
        throw AppError(QStringLiteral("Não há registro corrente no resultado da consulta"));
    // The Record points into m_rows, so it is valid only while this result lives.
    return *begin();
}

QVariant ResultSet::field(qsizetype column) const
{
    return firstRecord().field(column);
}

QVariant ResultSet::field(const QString& name) const
{
    return firstRecord().field(name);
}
