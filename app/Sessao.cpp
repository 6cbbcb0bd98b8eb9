/*
 * Owns the session's parts and runs their life. The constructor builds the dispatcher, the prompt
 * answers and the listener. Inicia brings up the listener, the connection, the wrapper and the
 * user context. Encerra releases them one step at a time.
 */
#include "Sessao.h"

#include "AppError.h"
#include "CentroDeCusto.h"
#include "Despachante.h"
#include "EventGuard.h"
#include "ExecutableFolder.h"
#include "PainelCentroCusto.h"
#include "PainelCentroCustoObs.h"
#include "PainelObservacao.h"
#include "RespostasDosPrompts.h"
#include "ServidorChat.h"
#include "TConexao.h"
#include "TContext.h"
#include "TTrayIcon.h"
#include "TdtmMain.h"
#include "TfrmMain.h"

Sessao::Sessao(TdtmMain& dados, Configuracao configuracao, TfrmMain& janela)
    : m_dados(dados), m_configuracao(std::move(configuracao)), m_janela(janela)
{
    // Created first, because the answers and the listener below both hold on to it. The
    // cost-centre list is read through the data module whenever the dispatcher calls this, so a
    // connection must exist by then.
    m_despachante = new Despachante(
        janela, [this] { return CentroDeCusto::LeLista(m_dados.dbCorvelLane); }, this);
    // Each answer's SQL goes through the connection wrapper, which exists only between Inicia and
    // Encerra. Outside that span the answer fails with AppError.
    m_respostas = std::make_unique<RespostasDosPrompts>(
        *m_despachante, [this](const QString& sql, const QList<QVariant>& valores) {
            if (!m_conexao) // the session ended: the connection went with it
                throw AppError(QStringLiteral("O módulo de dados não está criado"));
            return m_conexao->ExecutaComando(sql, valores);
        });
    m_servidorChat =
        new ServidorChat([this](const QString& mensagem) { m_despachante->Recebe(mensagem); }, this);
    LigaPrompts();
    janela.Atende(*this);
}

Sessao::~Sessao()
{
    Encerra();
}

void Sessao::LigaPrompts()
{
    connect(m_janela.pnlCentroCusto, &PainelCentroCusto::AtribuiCentroCusto, this,
            [this](const QString& codigo, const ImpressaoDoPrompt& impressao) {
                guarded([&] { m_respostas->CentroCusto(codigo, impressao); });
            });
    connect(m_janela.pnlObservacao, &PainelObservacao::AtribuiObservacao, this,
            [this](const QString& observacao, const ImpressaoDoPrompt& impressao) {
                guarded([&] { m_respostas->Observacao(observacao, impressao); });
            });
    connect(m_janela.pnlCentroCustoObs, &PainelCentroCustoObs::AtribuiCentroCustoObs, this,
            [this](const QString& codigo, const QString& observacao, const ImpressaoDoPrompt& impressao) {
                guarded([&] { m_respostas->CentroCustoObs(codigo, observacao, impressao); });
            });
}

void Sessao::Inicia()
{
    m_servidorChat->Escuta(m_configuracao.Porta, m_configuracao.Remetentes);
    m_dados.Conecta();
    // The wrapper and the context are built on the connection just opened, so they must come after
    // Conecta.
    m_conexao = std::make_unique<TConexao>(m_dados.dbCorvelLane);
    m_contexto =
        std::make_unique<TContext>(m_dados.dbCorvelLane, ExecutableFolder::path(), m_configuracao.Conta);
    // Comes last because the window reads the user code from the context as soon as it is told the
    // session started.
    m_janela.SessaoIniciada();
}

bool Sessao::Conectada() const
{
    return m_dados.dbCorvelLane.isConnected();
}

void Sessao::Encerra()
{
    // Encerra also runs from the destructor, and the flag keeps a second pass from closing the
    // listener or the database again. If Inicia never ran, the two resets release empty pointers.
    if (m_encerrada)
        return;
    m_encerrada = true;
    m_despachante->Encerra(); // nothing pending may read the data module, which goes below
    m_contexto.reset();
    Q_EMIT PassoDeEncerramento(QStringLiteral("Contexto"));
    m_conexao.reset();
    Q_EMIT PassoDeEncerramento(QStringLiteral("Conexao"));
    m_servidorChat->Fecha();
    delete m_servidorChat;
    // Set to null so that listener() reports no listener after teardown instead of a deleted one.
    m_servidorChat = nullptr;
    Q_EMIT PassoDeEncerramento(QStringLiteral("ServidorChat"));
    m_dados.dbCorvelLane.close();
    Q_EMIT PassoDeEncerramento(QStringLiteral("dbCorvelLane"));
    m_janela.TrayIcon->HideMainForm();
    Q_EMIT PassoDeEncerramento(QStringLiteral("HideMainForm"));
}
