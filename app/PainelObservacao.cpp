/*
 * Builds the observation-only prompt, whose title is the only label for its one input field.
 * Enviar, or Enter in that field, emits the text with the print job, and the field is emptied each
 * time a new job fills the prompt.
 */
#include "PainelObservacao.h"

#include "BlocoImpressao.h"
#include "TButton2D.h"

#include <QLabel>
#include <QLineEdit>

PainelObservacao::PainelObservacao(QWidget* parent) : PainelPrompt("pnlObservacao", 122, parent)
{
    QLabel* rotulo = Titulo(QStringLiteral("Observações"), 88, 3, 75);
    impressao = new BlocoImpressao(this, "lblCodImpressao2", "lblDocumento2", "lblPaginas2");
    edtObs = new QLineEdit(this);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setGeometry(8, 73, 234, 21);
    rotulo->setBuddy(edtObs); // the title is the only label this field has
    Button2DEnviarObs =
        BotaoEnviar("Button2DEnviarObs", QRect(173, 98, 68, 21), [this] { Button2DEnviarObsClick(); });
    Button2DEnviarObs->setToolTip(QStringLiteral("Visualizar Relatório"));
    Button2DEnviarObs->setAccessibleDescription(QStringLiteral("Envia a observação")); // not the hint's text
    EnviaComEnter({edtObs});
    RespostaEm(edtObs);
}

void PainelObservacao::Preenche(const DecisaoDaMensagem& decisao)
{
    // The base fills the job block first. Clearing the field afterwards keeps an earlier job's
    // observation from being sent for this one.
    PainelPrompt::Preenche(decisao);
    edtObs->clear();
}

void PainelObservacao::Button2DEnviarObsClick()
{
    Q_EMIT AtribuiObservacao(edtObs->text(), impressao->Impressao());
}
