#pragma once

#include "FonteDeDados.h"
#include "RemetentesPermitidos.h"
#include "ServidorChat.h"

#include <QString>

// What the agent learns of its workstation once, at start-up, and hands to what needs it.
struct Configuracao {
    // The agent's settings file, in the executable's folder; it says who may send notifications.
    static constexpr const char* Arquivo = "corvellane.conf";

    quint16 Porta = PortaDaEstacao();
    RemetentesPermitidos Remetentes;
    FonteDeDados Fonte;
    // The desktop session's account, by which the user is identified.
    QString Conta;

    // This workstation's: the settings file beside the executable, the session's account.
    static Configuracao DaEstacao();
    // The port alone, as main takes it before the application object exists (DaEstacao needs one to
    // find the executable's folder): so it must stay readable without Qt's application object.
    static quint16 PortaDaEstacao() { return ServidorChat::PortaPadrao; }
};
