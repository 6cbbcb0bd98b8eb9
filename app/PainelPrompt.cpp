/*
 * Base of the job prompts. A subclass constructor sets impressao, builds its title and fields,
 * registers one send action through BotaoEnviar, lists the fields that send on Enter and names the
 * field that takes the focus. The button's click and Enter both run that one stored action.
 */
#include "PainelPrompt.h"

#include "BlocoImpressao.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "FormControls.h"
#include "PlainLabel.h"
#include "TButton2D.h"

#include <QKeyEvent>
#include <QLabel>

PainelPrompt::PainelPrompt(const char* nome, int altura, QWidget* parent) : QFrame(parent)
{
    setObjectName(QLatin1String(nome));
    setFixedHeight(altura);
}

void PainelPrompt::Preenche(const DecisaoDaMensagem& decisao)
{
    // Relies on impressao having been set by the subclass constructor, since the base never
    // creates it.
    impressao->Preenche(decisao);
}

QLabel* PainelPrompt::Titulo(const QString& texto, int esquerda, int topo, int largura)
{
    auto* label = new PlainLabel(texto, this);
    label->setFont(Fonts::msSansSerif(11, true));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(esquerda, topo, largura, 15);
    return label;
}

TButton2D* PainelPrompt::BotaoEnviar(const char* nome, const QRect& geometria, std::function<void()> resposta)
{
    // Each panel stores one action. A second call would replace it for the earlier button and for
    // Enter alike.
    m_resposta = std::move(resposta);
    TButton2D* botao = FormControls::button(this, nome, QStringLiteral("Enviar"), geometria);
    connect(botao, &TButton2D::clicked, this, [this] { guarded(m_resposta); });
    return botao;
}

void PainelPrompt::showEvent(QShowEvent* evento)
{
    QFrame::showEvent(evento);
    if (m_campoDaResposta)
        m_campoDaResposta->setFocus(Qt::OtherFocusReason);
}

void PainelPrompt::EnviaComEnter(const QList<QWidget*>& campos)
{
    for (QWidget* campo : campos)
        campo->installEventFilter(this);
}

bool PainelPrompt::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses count, so releasing the same Enter key does not send the answer a second
    // time.
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            guarded(m_resposta);
    }
    return QFrame::eventFilter(objeto, evento);
}
