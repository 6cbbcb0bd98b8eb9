/*
 * A Qt Test suite that drives the main tray window, TfrmMain, through a Sessao against a test
 * database, with scripted message boxes and a scratch folder. init seeds users 5 (jsilva), 8 (ana)
 * and 9 (rui), two policies and an account row for user 5. Each test calls open to get a fresh
 * window and session, then checks panels, labels, the tray icon's image and tooltip, and the
 * message boxes shown. cleanup releases the session before the window, then the database, boxes
 * and folder, and restores the local address and clock source. Tooltip tests replace the clock
 * source so that time moves only in set steps.
 */
#include "CampoData.h"
#include "Clock.h"
#include "CodificaSenha.h"
#include "ConfiguracaoDeTeste.h"
#include "Despachante.h"
#include "LocalAddress.h"
#include "MessageBoxes.h"
#include "PainelCentroCusto.h"
#include "PainelLogin.h"
#include "PainelPrincipal.h"
#include "PainelRelatorio.h"
#include "ScratchFolder.h"
#include "SeletorCentroCusto.h"
#include "ServidorChat.h"
#include "Sessao.h"
#include "TButton2D.h"
#include "TContext.h"
#include "TFrmCota.h"
#include "TTrayIcon.h"
#include "TdtmMain.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "TfrmMain.h"
#include "TrayHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Every height the window takes, in order.
class HeightRecorder : public QObject {
public:
    // Heights are appended in the order Resize events reach the filter, so an animation shows up
    // as a growing sequence.
    QList<int> heights;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            heights.append(static_cast<QResizeEvent*>(event)->size().height());
        // Returning false only observes the event, so the window still handles each resize itself.
        return false;
    }
};

// Puts user 5's figures in a known state: the delete leaves the new job as the only one, with
// `printed` documents, and sets user 5's remaining quota to `remaining`.
void figures(int printed, int remaining)
{
    TestDatabase::exec("delete from impressoes");
    TestRows::job(5, 1, printed);
    TestDatabase::exec("update modp set quota = :P1 where cod_usuario = 5", {remaining});
}

} // namespace

