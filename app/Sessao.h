#pragma once

#include "Configuracao.h"

#include <QObject>
#include <memory>

class Despachante;
class RespostasDosPrompts;
class ServidorChat;
class TConexao;
class TContext;
class TdtmMain;
class TfrmMain;

// The user's session at this workstation: who is logged in, the connection wrapper, the queue of
// notifications with the prompts' answers, and the listener on port 900. It starts them in order and
// ends them in order when the desktop session ends. The main window it is given shows what the
// dispatcher decides and reports what the user does; it owns none of this.
class Sessao : public QObject {
    Q_OBJECT

public:
    // Wires the window's prompts to their answers, and touches neither the database nor the network.
    Sessao(TdtmMain& dados, Configuracao configuracao, TfrmMain& janela);
    ~Sessao() override;

    // Listens on port 900, connects, and identifies the user. Throws AppError without a user context.
    void Inicia();
    // The end of the desktop session: releases the user context, the wrapper, the listener and the
    // data module's connection, then hides the window, in this order, reporting each step. Safe to call
    // twice.
    void Encerra();

    // The user context, from Inicia until the session ends.
    TContext* Contexto() const { return m_contexto.get(); }
    Despachante& dispatcher() const { return *m_despachante; }
    ServidorChat* listener() const { return m_servidorChat; }
    bool Conectada() const;

Q_SIGNALS:
    // Each step of the end-of-session teardown, as it completes.
    void PassoDeEncerramento(const QString& passo);

private:
    void LigaPrompts();

    TdtmMain& m_dados;
    const Configuracao m_configuracao;
    TfrmMain& m_janela;
    std::unique_ptr<TConexao> m_conexao;
    std::unique_ptr<TContext> m_contexto;
    Despachante* m_despachante;
    std::unique_ptr<RespostasDosPrompts> m_respostas;
    ServidorChat* m_servidorChat;
    bool m_encerrada = false;
};
