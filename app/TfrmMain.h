#pragma once

#include "JanelaDeNotificacoes.h"

#include <QPointer>
#include <QWidget>

class Despachante;
class PainelCentroCusto;
class PainelCentroCustoObs;
class PainelLogin;
class PainelObservacao;
class PainelRelatorio;
class PainelPrincipal;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QVBoxLayout;
class QWindow;
class Sessao;
class TButton2D;
class TContext;
class TFrmCota;
class TdtmMain;
class TTrayIcon;

// The agent's one permanent window: a narrow, frameless, always-on-top panel docked at the bottom
// right of the screen, a fixed header over a stack of panels of which one is normally shown, and the
// tray icon with its menu. It shows what the session's dispatcher decides and reports the user's acts
// to the session it serves. What the agent shows by itself comes up without the keyboard focus; the
// window takes it only on the user's act (the tray icon, its menu, a click on the window).
class TfrmMain : public QWidget, public JanelaDeNotificacoes {
    Q_OBJECT

public:
    static constexpr int Largura = 254;
    static constexpr int AlturaDeslizada = 185;

    // Building the window composes and wires it, and touches neither the database nor the network.
    explicit TfrmMain(TdtmMain& dados, QWidget* parent = nullptr);

    // The session whose user acts the window reports, and whose figures it shows.
    void Atende(Sessao& sessao);
    // The session has its user context: the window takes its height and logo, and the login panel
    // when nobody was identified.
    void SessaoIniciada();
    // The first showing: only the login panel takes the keyboard, since the user who has just logged in
    // must type there; the figures alone leave it to whatever the desktop session started.
    void MostraNaPartida();

    // Docks the window at the bottom right for its current size.
    void AjustaTela();
    // Re-reads the user's figures, refills pnlMain and sets the tray image and tooltip.
    void AtualizaPainel() override;
    // Sets the tray icon's tooltip from the figures the user context holds, without reading them.
    void AtualizaDica();

    // The stacking rule: a shown panel is visible and takes its place under the header.
    void MostraPainel(QWidget* painel);
    // The six content panels, in the order the dispatcher hides them.
    QList<QWidget*> Paineis() const;
    void EscondePainel(QWidget* painel);

    // What the dispatcher tells the window.
    bool JanelaNaTela() const override;
    bool OutraJanelaNaTela() const override;
    void MostraMensagem(const DecisaoDaMensagem& decisao) override;
    void MostraPainelPrincipal() override;
    void MostraBotaoFechar() override;
    void FechaJanela() override;
    void RegistraEstacao() override;
    void MostraAviso(const QString& texto) override;
    void AtualizaListas(const QList<CentroDeCusto>& centros) override;

    // Handlers of the tray icon, its menu and the panels.
    void TrayIconMouseMove();
    void TrayIconClick();
    void ConsultarCota1Click();
    void Relatporio1Click();
    void Button2D2Click();
    void rocarusurio1Click();
    void Button2D7Click();
    void Button2D6Click();
    void Button2D1Click();

    TContext* Contexto() const;
    // The quota window "Consultar Cota" opened, until it closes.
    TFrmCota* JanelaDeCota() const;

    QFrame* pnlFundo;
    QFrame* Panel1;
    QLabel* ImgCorvelLane;
    TButton2D* Button2D1;
    PainelPrincipal* pnlMain;
    PainelObservacao* pnlObservacao;
    PainelCentroCusto* pnlCentroCusto;
    PainelCentroCustoObs* pnlCentroCustoObs;
    PainelRelatorio* pnlImpressao;
    PainelLogin* pnlLogin;

    TTrayIcon* TrayIcon;
    QMenu* popPrincipal;
    QAction* ConsultarCota1;
    QAction* Relatporio1;
    QAction* rocarusurio1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CriaCabecalho(QVBoxLayout* pilha);
    void CriaPaineis(TdtmMain& dados, QVBoxLayout* pilha);
    void CriaBandeja();
    void FormShow();
    void FormActivate();
    void FormCloseQuery();
    void CarregaLogotipo();
    // The user chose another panel: a prompt on screen gives way.
    void MostraSomente(QWidget* painel);
    void ExibeSomente(QWidget* painel);
    void AcaoDoMenu(QAction* acao, void (TfrmMain::*clique)());
    void RetomaPromptEmSeguida();
    void FocoMudou(QWindow* janela);
    Despachante& dispatcher() const;

    Sessao* m_sessao = nullptr;
    QPointer<TFrmCota> m_cota;
    // Where the agent's keyboard focus was: the panel slides in at its first showing and when it takes
    // the focus back from another window of the agent, but not on the return from a modal box. Shown
    // without the focus, it slides in as it would have on taking it.
    bool m_jaAtivada = false;
    bool m_focoEmOutraJanela = false;
    bool m_outraJanelaModal = false;
};
