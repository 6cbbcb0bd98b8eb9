#include "AppError.h"
#include "Capabilities.h"
#include "Configuracao.h"
#include "DisplayPlatform.h"
#include "Fonts.h"
#include "MessageBoxWindows.h"
#include "MessageBoxes.h"
#include "Sessao.h"
#include "SessionEnd.h"
#include "TUtil.h"
#include "TcpListener.h"
#include "TdtmMain.h"
#include "Termination.h"
#include "TfrmDadosConexao.h"
#include "TfrmMain.h"
#include "TrayImages.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Port 900 first, then no rights at all, before anything else: the program file's right to bind
    // the port must not reach what is loaded on a user's say-so (the ODBC driver and driver manager
    // named by ~/.odbc.ini and the environment, Qt's plug-ins). The listener takes the socket once
    // the agent is up; when the port could not be bound, it says so then, as it always has.
    TcpListener::reserve(Configuracao::PortaDaEstacao());
    if (!Capabilities::dropAll()) {
        std::perror("corvellane: cannot give up the process's capabilities");
        return 1;
    }

    DisplayPlatform::choose();
    QApplication app(argc, argv);
    // Every window, boxes included: task managers, window switchers and the urgency hint show it, not X's.
    QApplication::setWindowIcon(TrayImages::icon(0));
    MessageBoxWindows::install();
    // The agent's windows are drawn in "MS Sans Serif", 11 px; so are its boxes and menus, as on the
    // desktops the agent comes from. It also spares loading the desktop's own face at start-up: a line
    // edit lays out its empty text in the application's font before it takes its own.
    QApplication::setFont(Fonts::msSansSerif(11));
    QApplication::setApplicationName(QStringLiteral("CorvelLane"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (!DisplayPlatform::placesOwnWindows(QGuiApplication::platformName()))
        TUtil::GravaLog(DisplayPlatform::cannotDockMessage());

    // The session can end at any moment, even while start-up waits on a box: the box goes away,
    // start-up stops at the next step, and the loop ends if it runs.
    SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &SessionEnd::ended, &app, &Termination::request);

    const Configuracao configuracao = Configuracao::DaEstacao();
    TdtmMain dados(configuracao.Fonte);
    if (!dados.Abre(&TfrmDadosConexao::PedeServidor))
        return 0; // without a connection the user was told and the log has its line; no window, no port

    // The session goes before its window: its teardown ends by hiding the window.
    TfrmMain janela(dados);
    Sessao sessao(dados, configuracao, janela);
    try {
        sessao.Inicia();
    } catch (const AppError& error) {
        // Without its user context the window could show nothing true: say why and end, as when the
        // connection fails.
        TUtil::GravaLog(error.message());
        MessageBoxes::applicationError(error.message());
        return 0;
    }
    janela.MostraNaPartida();
    if (!Termination::requested())
        QApplication::exec();

    // However the loop ended (log-out, SIGTERM, SIGHUP), the teardown runs in full, then the window goes.
    sessao.Encerra();
    return 0;
}
