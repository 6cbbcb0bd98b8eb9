/*
 * Builds the prompt that asks for both a cost centre and a free-text observation. Enviar, or Enter
 * in any of its three fields, emits both with the print job.
 */
#include "PainelCentroCustoObs.h"

#include "BlocoImpressao.h"
#include "PlainLabel.h"
#include "SeletorCentroCusto.h"

#include <QComboBox>
#include <QLineEdit>

PainelCentroCustoObs::PainelCentroCustoObs(QWidget* parent) : PainelPrompt("pnlCentroCustoObs", 165, parent)
{
    Titulo(QStringLiteral("Atribuir centro de custo e observação"), 0, 1, 215);
    impressao = new BlocoImpressao(this, "lCodImpressaoCCO", "lDocumentoCCO", "lPaginasCCO");
    centroCusto = new SeletorCentroCusto(this, "cbCodigoObs", "cbNomeObs");
    // Made the field's buddy, so a screen reader names the observation field by this label, as the
    // selector does for its two fields.
    auto* rotuloObs = new PlainLabel(QStringLiteral("Observação"), this);
    rotuloObs->move(7, 108);
    eObsCC = new QLineEdit(this);
    rotuloObs->setBuddy(eObsCC);
    eObsCC->setObjectName(QStringLiteral("eObsCC"));
    eObsCC->setGeometry(8, 121, 234, 21);
    bEnviarCCObs = BotaoEnviar("bEnviarCCObs", QRect(165, 143, 73, 19), [this] { bEnviarCCObsClick(); });
    EnviaComEnter({centroCusto->codigo, centroCusto->nome, eObsCC});
    RespostaEm(centroCusto->codigo);
}

void PainelCentroCustoObs::bEnviarCCObsClick()
{
    // Preenche is not overridden here, so an observation typed for one job is still in the field
    // when the next prompt comes.
    Q_EMIT AtribuiCentroCustoObs(centroCusto->codigo->text(), eObsCC->text(), impressao->Impressao());
}