class tst_TfrmMain : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> folder;
    // Records every box the window asks for instead of showing it, so tests can compare texts and
    // captions.
    std::unique_ptr<ScriptedMessageBoxes> boxes;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<Sessao> session; // goes before its window, as in the program

    // A window ends the session of the data module when it goes, so each window gets a fresh one.
    void open(const QString& account = "jsilva")
    {
        // The old session was built on *window, so it is dropped before the window it refers to.
        session.reset();
        window.reset();
        window = std::make_unique<TfrmMain>(TestDatabase::connect());
        session = std::make_unique<Sessao>(TestDatabase::dataModule(), configuracaoDeTeste(account), *window);
        session->Inicia();
    }

    void showAndActivate()
    {
        window->show();
        window->activateWindow();
        // A failure here is recorded for the test, but only this helper returns; the calling test
        // keeps running.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

private Q_SLOTS:
    // Building the window composes it and touches neither the database (the data module it is given
    // is not connected) nor the network; Inicia listens, connects and identifies the user.
    void buildingTouchesNeitherTheDatabaseNorThePort()
    {
        session.reset();
        window.reset();
        // init has already connected, so disconnecting is what lets the check below prove that
        // construction does not connect.
        TestDatabase::disconnect();
        TfrmMain built(TestDatabase::dataModule());
        Sessao builtSession(TestDatabase::dataModule(), configuracaoDeTeste(), built);
        // Port 0 means the listener is not yet bound; after Inicia it must be non-zero.
        QCOMPARE(builtSession.listener()->Porta(), quint16(0));
        QVERIFY(!TestDatabase::dataModule().dbCorvelLane.isConnected());
        QCOMPARE(built.Contexto(), nullptr);
        builtSession.Inicia();
        QVERIFY(builtSession.listener()->Porta() != 0);
        // The default test configuration resolves to user code 5, one of the rows init seeds.
        QCOMPARE(built.Contexto()->CodUsuario(), 5);
    }

    void init()
    {
        folder = std::make_unique<ScratchFolder>();
        boxes = std::make_unique<ScriptedMessageBoxes>();
        // A fixed local address keeps anything that reads it the same from one run to the next.
        LocalAddress::setForTesting("10.1.2.3");
        TestDatabase::connect();
        TestDatabase::clearTables();
        TestRows::user(5, "jsilva", 1);
        TestRows::user(8, "ana", 2);
        TestRows::user(9, "rui", 3);
        TestRows::policy(10, 1, 0, 400);
        TestRows::policy(20, 2, 1, 0);
        // Gives user 5 an available quota of 37, the figure the tooltip tests expect before any
        // update.
        TestRows::account(5, 10, 37);
    }

    void cleanup()
    {
        session.reset();
        window.reset();
        TestDatabase::disconnect();
        boxes.reset();
        folder.reset();
        LocalAddress::resetForTesting();
        // An empty source puts Clock back on real time for the next test.
        Clock::setSourceForTesting({});
    }

    void slidesInAndDocksBottomRight()
    {
        open();
        // Height 0 before showing is where the slide-in starts.
        QCOMPARE(window->height(), 0);
        HeightRecorder recorder;
        window->installEventFilter(&recorder);
        showAndActivate();
        QList<int> expected;
        for (int h = 5; h <= 185; h += 5)
            expected.append(h);
        // The slide grows in 5-pixel steps from 5 to 185, which is 37 heights; slicing from the
        // first 5 ignores resizes that came before the animation.
        QCOMPARE(recorder.heights.mid(recorder.heights.indexOf(5), 37), expected);
        const QRect screen = window->screen()->geometry();
        const QRect area = window->screen()->availableGeometry();
        QCOMPARE(window->geometry().size(), QSize(254, 185));
        // The window docks two pixels inside the screen's right edge and two pixels above the
        // bottom of the available area, so above any panel that reserves space.
        QCOMPARE(window->geometry().right(), screen.right() - 2);
        QCOMPARE(window->geometry().bottom(), area.bottom() - 2);
        QVERIFY(window->pnlMain->isVisible());
        QCOMPARE(window->pnlMain->lblUsuario->text(), "5 - jsilva");
        // QTRY because the tray icon appears only after the panel is on screen, not at once.
        QTRY_VERIFY(window->TrayIcon->isVisible()); // docked once the panel is on screen
    }

    // The image depends on the share used, printed / (printed + remaining): 10/40 = 25 % gives 10,
    // 20/40 and 30/40 give 7, 31/40 = 77.5 % gives 6, 12/12 gives 8, and a zero total (10 + −10)
    // gives 6.
    void trayImageFollowsTheShareUsed_data()
    {
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("image");
        QTest::newRow("25 %") << 10 << 30 << 10;
        QTest::newRow("50 %") << 20 << 20 << 7;
        QTest::newRow("75 %") << 30 << 10 << 7;
        QTest::newRow("77.5 %") << 31 << 9 << 6;
        QTest::newRow("nothing remains") << 12 << 0 << 8;
        QTest::newRow("remaining is minus printed") << 10 << -10 << 6;
    }

    void trayImageFollowsTheShareUsed()
    {
        QFETCH(int, printed);
        QFETCH(int, remaining);
        QFETCH(int, image);
        open();
        figures(printed, remaining);
        window->AtualizaPainel();
        QCOMPARE(window->TrayIcon->IconIndex(), image);
        QCOMPARE(window->pnlMain->lblDocImpressos->text(), QString::number(printed));
        QCOMPARE(window->pnlMain->lblRestante->text(), QString::number(remaining));
        // The quota label shows the policy's 400 whatever the figures are.
        QCOMPARE(window->pnlMain->lblQuota->text(), "400");
        QCOMPARE(window->pnlMain->lblTipoPolitica->text(), " -  Mensal ");
        QVERIFY(!window->pnlMain->lblCaptionRestante->isHidden());
    }

    // Ana's policy has no limit. After switching the context to jsilva, a refresh must show his
    // limit, while the document title stays the same.
    void unlimitedQuotaAndItsCaptionThatStays()
    {
        open("ana");
        showAndActivate();
        PainelPrincipal* panel = window->pnlMain;
        QCOMPARE(panel->lblQuota->text(), "Infinita");
        QCOMPARE(panel->lblRestante->text(), "");
        QVERIFY(panel->lblCaptionRestante->isHidden());
        QCOMPARE(panel->lblTitDoc->text(), QString::fromUtf8("Doc. Impressos Mês:"));
        QCOMPARE(window->TrayIcon->IconIndex(), 9);

        // ValidaLogin takes the password already encoded by CodificaSenha.
        QVERIFY(window->Contexto()->ValidaLogin("jsilva", CodificaSenha("senha123")));
        window->AtualizaPainel();
        QCOMPARE(panel->lblQuota->text(), "400");
        QCOMPARE(panel->lblTitDoc->text(), QString::fromUtf8("Doc. Impressos Mês:"));
    }

    // Rui has no policy. Setting image 7 beforehand shows that this case leaves the tray image
    // alone, and the warning comes back at every show, not just once.
    void noPolicyShowsNotApplicableAndTheMessageAtEveryShowing()
    {
        open("rui");
        window->TrayIcon->setIconIndex(7);
        showAndActivate();
        PainelPrincipal* panel = window->pnlMain;
        QCOMPARE(panel->lblQuota->text(), "N/A");
        QCOMPARE(panel->lblRestante->text(), "N/A");
        QCOMPARE(panel->lblDocImpressos->text(), "N/A");
        QCOMPARE(window->TrayIcon->IconIndex(), 7);
        const QString message =
            QString::fromUtf8("Usuário sem política de impressão. Contate o administrador do sistema.");
        QCOMPARE(boxes->texts(), QStringList{message});
        QCOMPARE(boxes->shown().first().caption, "CorvelLane");
        window->close();
        window->show();
        QCOMPARE(boxes->texts(), (QStringList{message, message}));
    }

    // Hiding goes to the tray each way it can happen: the close button, the system close key after
    // switching user, and again after a later tray click, which brings back only the main panel.
    void closingHidesAndBringsBackTheMainPanel()
    {
        open();
        showAndActivate();
        window->Relatporio1Click();
        QVERIFY(window->pnlImpressao->isVisible());
        QTest::mouseClick(window->Button2D1, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(window->TrayIcon->MinimizeToTray());
        // Switching user shows the window again on the login panel, since its visibility needs a
        // visible window.
        window->rocarusurio1Click();
        QVERIFY(window->pnlLogin->isVisible());
        window->close(); // the system close key
        QVERIFY(!window->isVisible());
        window->TrayIconClick();
        QVERIFY(window->isVisible());
        for (QWidget* panel : window->Paineis())
            QCOMPARE(panel->isVisible(), panel == window->pnlMain);
    }

    void reportButtonAndMenuEntryAgree()
    {
        open();
        // Emitting the signal directly runs the same path as the report menu entry. It also shows
        // a hidden window and puts the focus on a start date set to today.
        window->pnlMain->Button2D2->clicked();
        QVERIFY(window->isVisible());
        QVERIFY(window->pnlImpressao->isVisible());
        QVERIFY(window->pnlMain->isHidden());
        QTRY_COMPARE(QApplication::focusWidget(), window->pnlImpressao->edtDataIni);
        QCOMPARE(window->pnlImpressao->edtDataIni->date(), QDate::currentDate());
    }

    // Only one of the two windows is on screen at a time: opening the quota window hides the main
    // one, and a tray click brings the main window back and closes the quota window, both
    // asynchronously.
    void quotaWindowAndMainWindowTakeTurns()
    {
        open();
        showAndActivate();
        window->ConsultarCota1->trigger();
        QVERIFY(window->JanelaDeCota());
        QTRY_VERIFY(!window->isVisible());
        window->TrayIconClick();
        QVERIFY(window->isVisible());
        QTRY_VERIFY(!window->JanelaDeCota());
    }

    // The hint joins its fields with \r and is read from the database at most once in five
    // seconds: at +3 s it still says 37, and at +6 s it reads 99.
    void tooltipReadsTheDatabaseAtMostEveryFiveSeconds()
    {
        const QDateTime t0(QDate(2026, 12, 10), QTime(10, 0, 0));
        QDateTime now = t0;
        Clock::setSourceForTesting([&now] { return now; });
        open();
        window->TrayIconMouseMove();
        QCOMPARE(window->TrayIcon->Hint(),
                 QString::fromUtf8("CorvelLane\rUsuário: jsilva\rCota disponível: 37"));
        QVERIFY(window->TrayIcon->ShowHint());

        TestDatabase::exec("update modp set quota = 99 where cod_usuario = 5");
        now = t0.addSecs(3);
        window->TrayIconMouseMove();
        QVERIFY(window->TrayIcon->Hint().endsWith(": 37"));
        now = t0.addSecs(6);
        window->TrayIconMouseMove();
        QVERIFY(window->TrayIcon->Hint().endsWith(": 99"));
    }

    void tooltipFollowsEveryRefreshWithoutAMouseMove()
    {
        // Like a StatusNotifier tray, the offscreen platform has no XEmbed icon: no mouse move will
        // come, so each refresh of the figures must leave them in the tooltip.
        const QDateTime t0(QDate(2026, 12, 10), QTime(10, 0, 0));
        QDateTime now = t0;
        Clock::setSourceForTesting([&now] { return now; });
        open();
        QVERIFY(!TrayHost::isXEmbed());
        showAndActivate();
        QVERIFY(window->TrayIcon->shownToolTip().contains("jsilva"));
        QVERIFY(window->TrayIcon->shownToolTip().endsWith(": 37"));

        window->close();
        TestDatabase::exec("update modp set quota = 12 where cod_usuario = 5");
        // The click refreshes the figures, and the tooltip follows at once with 12.
        window->TrayIconClick();
        QVERIFY(window->TrayIcon->shownToolTip().endsWith(": 12"));

        // The click's refresh counts as the tooltip's: no second read within five seconds.
        TestDatabase::exec("update modp set quota = 13 where cod_usuario = 5");
        // 4 s after the click's read at t0 is inside the five-second window, so 13 is not read.
        now = t0.addSecs(4);
        window->TrayIconMouseMove();
        QVERIFY(window->TrayIcon->shownToolTip().endsWith(": 12"));

        // A change of user names the new one at once.
        window->rocarusurio1Click();
        window->pnlLogin->edtLogin->setText("ana");
        window->pnlLogin->medSenha->setText("senha123");
        // Submitting the login panel with ana's credentials must rename the tooltip without
        // waiting for the five seconds.
        window->Button2D7Click();
        QVERIFY(window->TrayIcon->shownToolTip().contains(QString::fromUtf8("Usuário: ana")));
    }

    void unknownAccountStartsOnTheLoginPanel()
    {
        open("desconhecido");
        // isVisibleTo because the window has not been shown yet; this only checks which panel it
        // will show.
        QVERIFY(window->pnlLogin->isVisibleTo(window.get()));
        QVERIFY(window->pnlMain->isHidden());
    }

    void login()
    {
        open("desconhecido");
        showAndActivate();
        PainelLogin* panel = window->pnlLogin;

        // An empty login does nothing at all, not even a query: a closed connection would fail one.
        TestDatabase::dataModule().dbCorvelLane.close();
        panel->edtLogin->clear();
        QTest::keyClick(panel->edtLogin, Qt::Key_Return);
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(window->Contexto()->CodUsuario(), 0);
        TestDatabase::dataModule().Conecta();

        panel->edtLogin->setText("ana");
        panel->medSenha->setText("errada");
        QTest::keyClick(panel->medSenha, Qt::Key_Return);
        // A wrong password keeps both fields and the window as they were, so the user can correct
        // them.
        QCOMPARE(boxes->texts(), QStringList{QString::fromUtf8("Usuário ou senha inválido.")});
        QCOMPARE(panel->edtLogin->text(), "ana");
        QCOMPARE(panel->medSenha->text(), "errada");
        QVERIFY(window->isVisible());

        panel->medSenha->setText("senha123");
        QTest::mouseClick(panel->Button2D7, Qt::LeftButton);
        QCOMPARE(window->Contexto()->CodUsuario(), 8);
        QCOMPARE(window->pnlMain->lblUsuario->text(), "8 - ana");
        // A successful login hides the window and leaves the main panel ready for the next
        // showing.
        QVERIFY(!window->isVisible());
        QVERIFY(window->pnlMain->isVisibleTo(window.get()));
    }

    void cancelLogin()
    {
        open("desconhecido");
        showAndActivate();
        // Hidden here so the check below shows that cancelling brings the close button back.
        window->Button2D1->hide();
        window->Button2D6Click(); // the context holds the account name: hide
        QVERIFY(!window->isVisible());
        QVERIFY(window->Button2D1->isVisibleTo(window.get()));
        QVERIFY(boxes->shown().isEmpty());

        // With no account name, cancelling warns instead of hiding and leaves the login panel up.
        open(""); // no account name at all
        showAndActivate();
        window->Button2D6Click();
        QCOMPARE(boxes->texts(), QStringList{QString::fromUtf8(
                                     "O sistema não estará logado. Suas impressões não serão aceitas.")});
        QVERIFY(window->isVisible());
        QVERIFY(window->pnlLogin->isVisible());
    }

    void switchUserOverAPrompt()
    {
        open();
        window->MostraPainel(window->pnlCentroCusto);
        window->EscondePainel(window->pnlMain);
        // Switching user closes any prompt that is open, such as the cost-centre panel, in favour
        // of the login panel.
        window->rocarusurio1Click();
        QVERIFY(window->pnlLogin->isVisible());
        QVERIFY(window->pnlCentroCusto->isHidden());
    }

    void sessionEndTearsDownInOrder()
    {
        open();
        showAndActivate();
        // Each teardown step emits PassoDeEncerramento with its name as the first argument; the
        // spy keeps them in order.
        QSignalSpy steps(session.get(), &Sessao::PassoDeEncerramento);
        session->Encerra();
        QStringList order;
        for (const QList<QVariant>& step : steps)
            order.append(step.first().toString());
        QCOMPARE(order, (QStringList{"Contexto", "Conexao", "ServidorChat", "dbCorvelLane", "HideMainForm"}));
        QCOMPARE(window->Contexto(), nullptr);
        QVERIFY(!TestDatabase::dataModule().dbCorvelLane.isConnected());
        QVERIFY(!window->isVisible());
        session->Encerra(); // a second end of session touches nothing
        // The count stays at 5, so the second Encerra emitted no steps.
        QCOMPARE(steps.count(), 5);
    }

    // The session can end while the user types a cost-centre code: hiding the window then takes the
    // focus from the code field after the list it looks codes up in is gone.
    void sessionEndWhileAPromptHasTheFocus()
    {
        open();
        window->EscondePainel(window->pnlMain);
        window->MostraPainel(window->pnlCentroCusto);
        showAndActivate();
        QLineEdit* codigo = window->pnlCentroCusto->centroCusto->codigo;
        codigo->setFocus();
        QTest::keyClicks(codigo, "7");
        QVERIFY(codigo->hasFocus());
        session->Encerra();
        QVERIFY(!window->isVisible());
        // The code field loses the focus without the window failing once the lookup list is gone.
        QVERIFY(!codigo->hasFocus());
    }
};

// QTEST_MAIN creates the application and runs every private slot, with init and cleanup around
// each one; the .moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(tst_TfrmMain)
#include "tst_TfrmMain.moc"
