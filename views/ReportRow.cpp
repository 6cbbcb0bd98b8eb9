/*
 * Reads one user's print jobs for a date range and turns each result row into text ready for the
 * report. ofPeriod sets up a Dataset on the given connection with the field list and the
 * statement, binds the user code and both dates, opens it and passes its result to fromResult.
 * fromResult finds each column's index once, then builds one ReportRow per record in result order.
 */
#include "ReportRow.h"

#include "CampoData.h"
#include "ResultSet.h"
#include "TUtil.h"

#include <QDateTime>
#include <QLocale>

// The named parameters here must match the names bound in ofPeriod. The document name is cut to
// its first 80 characters, and the newest job, the one with the highest cod_impressoes, comes
// first.
const QString ReportRow::statement = QStringLiteral(
    "SELECT impressoes.cod_impressoes, impressoes.data_impressao, impressoes.hora_impressao, "
    "impressora.fila_virtual, usuario.login, grupo.nome_grupo, substring(impressoes.nome_documento,1,80) AS "
    "nome_documento, impressoes.paginas, impressoes.estacao, status_impressao.erro, "
    "status_impressao.nome_status, "
    "impressora.nome_impressora, impressoes.cod_status_impressao, impressoes.obs FROM impressoes,impressora, "
    "usuario, status_impressao, grupo WHERE impressoes.cod_usuario = usuario.cod_usuario and "
    "impressoes.cod_impressora = impressora.cod_impressora and status_impressao.cod_status_impressao = "
    "impressoes.cod_status_impressao and usuario.cod_grupo = grupo.cod_grupo and impressoes.cod_usuario = "
    ":PCodUsuario and data_impressao between :PdataIni and :PDataFim ORDER BY impressoes.cod_impressoes "
    "DESC");

using Kind = Dataset::FieldKind;
// Only ten of the selected columns are listed here; the rest, such as hora_impressao or login, are
// fetched but not bound.
const QList<Dataset::Field> ReportRow::fields{{QStringLiteral("COD_IMPRESSOES"), Kind::Integer},
                                              {QStringLiteral("data_impressao"), Kind::Date},
                                              {QStringLiteral("nome_grupo"), Kind::Text},
                                              {QStringLiteral("estacao"), Kind::Text},
                                              {QStringLiteral("nome_documento"), Kind::Text},
                                              {QStringLiteral("paginas"), Kind::Integer},
                                              {QStringLiteral("nome_status"), Kind::Text},
                                              {QStringLiteral("nome_impressora"), Kind::Text},
                                              {QStringLiteral("cod_status_impressao"), Kind::Integer},
                                              {QStringLiteral("obs"), Kind::Text}};

QList<ReportRow> ReportRow::ofPeriod(OdbcConnection& conexao, int codUsuario, const QDate& inicio,
                                     const QDate& fim)
{
    Dataset consulta(conexao);
    consulta.setFields(fields);
    consulta.setSql(statement);
    TUtil::GravaLog(QStringLiteral("Montou o sql"));

    consulta.setParameter(QStringLiteral("PCodUsuario"), codUsuario);
    // Both bounds are set to midnight of their day, so a data_impressao that carries a time later
    // on the end day falls outside BETWEEN.
    consulta.setParameter(QStringLiteral("PdataIni"), QDateTime(inicio, QTime(0, 0)));
    consulta.setParameter(QStringLiteral("PDataFim"), QDateTime(fim, QTime(0, 0)));
    TUtil::GravaLog(QStringLiteral("Montou os parametros"));

    // Logged only after open returns, so a failure here leaves "Montou os parametros" as the last
    // entry in the log.
    consulta.open();
    TUtil::GravaLog(QStringLiteral("abriu a query do relatorio"));
    return ReportRow::fromResult(consulta.result());
}

QList<ReportRow> ReportRow::fromResult(const ResultSet& result)
{
    // Each column's place is looked up once, not by name on every row.
    const auto column = [&result](const char* name) { return result.columnIndex(QLatin1String(name)); };
    const qsizetype job = column("COD_IMPRESSOES");
    const qsizetype date = column("data_impressao");
    const qsizetype group = column("nome_grupo");
    const qsizetype printer = column("nome_impressora");
    const qsizetype station = column("estacao");
    const qsizetype document = column("nome_documento");
    const qsizetype pages = column("paginas");
    const qsizetype status = column("nome_status");
    const qsizetype observation = column("obs");
    const qsizetype statusCode = column("cod_status_impressao");

    // A field's printed text; the locale and its date format are taken once for all the rows.
    const QLocale locale = QLocale::system();
    const QString dateFormat = CampoData::Formato();
    const auto field = [&](const ResultSet::Record& row, qsizetype at) {
        const QVariant value = row.field(at);
        // A QDateTime is cut down to its date here, so any time of day is dropped from the printed
        // text.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return locale.toString(value.toDate(), dateFormat);
        return value.toString(); // empty for NULL
    };
    QList<ReportRow> rows;
    // Reserving recordCount slots up front means the list does not reallocate while the loop
    // appends.
    rows.reserve(result.recordCount());
    // The braced values follow the struct's member order: job, date, group, printer, station,
    // document, pages, status, observation, then statusCode. statusCode is stored as the raw
    // QVariant rather than as text, so callers can still compare the status code as a value.
    for (const ResultSet::Record& row : result)
        rows.append({field(row, job), field(row, date), field(row, group), field(row, printer),
                     field(row, station), field(row, document), field(row, pages), field(row, status),
                     field(row, observation), row.field(statusCode)});
    return rows;
}
