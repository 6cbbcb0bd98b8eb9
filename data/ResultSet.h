#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <iterator>

// A static, client-side copy of one statement's rows. A NULL field is an invalid QVariant, kept apart
// from 0 and from empty text. The rows are walked with a range-for:
//   for (const ResultSet::Record& row : result) row.field(QStringLiteral("nome"));
// and a statement that returns one row is read with field() on the result itself.
class ResultSet {
public:
    using Row = QList<QVariant>;

    // One row, read by column place or by name. It refers to its result, which must outlive it.
    class Record {
    public:
        // A column that does not exist throws AppError.
        QVariant field(qsizetype column) const;
        QVariant field(const QString& name) const;

    private:
        friend class ResultSet;
        Record(const ResultSet& result, const Row& row) : m_result(&result), m_row(&row) {}
        const ResultSet* m_result;
        const Row* m_row;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Record;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Record;

        const_iterator() = default;
        Record operator*() const { return Record(*m_result, m_result->m_rows.at(m_row)); }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_row;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        friend class ResultSet;
        const_iterator(const ResultSet* result, qsizetype row) : m_result(result), m_row(row) {}
        const ResultSet* m_result = nullptr;
        qsizetype m_row = 0;
    };

    ResultSet(QStringList columnNames, QList<Row> rows);

    const QStringList& columnNames() const { return m_columns; }
    qsizetype columnCount() const { return m_columns.size(); }
    // -1 when no column has that name; names compare without regard to case, as the driver's do.
    qsizetype columnIndex(const QString& name) const;

    // The rows, in the statement's order.
    qsizetype recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_rows.size()}; }

    // The first row's field; with no row, or a column that does not exist, it throws AppError.
    QVariant field(qsizetype column) const;
    QVariant field(const QString& name) const;

private:
    // The column's place; throws AppError when no column has that name.
    qsizetype existingColumn(const QString& name) const;
    Record firstRecord() const;

    QStringList m_columns;
    QList<Row> m_rows;
};
