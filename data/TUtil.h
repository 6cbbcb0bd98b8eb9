#pragma once

#include <QString>

// The event log: "Log.txt" in a folder, one time-stamped line per event, only ever appended to.
class TUtil {
public:
    // Appends "<short date> <long time> - <message>" and CR LF (the time is left out at exactly
    // midnight), and sends the message to the system log too. The message reaches both with its
    // control and invisible characters escaped (LogText), so that one entry is always one line as the
    // agent wrote it. Never fails towards its caller: a folder that cannot be written loses the entry.
    static void GravaLog(const QString& pasta, const QString& mensagem) noexcept;
    // The agent's own log, in the program's folder.
    static void GravaLog(const QString& mensagem) noexcept;
    // As GravaLog, with resumo, a shorter form of the message, as the system log's copy: what arrives
    // from the network stays whole in Log.txt, but an unauthenticated sender's text must not fill the
    // journal that the workstation's other programs share.
    static void GravaLogComResumo(const QString& pasta, const QString& mensagem,
                                  const QString& resumo) noexcept;
    static void GravaLogComResumo(const QString& mensagem, const QString& resumo) noexcept;
};
