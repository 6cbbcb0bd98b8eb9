#pragma once

#include "DecisaoDaMensagem.h"
#include "JanelaDeNotificacoes.h"

#include <QStringList>

// A window that records what the dispatcher tells it, one line per call, and is on screen as a window
// would be: a message brings it up, closing takes it down. It holds one panel, as the main window does:
// "principal", "prompt", or one the user picked. Tests move it as the user would.
class JanelaGravada : public JanelaDeNotificacoes {
public:
    bool naTela = false;
    bool outraNaTela = false;
    QString painel = QStringLiteral("principal");
    QStringList chamadas;
    QList<CentroDeCusto> listas;

    bool JanelaNaTela() const override { return naTela; }
    bool OutraJanelaNaTela() const override { return outraNaTela; }
    void MostraMensagem(const DecisaoDaMensagem& decisao) override
    {
        naTela = true;
        painel = decisao.Pergunta() ? QStringLiteral("prompt") : QStringLiteral("principal");
        chamadas << QStringLiteral("mostra %1 %2").arg(decisao.tipo).arg(decisao.campo1);
    }
    void MostraPainelPrincipal() override
    {
        painel = QStringLiteral("principal");
        chamadas << QStringLiteral("principal");
    }
    void MostraBotaoFechar() override { chamadas << QStringLiteral("X"); }
    void FechaJanela() override
    {
        naTela = false;
        painel = QStringLiteral("principal");
        chamadas << QStringLiteral("fecha");
    }
    void RegistraEstacao() override { chamadas << QStringLiteral("registra"); }
    void MostraAviso(const QString& texto) override { chamadas << QStringLiteral("aviso ") + texto; }
    void AtualizaPainel() override { chamadas << QStringLiteral("painel"); }
    void AtualizaListas(const QList<CentroDeCusto>& centros) override { listas = centros; }
};
