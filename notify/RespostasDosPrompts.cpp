/*
 * Handles the three prompts' answers. Each checks what was typed, then Atribui puts the dispatcher
 * into its confirmation state, asks the user and runs the job's update through the injected
 * Gravacao. When the write returns, the caller tells the dispatcher Respondido. Any other way out
 * of Atribui, whether a refusal or an exception, tells it NaoRespondido instead.
 */
#include "RespostasDosPrompts.h"

#include "ConsultasDosPrompts.h"
#include "DatabaseError.h"
#include "Despachante.h"
#include "FormatoMensagem.h"
#include "MessageBoxes.h"
#include "TUtil.h"

#include <QScopeGuard>

RespostasDosPrompts::RespostasDosPrompts(Despachante& despachante, Gravacao grava)
    : m_despachante(despachante), m_grava(std::move(grava))
{
}

bool RespostasDosPrompts::CentroCustoValido(const QString& codigo) const
{
    // "-1" is turned away before the lookup, so it is never valid whatever the list holds.
    return codigo != QLatin1String("-1") &&
           CentroDeCusto::Localiza(m_despachante.CentrosDeCusto(), codigo).has_value();
}

bool RespostasDosPrompts::Atribui(const QString& pergunta, const QString& sql, const QList<QVariant>& valores,
                                  const ImpressaoDoPrompt& impressao)
{
    // Only the prompt on screen takes an answer: a panel given back may still be pressed (a screen
    // reader acts on hidden buttons too), and its job is already waiting in the queue to be asked again.
    if (!m_despachante.ConfirmacaoAberta())
        return false;
    // gravado is set only after m_grava returns. So a refusal, or an exception thrown by the box
    // or the write, reopens the prompt through NaoRespondido as the scope ends. Once the row is
    // written the guard does nothing, and the caller calls Respondido.
    bool gravado = false;
    const auto naoRespondido = qScopeGuard([&] {
        if (!gravado)
            m_despachante.NaoRespondido();
    });
    if (!MessageBoxes::confirm(pergunta))
        return false;
    // A result of 0 still counts as answered: the prompt is done even though no row changed.
    const int linhas = m_grava(sql, valores);
    gravado = true;
    // A job the database does not have: the answer goes nowhere, which only the log can tell the
    // administrator.
    if (linhas == 0)
        TUtil::GravaLog(
            QStringLiteral("Resposta sem efeito: a impressão %1 (%2) não existe no banco de dados")
                .arg(impressao.codigo, impressao.documento));
    return true;
}

void RespostasDosPrompts::CentroCusto(const QString& codigo, const ImpressaoDoPrompt& impressao)
{
    // Checked before Atribui, so an invalid code never opens the confirmation state and the prompt
    // stays as it was.
    if (!CentroCustoValido(codigo)) {
        MessageBoxes::plain(QStringLiteral("Favor informar um centro de custo válido."));
        return;
    }
    try {
        const QString pergunta = QStringLiteral("Confirma a atribuição do centro de custo ") + codigo +
                                 QStringLiteral(" para a impressão ") + impressao.documento +
                                 QLatin1Char('?');
        // Values bind in order to the markers of AtribuiCentroCusto: the code as typed, then the
        // job's code as an integer.
        if (Atribui(pergunta, ConsultasDosPrompts::AtribuiCentroCusto,
                    {codigo, FormatoMensagem::Inteiro(impressao.codigo)}, impressao))
            m_despachante.Respondido();
    } catch (const DatabaseError& erro) {
        // A lost connection says whether the answer may have been written all the same.
        MessageBoxes::plain(QStringLiteral("Falha na atribuição do centro de custo") +
                            (erro.isConnectionLost() ? QStringLiteral("\n\n") + erro.message() : QString()));
    } catch (const std::exception&) {
        // Reached after the guard in Atribui has already run NaoRespondido, so the prompt is
        // answerable again when the box closes.
        MessageBoxes::plain(QStringLiteral("Falha na atribuição do centro de custo"));
    }
}

void RespostasDosPrompts::Observacao(const QString& observacao, const ImpressaoDoPrompt& impressao)
{
    // An empty observation is refused before any confirmation; text of spaces only passes.
    if (observacao.isEmpty()) {
        MessageBoxes::plain(QStringLiteral("Observação não pode estar em branco."));
        return;
    }
    const QString pergunta = QStringLiteral("Confirma a atribuição da observação: \"") + observacao +
                             QStringLiteral("\" para a impressão ") + impressao.documento + QLatin1Char('?');
    // Unlike CentroCusto, a failing write here reaches the caller, after the guard has run
    // NaoRespondido.
    if (Atribui(pergunta, ConsultasDosPrompts::AtribuiObservacao,
                {observacao, FormatoMensagem::Inteiro(impressao.codigo)}, impressao))
        m_despachante.Respondido();
}

void RespostasDosPrompts::CentroCustoObs(const QString& codigo, const QString& observacao,
                                         const ImpressaoDoPrompt& impressao)
{
    if (!CentroCustoValido(codigo) || observacao.isEmpty()) {
        MessageBoxes::plain(QStringLiteral("Favor informar um centro de custo válido e uma observação."));
        return;
    }
    const QString pergunta = QStringLiteral("Confirma a atribuição do centro de custo ") + codigo +
                             QStringLiteral(" e a observação \"") + observacao +
                             QStringLiteral("\" para a impressão ") + impressao.documento + QLatin1Char('?');
    // Three values, in the statement's marker order: code, observation, then the job's code as an
    // integer.
    if (Atribui(pergunta, ConsultasDosPrompts::AtribuiCentroCustoObs,
                {codigo, observacao, FormatoMensagem::Inteiro(impressao.codigo)}, impressao))
        m_despachante.Respondido();
}
