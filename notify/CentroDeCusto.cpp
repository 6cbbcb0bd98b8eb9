/*
 * Reads the cost-centre list from the database into code and name pairs, and finds a typed code in
 * such a list by comparing the two as numbers rather than as text.
 */
#include "CentroDeCusto.h"

#include "ConsultasDosPrompts.h"
#include "Dataset.h"
#include "FormatoMensagem.h"

QList<CentroDeCusto> CentroDeCusto::LeLista(OdbcConnection& conexao)
{
    using Kind = Dataset::FieldKind;
    Dataset consulta(conexao);
    consulta.setSql(ConsultasDosPrompts::CentrosDeCusto);
    consulta.setFields({{QStringLiteral("cod_centro_custo"), Kind::Integer},
                        {QStringLiteral("nome_centro_custo"), Kind::Text}});
    consulta.open();
    QList<CentroDeCusto> centros;
    for (const ResultSet::Record& centro : consulta.result()) {
        // A row whose code converts to 0 is left out, so no entry of the returned list has code 0.
        if (const int codigo = centro.field(QStringLiteral("cod_centro_custo")).toInt(); codigo != 0)
            centros.append({codigo, centro.field(QStringLiteral("nome_centro_custo")).toString()});
    }
    return centros;
}

std::optional<int> CentroDeCusto::Localiza(const QList<CentroDeCusto>& lista, const QString& codigo)
{
    // With an empty list the code is not parsed at all, so any text simply is not found.
    if (lista.isEmpty())
        return std::nullopt;
    int procurado = 0;
    // A code too long for any entry's code is simply not in the list.
    if (FormatoMensagem::LeNumero(codigo, procurado) == FormatoMensagem::Numero::ForaDoIntervalo)
        return std::nullopt;
    // LeNumero has ruled out a value out of range, so the code is read again as an integer; a
    // match returns the entry's own code.
    procurado = FormatoMensagem::Inteiro(codigo);
    for (const CentroDeCusto& centro : lista) {
        if (centro.codigo == procurado)
            return centro.codigo;
    }
    return std::nullopt;
}
